#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a window manager (openbox unless named): Return right after start opens the card of
# square 7 over the board. Each time a card closes, by Return or by its OK button, the game's window is active
# again and the keyboard works at once, with no click: Space opens card 7 again from the button that opened
# it, Tab moves on to the next button, whose card Enter opens. Then "X" ends the game with status 0.
# Usage: cards.sh GAME [WINDOW-MANAGER]
set -euo pipefail
game=$1 wm=${2:-openbox}
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024 "$wm"

xsession_start_game 30 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME win=$XSESSION_WINDOW
xsession_wait_ready "$win"

# Opens card $1 by the keys $2..., and checks that it stands over the board; sets card to its window.
open_card() {
    local name=$1
    shift
    xdotool key "$@"
    card=$(xsession_wait_window "$name" 15) || xsession_fail "$* opened no card $name ($wm)"
    xprop -id "$card" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$win")" ||
        xsession_fail "card $name is not over the board ($wm)"
}

# After card $1 has closed by $2, the board is the active window again.
closed() {
    xsession_wait_gone "$1" 15 || xsession_fail "$2 did not close card $1 ($wm)"
    xsession_wait_active "$win" 10 ||
        xsession_fail "after card $1 closed by $2, the active window is $(xsession_active), not the board $win ($wm)"
}

open_card 7 Return
import -window root "${E2E_SHOT:-/dev/null}" 2>/dev/null || true
xdotool key Return
closed 7 Return

open_card 7 space
# The OK button sits in the card's bottom right corner.
read -r kx ky kw kh < <(xsession_client "$card")
xdotool mousemove $((kx + kw - 32)) $((ky + kh - 20)) click 1
closed 7 "its OK button"

open_card 14 Tab KP_Enter
xdotool key Return
closed 14 Return

read -r x y < <(xsession_point "$win" button_x)
xdotool mousemove "$x" "$y" click 1
xsession_wait_exit "$pid" 10 || xsession_fail "X did not end the game"
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after X"
echo "PASS ($wm): cards by Return, Space and Tab with Enter over the board, the board active after each, X ends with 0"
