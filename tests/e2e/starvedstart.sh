#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A start slowed far past the start's deadline by a starved processor, not by a silent display, still opens
# the window: the game, at the lowest priority, shares one core with busy loops. The start's deadline counts
# only time in which none of the program's threads works.
set -euo pipefail
game=$1
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024 openbox
# The last core, which the placement tests, pinned to the first, leave to it.
core=$(($(nproc) - 1))
for _ in $(seq 16); do
    taskset -c "$core" bash -c 'while :; do :; done' &
    XSESSION_HELPERS="${XSESSION_HELPERS:-} $!"
done
started=$SECONDS
xsession_start_game 240 taskset -c "$core" nice -n 19 "$game" 2>"$XSESSION_TMP/err" ||
    xsession_fail "the starved start did not open the window: $(cat "$XSESSION_TMP/err")"
# The start is over once the start-up guard's thread has left.
pid=$XSESSION_GAME
for _ in $(seq 2400); do
    grep -qx startupguard /proc/"$pid"/task/*/comm 2>/dev/null || break
    sleep 0.1
done
elapsed=$((SECONDS - started))
if [ "$elapsed" -le 15 ]; then
    echo "note: the starved start took $elapsed s, within the deadline, so it shows nothing more than a start"
else
    echo "ok: the starved start took $elapsed s, past the deadline of 15 s, and opened the window"
fi
echo "PASS: a start slowed by a starved processor opens the window"
