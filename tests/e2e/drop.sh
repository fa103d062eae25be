#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a window manager (openbox unless named): the top flag, dragged by its fly onto bare
# board, lands where the drop rule puts it, with the pointer at the middle of its width a quarter of the way
# down; then "X" ends the game with status 0.
# Usage: drop.sh GAME [WINDOW-MANAGER]
set -euo pipefail
game=$1 wm=${2:-openbox}
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
# kwin composites through OpenGL by default, and on Xvfb its picture then reads back black.
[ "$wm" = kwin_x11 ] && export KWIN_COMPOSE=N
xsession_start 1280 1024 "$wm"

xsession_start_game 30 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME win=$XSESSION_WINDOW
xsession_wait_ready "$win"

read -r gx gy < <(xsession_point "$win" yellow_red_flag_fly)
read -r px py < <(xsession_point "$win" bare_board)
# The flag is 33 x 41 pixels: dropped at (px, py), its top left corner goes to (px - 16.5, py - 10.25).
read -r fx fy < <(awk -v x="$px" -v y="$py" 'BEGIN { printf "%d %d\n", x - 16.5, y - 10.25 }')
xdotool mousemove "$gx" "$gy" mousedown 1 mousemove $((gx + 40)) $((gy - 20)) mousemove $((px - 30)) $((py + 10)) \
    mousemove "$px" "$py"
# The copy of the flag that shows where it will land, drawn over the board: the cloth's red middle at half
# opacity (about 224 92 87 over the board's 194 182 173). Only that red counts: mutter, still fading the
# window in, shows the whole board a shade darker. A window manager that holds the press until it has seen
# it (mutter, on a loaded machine) hands it on after the moves, so the hand keeps moving a little, as a
# player's does, until the copy follows.
copy_is_there() {
    seen=$(xsession_colours $((fx + 18)) $((fy + 14)))
    awk '$1 > 190 && $2 < 140 && $3 < 135 { red = 1 } END { exit !red }' <<<"$seen"
}
for _ in $(seq 100); do
    copy_is_there && break
    xdotool mousemove $((px + 1)) "$py" mousemove "$px" "$py"
    sleep 0.1
done
if ! copy_is_there; then
    import -window root "${E2E_SHOT:-/dev/null}" 2>/dev/null || true
    xdotool mouseup 1
    xsession_fail "pressed on the flag at ($gx, $gy) and moved to ($px, $py): no copy of the flag follows; seen $seen ($wm)"
fi
xdotool mouseup 1

# Its cloth: yellow at the hoist, red in the middle, yellow at the fly; bare board just beyond each edge.
flag_is_there() {
    local colours
    colours=$(xsession_colours $((fx + 6)) $((fy + 14)) $((fx + 18)) $((fy + 14)) $((fx + 29)) $((fy + 14)) \
        $((fx - 4)) $((fy + 14)) $((fx + 37)) $((fy + 14)) $((fx + 18)) $((fy - 4)) $((fx + 18)) $((fy + 45)))
    seen=$(tr '\n' ',' <<<"$colours")
    awk 'function yellow() { return $1 > 200 && $2 > 150 && $3 < 90 }
         function red() { return $1 > 200 && $2 < 90 && $3 < 90 }
         function board() { return $1 == 194 && $2 == 182 && $3 == 173 }
         NR == 1 && !yellow() || NR == 2 && !red() || NR == 3 && !yellow() || NR >= 4 && !board() { bad = 1 }
         END { exit bad || NR != 7 }' <<<"$colours"
}
for _ in $(seq 100); do
    flag_is_there && break
    sleep 0.1
done
if ! flag_is_there; then
    import -window root "${E2E_SHOT:-/dev/null}" 2>/dev/null || true
    xsession_fail "the flag dropped at ($px, $py) is not at ($fx, $fy): seen $seen ($wm)"
fi

read -r x y < <(xsession_point "$win" button_x)
xdotool mousemove "$x" "$y" click 1
xsession_wait_exit "$pid" 10 || xsession_fail "X did not end the game"
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after X"
echo "PASS ($wm): the flag landed by the drop rule, X ended the game with status 0"
