#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on native Wayland, driven by pointer and keyboard: weston shows its output as a window on a
# private Xvfb, xdotool drives weston's pointer and keyboard there and import reads what weston drew.
# A flag is dragged; maximise and restore from Qt's own title bar, on the board and on a card, and from
# weston's own key keep the game running and the board whole; a drag on the frame does not resize it; the card stays modal over the board; a minimised board comes back
# through weston's window switcher; "X" and the title bar's close button each end the game with status 0.
# On an output smaller than the board, maximise makes the window smaller, as the compositor says.
set -euo pipefail
game=$(realpath "$1")
here=$(dirname "$0")
. "$here/westonsession.sh"
weston_start_on_x 1280 1024
export DISPLAY=$WESTON_X
shots=$WESTON_DIR/shots
mkdir -p "$shots"
screen() { /usr/bin/python3 "$here/screen.py" "$@"; }
# Only weston's window, at the top left of the Xvfb screen.
shot() { import -window root -crop 1280x1024+0+0 +repage "$shots/$1.png"; }
away() { xdotool mousemove 1270 1010; }
click() { xdotool mousemove "$1" "$2" && xdotool click 1; }
alive() { kill -0 "$XSESSION_GAME" 2>/dev/null || weston_fail "the game ended $1: $(grep -m1 error "$WESTON_LOG" || true)"; }

# Waits for the board's window on the screen, $1 pixels wide, and sets wx, wy to its outer corner.
board_at() {
    local found
    for _ in $(seq 150); do
        away
        shot board
        if found=$(screen top "$shots/board.png" "$WESTON_BACKGROUND") && [ "${found##* }" = "$1" ]; then
            read -r wx wy _ <<<"$found"
            return 0
        fi
        sleep 0.1
    done
    weston_fail "no window $1 pixels wide on the screen (found: ${found:-nothing})"
}

# Waits for the pixel at $1, $2 to be red, the colour of the middle of the yellow and red flag's cloth.
red_at() {
    local r g b
    for _ in $(seq 100); do
        away
        shot pixel
        read -r r g b < <(screen pixel "$shots/pixel.png" "$1" "$2")
        [ "$r" -gt 200 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ] && return 0
        sleep 0.1
    done
    weston_fail "no red flag at ($1, $2): $r $g $b"
}

# Waits for the extended regular expression $1 in the protocol log after its line $2.
logged_after() {
    for _ in $(seq 300); do
        # grep -c reads to the end: a reader that stops at the first match would cut tail off with SIGPIPE,
        # which pipefail counts as a failure.
        weston_log | tail -n +"$(($2 + 1))" | grep -Ec -- "$1" >/dev/null && return 0
        sleep 0.05
    done
    echo "the game's protocol after line $2, to its last 40 lines:" >&2
    weston_log | tail -n +"$(($2 + 1))" | tail -n 40 >&2
    weston_fail "the game never logged $1"
}
lines() { wc -l <"$WESTON_LOG"; }
# Clicks at $1, $2 and waits for the extended regular expression $3 in the protocol log after the click.
click_logged() {
    local mark
    mark=$(lines)
    click "$1" "$2"
    logged_after "$3" "$mark"
}

weston_start_game "$game"
board_at 782
# The client area starts below Qt's title bar; the title bar's buttons sit at its right end.
cx=$((wx + 3)) cy=$((wy + 30))

# Drag the yellow and red flag by its cloth from the stack to the board's lamp; the pointer ends on the cloth.
xdotool mousemove $((cx + 137)) $((cy + 446))
xdotool mousedown 1
for step in $(seq 10); do
    xdotool mousemove $((cx + 137 + 263 * step / 10)) $((cy + 446 - 146 * step / 10))
done
xdotool mouseup 1
red_at $((cx + 399)) $((cy + 305))

# Maximise from the title bar: the window takes the whole output, the board stays whole in its corner and
# the rest is the window's colour. Restore gives the board's size back.
click_logged $((wx + 782 - 40)) $((wy + 15)) 'set_window_geometry\(0, 0, 1280, 1024\)'
board_at 1280
red_at $((3 + 399)) $((30 + 305))
read -r title < <(screen pixel "$shots/pixel.png" 300 8)
read -r beyond < <(screen pixel "$shots/pixel.png" 1000 800)
[ "$beyond" = "$title" ] || weston_fail "beyond the board the maximised window is $beyond, not the window colour $title"
alive "after maximise"
click_logged $((1280 - 40)) 15 'set_window_geometry\(0, 0, 782, 545\)'
board_at 782
cx=$((wx + 3)) cy=$((wy + 30))
red_at $((cx + 399)) $((cy + 305))

