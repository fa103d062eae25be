#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server: "X" pressed right after a card has closed ends the game with
# status 0, the card closed by the keyboard or by its OK button.
set -euo pipefail
game=$1
. "$(dirname "$0")/../e2e/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024

for how in keyboard mouse; do
    xsession_start_game 60 "$game" || xsession_fail "the window did not appear"
    pid=$XSESSION_GAME win=$XSESSION_WINDOW
    xsession_wait_ready "$win"
    read -r x y < <(xsession_point "$win" button_x)
    if [ "$how" = keyboard ]; then
        # Return right after start opens the card of square 7; Return closes it, and "X" follows at once.
        xdotool key Return
        card=$(xsession_wait_window '7' 30) || xsession_fail "Return opened no card"
        xsession_wait_active "$card" 30 || xsession_fail "the card of square 7 never took the keyboard"
        xdotool key Return mousemove "$x" "$y" click 1
    else
        # The button of square 50, then the card's OK button, in its bottom right corner, then "X".
        read -r bx by < <(xsession_point "$win" button_50)
        xdotool mousemove "$bx" "$by" click 1
        card=$(xsession_wait_window '50' 30) || xsession_fail "the button of square 50 opened no card"
        xsession_wait_active "$card" 30 || xsession_fail "the card of square 50 never became active"
        read -r kx ky kw kh < <(xsession_client "$card")
        xdotool mousemove $((kx + kw - 32)) $((ky + kh - 20)) click 1 mousemove "$x" "$y" click 1
    fi
    if ! xsession_wait_exit "$pid" 10; then
        open=$(xsession_find '7|50' "$pid")
        kill "$pid"
        [ -z "$open" ] || xsession_fail "the card did not close ($how)"
        xsession_fail "X right after the card closed ($how) did not end the game"
    fi
    [ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after X right after the card ($how)"
done
echo "PASS: X right after a card closed by the keyboard and by OK, status 0"
