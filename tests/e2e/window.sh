#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a real X server and window manager: caption, client size, start position with the
# real frame, no task-bar entry, and a clean exit through the frame's close box.
set -euo pipefail
game=$1
. "$(dirname "$0")/xsession.sh"
xsession_start 1280 1024

xsession_start_game 15 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME win=$XSESSION_WINDOW
sleep 0.3

title=$(xdotool getwindowname "$win")
[ "$title" = "Зарнавия" ] || xsession_fail "caption is '$title'"

# The game places itself once more when the window manager has framed it: wait for that, up to 5 s.
placed() {
    info=$(xwininfo -id "$win")
    cx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    cy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    cw=$(awk '/  Width:/ {print $2}' <<<"$info")
    ch=$(awk '/  Height:/ {print $2}' <<<"$info")
    # _NET_FRAME_EXTENTS: left, right, top, bottom.
    read -r fl fr ft fb < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    ow=$((cw + fl + fr))
    oh=$((ch + ft + fb))
    read -r left top < <(awk -v ow="$ow" -v oh="$oh" 'BEGIN { printf "%.4f %.4f\n", (1280 - ow) / 2, (1024 - oh) / 3 }')
    awk -v x="$((cx - fl))" -v y="$((cy - ft))" -v l="$left" -v t="$top" 'BEGIN {
        d1 = x - l; d2 = y - t; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2; exit !(d1 <= 1 && d2 <= 1) }'
}
for _ in $(seq 50); do
    placed && break
    sleep 0.1
done
[ "$cw" = 776 ] && [ "$ch" = 512 ] || xsession_fail "client area is ${cw}x${ch}"
placed || xsession_fail "outer corner at ($((cx - fl)), $((cy - ft))), expected ($left, $top)"

xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || xsession_fail "the window is on the task bar"
xprop -id "$win" _MOTIF_WM_HINTS | grep -q '0x3, 0x26, 0x1e' || xsession_fail "min/max boxes are not switched off"

# The close box sits at the right end of openbox's caption.
xdotool mousemove $((cx - fl + ow - 11)) $((cy - ft + 10)) click 1
xsession_wait_exit "$pid" 5 || { kill "$pid"; xsession_fail "the close box did not end the game"; }
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after the close box"
echo "PASS: window caption, size, placement, task bar and close box"
