#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server: the window closed by the window manager while a flag is being
# dragged, inside the window and beyond its edge, ends the game with status 0.
# While the button is held the game has the pointer, so the close box cannot be clicked: the test makes the
# _NET_CLOSE_WINDOW request for the game's window that a close box makes of the window manager, and openbox
# sends the game the same WM_DELETE_WINDOW. Not Alt+F4: openbox closes whichever window it then counts as
# focused, and about once in thirty runs the window of the game, idle and mapped, was never asked to close.
set -euo pipefail
game=$1
. "$(dirname "$0")/../e2e/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024

for where in inside outside; do
    xsession_start_game 60 "$game" || xsession_fail "the window did not appear"
    pid=$XSESSION_GAME win=$XSESSION_WINDOW
    xsession_wait_ready "$win"
    read -r cx cy _ < <(xsession_client "$win")

    # The blue flag's cloth, clear of the flags stacked over it, then along the path and over the board. The
    # game sees the press and the moves before the close that the window manager sends, as the server hands
    # both on in the order they came.
    read -r x y < <(xsession_point "$win" blue_flag)
    moves=(mousemove "$x" "$y" mousedown 1)
    for point in "180 420" "260 430" "330 435" "400 440"; do
        read -r x y <<<"$point"
        moves+=(mousemove $((cx + x)) $((cy + y)))
    done
    [ "$where" = outside ] && moves+=(mousemove $((cx + 900)) $((cy + 300)))
    xdotool "${moves[@]}"
    kill -0 "$pid" 2>/dev/null || xsession_fail "the game ended during the drag ($where)"
    wmctrl -i -c "$win"
    ended=no
    xsession_wait_exit "$pid" 10 && ended=yes
    xdotool mouseup 1
    if [ "$ended" != yes ]; then
        why="the active window is $(xsession_describe "$(xsession_active)"), the game's is $(xsession_describe "$win"),"
        # Whether the close reached the game (its window gone or unmapped, the program still ending) or not.
        why+=" $(xwininfo -id "$win" 2>/dev/null | sed -n 's/^  Map State: //p' || echo gone); its threads:"
        for task in /proc/"$pid"/task/*; do
            # The state follows the name in parentheses, which may hold spaces.
            why+=" $(cat "$task/comm" 2>/dev/null):$(sed 's/.*) //; s/ .*//' "$task/stat" 2>/dev/null)"
        done
        # Every window the manager holds, with its program: a window of another program would have the close.
        why+="; the managed windows:"
        for client in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ,); do
            why+=" $(xsession_describe "$client") $(xprop -id "$client" _NET_WM_PID 2>/dev/null | sed 's/.*= /pid /')"
        done
        kill "$pid"
        xsession_fail "closing during the drag ($where) did not end the game; $why"
    fi
    [ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after closing during the drag ($where)"
done
echo "PASS: closed during a drag, inside the window and beyond it, status 0"