# Weston's own maximise, Super+Shift+M, comes without a request from the game; restored the same way.
mark=$(lines)
xdotool keydown super keydown shift key m keyup shift keyup super
logged_after 'set_window_geometry\(0, 0, 1280, 1024\)' "$mark"
board_at 1280
alive "after weston's own maximise"
mark=$(lines)
xdotool keydown super keydown shift key m keyup shift keyup super
logged_after 'set_window_geometry\(0, 0, 782, 545\)' "$mark"
board_at 782

# A drag on the window's bottom right corner does not resize the board.
mark=$(lines)
xdotool mousemove $((wx + 781)) $((wy + 544))
xdotool mousedown 1
for step in $(seq 10); do
    xdotool mousemove $((wx + 781 + 10 * step)) $((wy + 544 + 10 * step))
done
xdotool mouseup 1
logged_after 'xdg_toplevel@[0-9]+\.configure\((79[3-9]|8[0-9][0-9]), ' "$mark"
board_at 782
cx=$((wx + 3)) cy=$((wy + 30))
red_at $((cx + 399)) $((cy + 305))

# "?" opens the help card, a window of its own over the board.
away
shot before-card
mark=$(lines)
click $((cx + 760)) $((cy + 476))
logged_after 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@' "$mark"
# awk reads the log to its end: one that stopped at the first match would cut the trace's sed off with SIGPIPE.
card=$(awk -v from=$((mark + 1)) '!found && NR >= from && match($0, /xdg_toplevel@[0-9]+\.set_parent/) {
    print substr($0, RSTART, RLENGTH); found = 1 }' <(weston_log) | cut -d. -f1)
for _ in $(seq 100); do
    away
    shot card
    found=$(screen appeared "$shots/before-card.png" "$shots/card.png") && break
    sleep 0.1
done
read -r kx ky kw <<<"${found:?the card never appeared on the screen}"
# While the card is open, the board takes no click: "X" there does not end the game. The card's own
# maximise, logged after that click, shows that the click was handled.
click $((cx + 760)) $((cy + 500))
click_logged $((kx + kw - 40)) $((ky + 15)) 'set_window_geometry\(0, 0, 1280, 1024\)'
alive "after a click on the board under the card and the card's maximise"
mark=$(lines)
click $((1280 - 40)) 15
logged_after "$card\\.configure\\(0, 0," "$mark"
alive "after the card was restored"
xdotool key Return
logged_after "$card\\.destroy" "$mark"

# Minimised, the board leaves the screen; weston's switcher, Super+Tab, brings it back.
click_logged $((wx + 782 - 63)) $((wy + 15)) 'set_minimized'
for _ in $(seq 100); do
    away
    shot gone
    screen top "$shots/gone.png" "$WESTON_BACKGROUND" >/dev/null || break
    sleep 0.1
done
screen top "$shots/gone.png" "$WESTON_BACKGROUND" >/dev/null && weston_fail "the minimised board stayed on the screen"
xdotool keydown super key Tab keyup super
board_at 782
alive "after minimise"
cx=$((wx + 3)) cy=$((wy + 30))

click $((cx + 760)) $((cy + 500))
weston_game_ends X

# The close button at the right end of Qt's title bar.
weston_start_game "$game"
board_at 782
click $((wx + 782 - 20)) $((wy + 15))
weston_game_ends "the close button"
# An output smaller than the board: weston puts the window at its top left corner.
weston_start_on_x 760 500
export DISPLAY=$WESTON_X
weston_start_game "$game"
weston_wait_log 'set_window_geometry\(0, 0, 782, 545\)' || weston_fail "no window on the small output"
for _ in $(seq 150); do
    away
    shot small
    [ "$(screen pixel "$shots/small.png" 300 8)" = "$title" ] && break
    sleep 0.1
done
click_logged $((782 - 40)) 15 'set_window_geometry\(0, 0, 760, 500\)'
alive "after maximise on a small output"
click_logged $((760 - 40)) 15 'set_window_geometry\(0, 0, 782, 545\)'
alive "after restore on a small output"
weston_pass "on native Wayland a flag drags, maximise and minimise keep the game, the card is modal, X and close end it with 0; maximise fits a small output"
