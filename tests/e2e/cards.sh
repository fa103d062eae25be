#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server: Return right after start opens the card of square 7 over the board,
# OK closes it, and "X" ends the game with status 0.
set -euo pipefail
game=$1
. "$(dirname "$0")/xsession.sh"
xsession_start 1280 1024

xsession_start_game 15 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME win=$XSESSION_WINDOW
sleep 0.3
xdotool key Return
card=$(xsession_wait_window '7' 10) || xsession_fail "Return opened no card"
xprop -id "$card" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$win")" || xsession_fail "the card is not over the board"
sleep 0.3
import -window root "${E2E_SHOT:-/dev/null}" 2>/dev/null || true
xdotool key Return
for tries in $(seq 100); do
    xdotool search --onlyvisible --name '^7$' >/dev/null 2>&1 || break
    sleep 0.05
done
xdotool search --onlyvisible --name '^7$' >/dev/null 2>&1 && xsession_fail "OK did not close the card"

# "X" is the lowest button: 744..777 across and 488..513 down in the client area.
info=$(xwininfo -id "$win")
cx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
cy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
xdotool mousemove $((cx + 760)) $((cy + 500)) click 1
xsession_wait_exit "$pid" 5 || { kill "$pid"; xsession_fail "X did not end the game"; }
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after X"
echo "PASS: card by keyboard over the board, X ends the game with status 0"
