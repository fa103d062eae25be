#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's and a card's captions in every locale the game may start in: under the C and POSIX locales,
# one that is not generated, a UTF-8 one and an empty environment, WM_NAME and WM_ICON_NAME are
# COMPOUND_TEXT that reads as the caption, and _NET_WM_NAME and _NET_WM_ICON_NAME hold it in UTF-8, as
# window managers, xwininfo and xdotool read them.
set -euo pipefail
game=$1
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024 openbox
# The properties are read in a UTF-8 locale, whatever the game's.
read_prop() {
    LC_ALL=C.UTF-8 xprop -id "$1" "$2" 2>/dev/null || true
}
# expect_caption WINDOW CAPTION HOW: all four properties hold CAPTION.
expect_caption() {
    local win=$1 caption=$2 how=$3 prop want
    for prop in WM_NAME WM_ICON_NAME _NET_WM_NAME _NET_WM_ICON_NAME; do
        case $prop in
        _NET_*) want="$prop(UTF8_STRING) = \"$caption\"" ;;
        *) want="$prop(COMPOUND_TEXT) = \"$caption\"" ;;
        esac
        [ "$(read_prop "$win" "$prop")" = "$want" ] ||
            xsession_fail "$how: $(read_prop "$win" "$prop"), expected $want"
    done
}

kept=()
for name in DBUS_SESSION_BUS_ADDRESS ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!name:-}" ] && kept+=("$name=${!name}")
done
for how in LC_ALL=C LC_ALL=POSIX LC_ALL=ru_RU.ISO-8859-5 LC_ALL=C.UTF-8 "env -i"; do
    if [ "$how" = "env -i" ]; then
        # The session bus address and the sanitizers' options stay: without the one, libdbus would start a
        # bus for the game's accessibility bridge.
        run=(env -i DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XSESSION_TMP/runtime" "${kept[@]}" "$game")
    else
        run=(env "$how" "$game")
    fi
    xsession_start_game 60 "${run[@]}" || xsession_fail "$how: the window did not appear"
    pid=$XSESSION_GAME win=$XSESSION_WINDOW
    expect_caption "$win" "Зарнавия" "$how, the window"
    # The help card, opened by its button.
    xsession_wait_ready "$win"
    # shellcheck disable=SC2046
    read -r cx cy _ < <(xsession_client "$win")
    xdotool mousemove $((cx + 760)) $((cy + 475)) click 1
    card=
    for _ in $(seq 200); do
        card=$(LC_ALL=C.UTF-8 xdotool search --all --onlyvisible --pid "$pid" --name '^Справка$' 2>/dev/null | head -n 1 || true)
        [ -n "$card" ] && break
        sleep 0.05
    done
    [ -n "$card" ] || xsession_fail "$how: the help card did not open, or no one finds it by its name"
    expect_caption "$card" "Справка" "$how, the help card"
    kill "$pid"
    xsession_wait_exit "$pid" 30 || xsession_fail "$how: the game did not end"
    echo "ok: $how: the window's and the card's captions read right"
done
echo "PASS: WM_NAME and WM_ICON_NAME in COMPOUND_TEXT, _NET_WM_NAME and _NET_WM_ICON_NAME in UTF-8, in every locale"
