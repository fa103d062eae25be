#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a real X server and a window manager (openbox unless named): caption, client size,
# start position with the real frame, no task-bar entry, and a clean exit through the frame's close box.
# Usage: window.sh GAME [WINDOW-MANAGER]
set -euo pipefail
game=$1 wm=${2:-openbox}
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024 "$wm"

xsession_start_game 30 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME win=$XSESSION_WINDOW

title=$(xdotool getwindowname "$win")
[ "$title" = "Зарнавия" ] || xsession_fail "caption is '$title'"

# The game places itself once more when the window manager has framed it: wait for that.
placed=yes
xsession_wait_placed "$win" 15 || placed=no
read -r _ _ cw ch < <(xsession_client "$win")
# shellcheck disable=SC2015 # both hold, or it fails
[ "$cw" = "$XSESSION_CLIENT_WIDTH" ] && [ "$ch" = "$XSESSION_CLIENT_HEIGHT" ] ||
    xsession_fail "client area is ${cw}x${ch} ($wm)"
[ "$placed" = yes ] || xsession_fail "$XSESSION_PLACEMENT ($wm)"

xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || xsession_fail "the window is on the task bar"
xprop -id "$win" _MOTIF_WM_HINTS | grep -q '0x3, 0x26, 0x1e' || xsession_fail "min/max boxes are not switched off"

box=$(xsession_close_box "$win")
xsession_close "$win"
xsession_wait_exit "$pid" 10 ||
    xsession_fail "the close box${box:+ at ($box)} did not end the game; client $(xsession_client "$win"), frame $(xsession_frame "$win") ($wm)"
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after the close box"
echo "PASS ($wm): window caption, size, placement, task bar and close box"
