#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Several monitors on one X screen, as RandR 1.5 describes them (xrandr --setmonitor): the window is centred
# by the start-position formula on one monitor, the primary one, else the one Qt puts it on, within a device
# pixel: a monitor smaller than the X screen, at the screen's origin and beside it; two monitors with the
# primary on the right, also while the window manager lags. Two monitors at scale factors 1 and 2
# (QT_SCREEN_SCALE_FACTORS, as Plasma sets them): moved to the one at 2, the window keeps its size in logical
# pixels, the board is drawn whole at the new ratio, and a card button, the card's keys and "X" work there.
# A monitor at scale 2 at the origin beside a primary at 1: placed on the primary at its own scale. A primary
# smaller than the window: its whole caption, or at least its top-left corner, stays on the monitor. On the
# second screen of an X server, by that screen's monitors.
set -euo pipefail
game=$1
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
xsession_start 3200 1400 openbox

# monitors MONITOR...: replaces the monitors with "NAME WIDTHxHEIGHT+X+Y" each, a leading * for the primary;
# the first takes the server's one output, the others none.
monitors() {
    local name output=screen monitor
    for name in $(xrandr --listmonitors | awk 'NR > 1 { sub(/^[*+]+/, "", $2); print $2 }'); do
        xrandr --delmonitor "$name" >/dev/null 2>&1 || true
    done
    for monitor in "$@"; do
        read -r name geometry <<<"$monitor"
        # RandR wants a size in millimetres too: about 96 dots per inch.
        local w=${geometry%%x*} rest=${geometry#*x}
        local h=${rest%%+*} at=${rest#*+}
        xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+${at/+/+}" "$output" >/dev/null
        output=none
    done
}

# placed_on WINDOW X Y WIDTH HEIGHT: whether the window's outer corner is where the formula puts it on that
# monitor, within a device pixel, moved onto the monitor where the window would stick out of it: wholly on it
# where it fits, its top-left corner on the monitor's edge where it does not. Sets PLACEMENT to what was seen
# and expected.
placed_on() {
    local x y w h fl fr ft fb
    read -r x y w h < <(xsession_client "$1")
    read -r fl fr ft fb < <(xsession_frame "$1")
    # shellcheck disable=SC2015 # both hold, or it fails
    [ -n "$x" ] && [ -n "$fb" ] || { PLACEMENT="window $1 or its frame is gone"; return 1; }
    PLACEMENT=$(awk -v mx="$2" -v my="$3" -v mw="$4" -v mh="$5" -v x="$((x - fl))" -v y="$((y - ft))" \
        -v ow="$((w + fl + fr))" -v oh="$((h + ft + fb))" 'BEGIN {
        l = mx + (mw - ow) / 2; t = my + (mh - oh) / 3
        if (l > mx + mw - ow) l = mx + mw - ow; if (l < mx) l = mx
        if (t > my + mh - oh) t = my + mh - oh; if (t < my) t = my
        printf "outer corner at (%d, %d), expected (%.1f, %.1f) on the monitor %dx%d+%d+%d", x, y, l, t, mw, mh, mx, my
        d1 = x - l; d2 = y - t; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2; exit !(d1 <= 1 && d2 <= 1) }')
}

# expect_placed NAME X Y WIDTH HEIGHT [VAR=VALUE...]: starts the game, checks it lands on that monitor, ends it.
expect_placed() {
    local name=$1 mx=$2 my=$3 mw=$4 mh=$5
    shift 5
    xsession_start_game 60 env "$@" "$game" || xsession_fail "$name: the window did not appear"
    for _ in $(seq 200); do
        placed_on "$XSESSION_WINDOW" "$mx" "$my" "$mw" "$mh" && break
        sleep 0.05
    done
    placed_on "$XSESSION_WINDOW" "$mx" "$my" "$mw" "$mh" || xsession_fail "$name: $PLACEMENT"
    echo "ok: $name: $PLACEMENT"
}

end_game() {
    wmctrl -i -c "$XSESSION_WINDOW"
    xsession_wait_exit "$XSESSION_GAME" 30 || xsession_fail "the game did not end when its window was closed"
}

monitors "S 1280x1024+0+0"
expect_placed "a monitor smaller than the X screen, at its origin" 0 0 1280 1024
end_game
monitors "S 1280x1024+1280+0"
expect_placed "a monitor smaller than the X screen, beside its origin" 1280 0 1280 1024
end_game
monitors "L 1280x1024+0+0" "*R 1280x1024+1280+0"
expect_placed "two monitors, the primary on the right" 1280 0 1280 1024
end_game
monitors "L 1280x1024+0+0" "R 1920x1400+1280+0"
expect_placed "two monitors, neither primary: the one Qt puts the window on" 0 0 1280 1024
end_game

# A monitor at scale 2 at the origin, where Qt makes the window, and the primary at scale 1 beside it: the
# window is placed by its size on the primary, not by the size it had at 2.
scaled="QT_SCREEN_SCALE_FACTORS=L=2"
monitors "*M 1200x900+1000+0" "R 800x600+2200+0" "L 1000x1200+0+0"
expect_placed "a primary at scale 1 beside a monitor at 2 at the origin" 1000 0 1200 900 "$scaled"
end_game
monitors "*M 1920x1000+1000+0" "L 1000x1200+0+0"
expect_placed "a primary of 1920 x 1000 at scale 1 beside a monitor at 2 at the origin" 1000 0 1920 1000 "$scaled"
end_game

# Primaries smaller than the window, at the screen's origin and away from it, and one only too low for it.
monitors "*S 640x400+0+0" "R 1280x1024+1280+0"
expect_placed "a primary of 640 x 400, smaller than the window" 0 0 640 400
end_game
monitors "L 1280x1024+0+0" "*S 640x400+1280+200"
expect_placed "a primary of 640 x 400 beside the origin" 1280 200 640 400
end_game
monitors "*S 1024x500+0+0"
expect_placed "a primary wider than the window, yet lower" 0 0 1024 500
end_game

# A window manager that handles requests late, stopped and continued in bursts as on a loaded machine: Qt's
# idea of where the window is then lags behind the moves that place it, and reports it on the left monitor
# for a while. Each start still lands on the primary on the right.
monitors "L 1280x1024+0+0" "*R 1280x1024+1280+0"
(
    trap - ERR
    trap 'kill -CONT "$XSESSION_WM" 2>/dev/null; exit 0' TERM
    while kill -STOP "$XSESSION_WM" 2>/dev/null; do
        sleep 0.0$((RANDOM % 9))
        kill -CONT "$XSESSION_WM" 2>/dev/null || break
        sleep 0.0$((RANDOM % 5))
    done
) &
lagging=$!
XSESSION_HELPERS="${XSESSION_HELPERS:-} $lagging"
for start in $(seq 10); do
    expect_placed "start $start with the window manager lagging, the primary on the right" 1280 0 1280 1024
    end_game
done
kill "$lagging"
wait "$lagging" || true
kill -CONT "$XSESSION_WM"

# Scale 1 on the left, 2 on the right, the primary on the left; the game opens there.
monitors "*L 1280x1024+0+0" "R 1920x1400+1280+0"
scales="QT_SCREEN_SCALE_FACTORS=L=1;R=2;screen=1"
expect_placed "two monitors at scales 1 and 2, opened on the primary" 0 0 1280 1024 "$scales"
pid=$XSESSION_GAME win=$XSESSION_WINDOW
xsession_wait_active "$win" 15 || xsession_fail "the game's window never became active"
xsession_wait_settled "$pid" 60 || xsession_fail "the game did not settle after its start"
wmctrl -i -r "$win" -e 0,1400,100,-1,-1
# Under the sanitizers on a loaded machine the game takes seconds to handle the move.
size=
for _ in $(seq 600); do
    read -r cx cy w h < <(xsession_client "$win")
    size="$w x $h"
    [ "$w" = $((2 * XSESSION_CLIENT_WIDTH)) ] && [ "$h" = $((2 * XSESSION_CLIENT_HEIGHT)) ] && [ "$cx" -ge 1280 ] && break
    sleep 0.05
done
# shellcheck disable=SC2015 # both hold, or it fails
[ "$w" = $((2 * XSESSION_CLIENT_WIDTH)) ] && [ "$h" = $((2 * XSESSION_CLIENT_HEIGHT)) ] ||
    xsession_fail "moved to the monitor at scale 2, the client area is $size device pixels at ($cx, $cy), not twice 776 x 512"
echo "ok: moved to the monitor at scale 2: the client area is $size device pixels at ($cx, $cy)"

# at2 POINT: the screen position of the named point at ratio 2.
at2() {
    local px py
    read -r px py <<<"${XSESSION_POINT[$1]}"
    echo $((cx + 2 * px)) $((cy + 2 * py))
}
# The "X" button fills its rectangle at the new ratio: red just inside its corners, and the board's last
# device pixels are drawn, not left to what lay under the window.
read -r bl bt bw bh <<<"$XSESSION_BUTTON_X_RECT"
# The scenery is composed anew for ratio 2, which takes well over 5 s under the sanitizers on a loaded machine.
# Only the button's part of the screen is read each time: the whole of it is 3200 x 1400.
button_colours() {
    local x=$((cx + 2 * bl)) y=$((cy + 2 * bt)) w=$((2 * bw)) h=$((2 * bh))
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$XSESSION_TMP/button.ppm"
    convert "$XSESSION_TMP/button.ppm" -format \
        "%[fx:int(255*p{4,4}.r)] %[fx:int(255*p{4,4}.g)] %[fx:int(255*p{4,4}.b)] %[fx:int(255*p{$((w - 5)),$((h - 5))}.r)] %[fx:int(255*p{$((w - 5)),$((h - 5))}.g)] %[fx:int(255*p{$((w - 5)),$((h - 5))}.b)]" info:
}
drawn=
for _ in $(seq 600); do
    drawn=$(button_colours)
    awk -v c="$drawn" 'BEGIN { n = split(c, v, " "); for (i = 1; i <= n; i += 3)
        if (!(v[i] >= 180 && v[i + 1] <= 120 && v[i + 2] <= 120)) exit 1 }' && break
    sleep 0.05
done
awk -v c="$drawn" 'BEGIN { n = split(c, v, " "); for (i = 1; i <= n; i += 3)
    if (!(v[i] >= 180 && v[i + 1] <= 120 && v[i + 2] <= 120)) exit 1 }' ||
    xsession_fail "at scale 2 the \"X\" button is not drawn whole where it belongs: $drawn"
