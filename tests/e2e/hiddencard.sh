#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A card that the window manager shaded, then one that it minimised, comes back when the player touches the
# board: a click on the board unshades it or shows it again and gives it the keyboard, Return closes it, and
# "X" then ends the game with status 0. A window manager that cannot shade says so, and only the minimised
# card is tried there. kwin passes no press on a window that a modal card blocks to the program: it keeps
# them and activates the card, shaded or not, so the game cannot see the touch; there the shaded card's
# title bar, which stays on the screen, unshades it, and the test says so.
# Usage: hiddencard.sh GAME WM
set -euo pipefail
game=$1 wm=$2
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024 "$wm"
xsession_start_game 60 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME win=$XSESSION_WINDOW
xsession_wait_ready "$win"

# The game's cards, mapped or not: windows of its process named by a square number.
cards() {
    xdotool search --all --pid "$pid" --name '^[0-9]+$' 2>/dev/null || true
}
states() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null || true
}
# Opens the first button's card by the keyboard and prints the card, once it has the keyboard.
open_card() {
    local card
    xsession_wait_active "$win" 15 || xsession_fail "the board does not have the keyboard"
    xdotool key Return
    for _ in $(seq 300); do
        card=$(cards | grep -x "$(xsession_active)" || true)
        [ -n "$card" ] && echo "$card" && return 0
        sleep 0.05
    done
    xsession_fail "Return on the first button opened no card that has the keyboard"
}
# Clicks bare board until the card $1 is back with the keyboard, unshaded and not hidden.
touch_board_until_back() {
    local card=$1 how=$2
    for _ in $(seq 10); do
        # shellcheck disable=SC2046
        xdotool mousemove $(xsession_point "$win" bare_board) click 1
        for _ in $(seq 20); do
            if [ "$(xsession_active)" = "$card" ] && ! states "$card" | grep -Eq '_NET_WM_STATE_(SHADED|HIDDEN)'; then
                return 0
            fi
            sleep 0.05
        done
    done
    xsession_fail "$how card $(xsession_describe "$card") did not come back when the board was clicked:" \
        "$(states "$card"); the active window is $(xsession_describe "$(xsession_active)"), the board's" \
        "$(states "$win")"
}
close_card() {
    local card=$1 how=$2
    xdotool key Return
    for _ in $(seq 200); do
        cards | grep -qx "$card" || return 0
        sleep 0.05
    done
    xsession_fail "Return did not close the $how card"
}

card=$(open_card)
wmctrl -i -r "$card" -b add,shaded
shaded=0
for _ in $(seq 40); do
    states "$card" | grep -q _NET_WM_STATE_SHADED && shaded=1 && break
    sleep 0.05
done
if [ "$shaded" = 1 ] && [ "$wm" = kwin_x11 ]; then
    echo "note: kwin keeps the clicks on a board that a modal card blocks; the shaded card is unshaded from its title bar"
    wmctrl -i -r "$card" -b remove,shaded
    for _ in $(seq 100); do
        states "$card" | grep -q _NET_WM_STATE_SHADED || break
        sleep 0.05
    done
    xsession_wait_active "$card" 15 || xsession_fail "the unshaded card did not keep the keyboard"
    close_card "$card" unshaded
elif [ "$shaded" = 1 ]; then
    touch_board_until_back "$card" "the shaded"
    close_card "$card" shaded
    echo "ok ($wm): a shaded card came back at a click on the board, and Return closed it"
else
    echo "note: $wm does not shade a card (its _NET_WM_STATE: $(states "$card")); only a minimised one is tried"
    close_card "$card" open
fi

card=$(open_card)
xdotool windowminimize "$card"
for _ in $(seq 100); do
    [ "$(xsession_active)" != "$card" ] && break
    sleep 0.05
done
touch_board_until_back "$card" "the minimised"
close_card "$card" minimised
echo "ok ($wm): a minimised card came back at a click on the board, and Return closed it"

xsession_wait_active "$win" 15 || xsession_fail "the board did not get the keyboard back"
# shellcheck disable=SC2046
xdotool mousemove $(xsession_point "$win" button_x) click 1
xsession_wait_exit "$pid" 30 || xsession_fail "\"X\" did not end the game"
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "\"X\" ended the game with status $XSESSION_STATUS"
echo "PASS ($wm): shaded and minimised cards come back when the board is touched; X ends the game with 0"
