#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Started from an empty environment (env -i, su, sudo, ssh -X), with no XDG_RUNTIME_DIR and the C locale,
# the game opens its window and prints nothing. Where a runtime folder exists already (here the toolkit's
# own fallback in TMPDIR), it writes nothing either. Where none exists, Qt 6.4's platform set-up, which asks
# for the runtime folder in every program, makes one with a warning, which no program can avoid without
# making a folder itself; Qt 6.8 asks no more.
set -euo pipefail
game=$1
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024 openbox
user=$(id -un)
qt=$({ dpkg-query -W -f='${Version}\n' libqt6core6 libqt6core6t64 2>/dev/null || true; } | head -n 1)

# The session bus address and the sanitizers' options stay: without the one, libdbus would start a bus for
# the game's accessibility bridge; the others write their reports into files.
kept=()
for name in DBUS_SESSION_BUS_ADDRESS ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!name:-}" ] && kept+=("$name=${!name}")
done

# Waits until the game's start has reached the event loop, where the start-up guard passes on the messages it
# held: its thread, named so, then leaves. The window can be mapped before that, as under emulation.
started_up() {
    for _ in $(seq 1200); do
        grep -qx startupguard /proc/"$XSESSION_GAME"/task/*/comm 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

# start HOW: runs the game from an empty environment with a private TMPDIR, until its window is there and
# its start is over.
start() {
    xsession_start_game 60 env -i DISPLAY="$DISPLAY" TMPDIR="$tmp" PATH=/usr/bin:/bin "${kept[@]}" "$game" \
        2>"$XSESSION_TMP/err" ||
        xsession_fail "$1: the window did not appear"
    started_up || xsession_fail "$1: the start did not reach the event loop within 60 s"
    kill "$XSESSION_GAME"
    xsession_wait_exit "$XSESSION_GAME" 30 || xsession_fail "$1: the game did not end"
}

tmp=$XSESSION_TMP/tmp-existing
mkdir -p "$tmp/runtime-$user"
chmod 700 "$tmp/runtime-$user"
start "a runtime folder exists"
[ ! -s "$XSESSION_TMP/err" ] || xsession_fail "with a runtime folder there, the game printed: $(cat "$XSESSION_TMP/err")"
# shellcheck disable=SC2015 # both hold, or it fails
[ "$(ls -A "$tmp")" = "runtime-$user" ] && [ -z "$(ls -A "$tmp/runtime-$user")" ] ||
    xsession_fail "with a runtime folder there, the game wrote: $(find "$tmp" -mindepth 1)"
echo "ok: a runtime folder there: nothing printed, nothing written"

tmp=$XSESSION_TMP/tmp-empty
mkdir -p "$tmp"
start "no runtime folder"
if [ -z "$(ls -A "$tmp")" ] && [ ! -s "$XSESSION_TMP/err" ]; then
    echo "ok: no runtime folder: nothing printed, nothing written"
elif [ "$(ls -A "$tmp")" = "runtime-$user" ] && [ "$(grep -c . "$XSESSION_TMP/err")" = 1 ] &&
    grep -q "^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '$tmp/runtime-$user'$" "$XSESSION_TMP/err" &&
    [[ $qt == 6.4.* ]]; then
    echo "note: no runtime folder: Qt $qt made $tmp/runtime-$user and said so, as its platform set-up does in every program"
else
    xsession_fail "no runtime folder, Qt $qt: the game printed \"$(cat "$XSESSION_TMP/err")\" and wrote: $(find "$tmp" -mindepth 1)"
fi
echo "PASS: from an empty environment the game starts quietly"