echo "ok: the board is drawn whole at ratio 2"

# A card button opens its card, whose key closes it, and "X" ends the game, all at ratio 2.
# shellcheck disable=SC2046
xdotool mousemove $(at2 button_7) click 1
# The card is the window of the game's with a number for a name that has the keyboard.
card=
for _ in $(seq 600); do
    active=$(xsession_active)
    xdotool search --all --onlyvisible --pid "$pid" --name '^[0-9]+$' 2>/dev/null | grep -qx "$active" && card=$active && break
    sleep 0.05
done
[ -n "$card" ] || xsession_fail "at scale 2 the button \"7\" opened no card that has the keyboard"
xdotool key Escape
for _ in $(seq 200); do
    xdotool search --all --onlyvisible --pid "$pid" --name '^[0-9]+$' >/dev/null 2>&1 || break
    sleep 0.05
done
xdotool search --all --onlyvisible --pid "$pid" --name '^[0-9]+$' >/dev/null 2>&1 && xsession_fail "Escape did not close the card"
echo "ok: at ratio 2 the button \"7\" opened its card and Escape closed it"
xsession_wait_active "$win" 15 || xsession_fail "the board did not get the keyboard back"
# shellcheck disable=SC2046
xdotool mousemove $(at2 button_x) click 1
xsession_wait_exit "$pid" 30 || xsession_fail "at scale 2 \"X\" did not end the game"
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "\"X\" ended the game with status $XSESSION_STATUS"

# The second screen of an X server, whose root window and monitors are its own: placed there as on any screen.
xsession_stop
XSESSION_GAME="" XSESSION_HELPERS=""
xsession_start 1024 768 openbox 1920x1080
expect_placed "the second screen of the X server" 0 0 1024 768
end_game
echo "PASS: centred on the one monitor the formula names, the caption on it, and whole at scale 2 after a move there"
