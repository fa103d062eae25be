# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Starts a private X server with a window manager for one end-to-end test, and stops both on exit; and
# what the tests share about the game's window: where it is, where it belongs, and named points in it.
# Source it; after xsession_start, DISPLAY names the new server. Needs Xvfb, xprop, xwininfo, xdotool and
# the window manager asked for.

# A failure says too whether the window manager is still there, and its last words if it is not.
xsession_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${XSESSION_WM:-}" ] && ! kill -0 "$XSESSION_WM" 2>/dev/null; then
        echo "note: the window manager ${XSESSION_WM_NAME:-} had ended; its last words:" >&2
        tail -n 20 "$XSESSION_TMP/wm.log" >&2 || true
    fi
    exit 1
}
# Under set -e a command that fails where no check expects it ends the test without a word: say which one.
set -o errtrace
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR

# The window managers the tests run under, each as its desktop starts it on X11.
xsession_wm_command() {
    case $1 in
    openbox) echo "openbox --sm-disable" ;;
    xfwm4) echo "xfwm4 --compositor=off" ;;
    mutter) echo "mutter --x11 --replace" ;;
    kwin_x11) echo "kwin_x11 --replace" ;;
    fluxbox) echo "fluxbox -no-slit -no-toolbar" ;;
    *) return 1 ;;
    esac
}

# Whether window manager $1 has finished starting: it names itself on the window that EWMH's supporting check
# points to, and then publishes the work area, which openbox does last (a window mapped before that may never
# be managed). kwin publishes no work area; it takes its name on the session bus once it manages windows.
xsession_wm_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \([0-9a-fx]*\).*/\1/p')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '= "' || return 1
    if [ "$1" = kwin_x11 ]; then
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.kde.KWin 2>/dev/null | grep -q 'boolean true'
    else
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='
    fi
}

# Runs the calling script again inside its own session bus, as a desktop session has one, unless it runs in
# one already. Call it first, with the script's arguments: xsession_private_bus "$@".
xsession_private_bus() {
    [ "${XSESSION_BUS:-}" = private ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && return 0
    command -v dbus-run-session >/dev/null || xsession_fail "dbus-run-session is missing (Debian package dbus-bin)"
    XSESSION_BUS=private exec dbus-run-session -- bash "$0" "$@"
}

. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# xsession_start [WIDTH [HEIGHT [WM [FIRST]]]]: a screen of WIDTH x HEIGHT (1280 x 1024) under WM, openbox
# unless given; with FIRST ("WxH"), the session's screen is the X server's second, after one of that size. The
# Xvfb gets the options in the array XSESSION_XVFB_OPTIONS, if set. Fails with the window manager's last words
# when it does not start.
xsession_start() {
    local width=${1:-1280} height=${2:-1024} wm=${3:-openbox} first=${4:-}
    local command
    command=$(xsession_wm_command "$wm") || xsession_fail "no such window manager in the tests: $wm"
    command -v "${command%% *}" >/dev/null ||
        xsession_fail "$wm is not installed (see DEPS_TEST in tools/deps.sh), so its tests cannot run"
    [ "$wm" != kwin_x11 ] || [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] ||
        xsession_fail "kwin_x11 needs a session bus: run the test inside one (xsession_private_bus)"
    # Without a session bus, as on a bare X session, libdbus would try to start one for the game's
    # accessibility bridge and fork the game's process to do so: an address that leads nowhere stops that.
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus
    XSESSION_SCREEN_WIDTH=$width XSESSION_SCREEN_HEIGHT=$height XSESSION_WM_NAME=$wm
    XSESSION_TMP=$(mktemp -d)
    trap xsession_stop EXIT
    xsession_start_xvfb "$width" "$height" "$first" "${XSESSION_XVFB_OPTIONS[@]}" || xsession_fail "could not start Xvfb"
    XSESSION_XVFB=$XVFB_PID
    export DISPLAY=$XVFB_DISPLAY
    # Services that the session bus starts on demand, such as kwin's global shortcuts, get the display too.
    if [ "${XSESSION_BUS:-}" = private ]; then
        dbus-update-activation-environment DISPLAY >/dev/null 2>&1 || true
    fi
    # Each window manager keeps its settings in a home of its own, so that every run starts as the first.
    mkdir -m 0700 "$XSESSION_TMP/home" "$XSESSION_TMP/runtime"
    # Input meant for a game that has just ended, as a storm's, lands on the bare desktop, where openbox would
    # open its menus or go to another desktop and leave the next game's window there. The tests' openbox has
    # one desktop and does nothing for presses on it.
    if [ "$wm" = openbox ]; then
        mkdir -p "$XSESSION_TMP/home/.config/openbox"
        sed -e '/<context name="\(Desktop\|Root\)">/,/<\/context>/d' \
            -e '/<desktops>/,/<\/desktops>/s|<number>[0-9]*</number>|<number>1</number>|' \
            /etc/xdg/openbox/rc.xml >"$XSESSION_TMP/home/.config/openbox/rc.xml"
    fi
    # Debian's fluxbox sets its style's wallpaper through fbsetbg, which reports a failure in a window of
    # its own (xmessage) that takes the keyboard: the tests' fluxbox leaves the background alone.
    if [ "$wm" = fluxbox ]; then
        mkdir "$XSESSION_TMP/home/.fluxbox"
        echo "background: none" >"$XSESSION_TMP/home/.fluxbox/overlay"
    fi
    # shellcheck disable=SC2086
    HOME=$XSESSION_TMP/home XDG_CONFIG_HOME=$XSESSION_TMP/home/.config XDG_CACHE_HOME=$XSESSION_TMP/home/.cache \
        XDG_DATA_HOME=$XSESSION_TMP/home/.local/share XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$XSESSION_TMP/runtime} \
        $command >"$XSESSION_TMP/wm.log" 2>&1 &
    XSESSION_WM=$!
    # A loaded machine may take a while to start the larger ones.
    for _ in $(seq 1200); do
        xsession_wm_ready "$wm" && return 0
        kill -0 "$XSESSION_WM" 2>/dev/null || break
        sleep 0.05
    done
    local why="it did not take over the screen within 60 s"
    kill -0 "$XSESSION_WM" 2>/dev/null || { wait "$XSESSION_WM" && why="it ended at once" || why="it ended with status $?"; }
    XSESSION_WM=
    xsession_fail "the window manager $wm did not start: $why; its last words: $(tail -n 5 "$XSESSION_TMP/wm.log")"
}

xsession_stop() {
    [ -n "${XSESSION_GAME:-}" ] && { kill "$XSESSION_GAME" 2>/dev/null || true; }
    local pid
    for pid in ${XSESSION_HELPERS:-}; do
        kill "$pid" 2>/dev/null || true
    done
    [ -n "${XSESSION_WM:-}" ] && kill "$XSESSION_WM" 2>/dev/null
    [ -n "${XSESSION_XVFB:-}" ] && kill "$XSESSION_XVFB" 2>/dev/null
    # Each gets a few seconds to end; one that does not (a window manager that once hung on its way out)
    # is killed, so that the test ends with its own verdict.
    local deadline=$((SECONDS + 5))
    for pid in ${XSESSION_GAME:-} ${XSESSION_HELPERS:-} ${XSESSION_WM:-} ${XSESSION_XVFB:-}; do
        while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.05
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null
    [ -n "${XSESSION_TMP:-}" ] && rm -rf "$XSESSION_TMP"
    return 0
}

# The game's own windows named $1 (an extended regular expression for the whole name), one id a line: those
# that process $2 made (_NET_WM_PID; the game started last unless given), of the game's window class, shown,
# and managed, with the WM_STATE that a window manager sets on its client windows only. A name alone is not
# enough: mutter 48's frames process names its frame windows after the clients they frame.
xsession_find() {
    local name=$1 pid=${2:-${XSESSION_GAME:-}} id
    [ -n "$pid" ] || xsession_fail "xsession_find $name: no game process to look for windows of"
    for id in $(xdotool search --all --onlyvisible --pid "$pid" --name "^($name)\$" 2>/dev/null); do
        xprop -id "$id" WM_CLASS WM_STATE 2>/dev/null |
            awk '/^WM_CLASS\(STRING\) = "zarnavia", / { class = 1 } /window state: Normal/ { managed = 1 }
                 END { exit !(class && managed) }' && echo "$id"
    done
    return 0
}

# Prints the id of the game's first framed window named $1 within about $2 seconds (see xsession_find; $3 is
# the process).
xsession_wait_window() {
    local name=$1 seconds=${2:-10} pid=${3:-${XSESSION_GAME:-}} id
    for _ in $(seq $((seconds * 20))); do
        for id in $(xsession_find "$name" "$pid"); do
            if xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}

# Waits about $2 seconds until the game (process $3, the game started last unless given) shows no window named
# $1; returns 1 if it still does.
xsession_wait_gone() {
    local name=$1 seconds=${2:-10} pid=${3:-${XSESSION_GAME:-}}
    for _ in $(seq $((seconds * 20))); do
        [ -z "$(xsession_find "$name" "$pid")" ] && return 0
        sleep 0.05
    done
    return 1
}

# Starts the game command "$@" in the background and waits about $1 seconds for its window. Sets XSESSION_GAME
# to its process id and XSESSION_WINDOW to its window's id; returns 1 if no window came. The command must
# become the game's process (exec), as env, nice and taskset do. xsession_stop ends a game still running.
xsession_start_game() {
    local seconds=$1
    shift
    "$@" &
    XSESSION_GAME=$!
    # shellcheck disable=SC2034 # read by the scripts that source this
    XSESSION_WINDOW=$(xsession_wait_window 'Зарнавия' "$seconds") && return 0
    xsession_describe_game >&2
    return 1
}

# Says why no managed game window came: whether the game and the window manager still run, and what became
# of each window the game made (mapped or not, framed or not).
xsession_describe_game() {
    local w
    if kill -0 "$XSESSION_GAME" 2>/dev/null; then
        echo "The game (process $XSESSION_GAME) still runs; its windows:"
        for w in $(xdotool search --pid "$XSESSION_GAME" 2>/dev/null); do
            echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\":" \
                "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/^  Map State: //p'), frame" \
                "$(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*_NET_FRAME_EXTENTS//')"
        done
    else
        local status=0
        wait "$XSESSION_GAME" || status=$?
        echo "The game ended with status $status"
        XSESSION_GAME=
    fi
    kill -0 "${XSESSION_WM:-0}" 2>/dev/null || echo "The window manager has ended: $(tail -n 5 "$XSESSION_TMP/wm.log")"
}

# Waits about $2 seconds for the game with process id $1 to end. Returns 0 once it has ended, with its exit
# status in XSESSION_STATUS, and 1 while it still runs.
xsession_wait_exit() {
    local pid=$1 seconds=${2:-5}
    for _ in $(seq $((seconds * 20))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && return 1
    XSESSION_STATUS=0
    # shellcheck disable=SC2034 # read by the scripts that source this
    wait "$pid" || XSESSION_STATUS=$?
    [ "${XSESSION_GAME:-}" = "$pid" ] && XSESSION_GAME=
    return 0
}

# Prints "x y width height" of window $1's client area, the origin in screen pixels.
xsession_client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                             /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}'
}

# Prints the frame that the window manager put around window $1: "left right top bottom" (_NET_FRAME_EXTENTS).
xsession_frame() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp'
}

# The client area's size, in logical pixels: the window table's 11640 x 7680 twips at 15 twips a pixel.
# shellcheck disable=SC2034 # read by the scripts that source this
XSESSION_CLIENT_WIDTH=776
# shellcheck disable=SC2034 # read by the scripts that source this
XSESSION_CLIENT_HEIGHT=512

# Whether window $1's outer corner is where the start-position formula puts it, within a pixel: centred across
# the screen, a third of the free height above. Sets XSESSION_PLACEMENT to what was seen and expected.
xsession_placed() {
    local x y w h fl fr ft fb
    read -r x y w h < <(xsession_client "$1")
    read -r fl fr ft fb < <(xsession_frame "$1")
    # shellcheck disable=SC2015 # both hold, or it fails
    [ -n "$x" ] && [ -n "$fb" ] || { XSESSION_PLACEMENT="window $1 or its frame is gone"; return 1; }
    XSESSION_PLACEMENT=$(awk -v sw="$XSESSION_SCREEN_WIDTH" -v sh="$XSESSION_SCREEN_HEIGHT" -v x="$((x - fl))" \
        -v y="$((y - ft))" -v ow="$((w + fl + fr))" -v oh="$((h + ft + fb))" -v f="$fl $fr $ft $fb" 'BEGIN {
        l = (sw - ow) / 2; t = (sh - oh) / 3
        printf "outer corner at (%d, %d), expected (%.4f, %.4f) for frame (%s)", x, y, l, t, f
        d1 = x - l; d2 = y - t; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2; exit !(d1 <= 1 && d2 <= 1) }')
}

# Waits about $2 seconds for window $1 to be placed by the formula, as the game moves it once the window
# manager has framed it.
xsession_wait_placed() {
    local win=$1 seconds=${2:-10}
    for _ in $(seq $((seconds * 20))); do
        xsession_placed "$win" && return 0
        sleep 0.05
    done
    return 1
}

# Waits about $2 seconds (10) until the game's process $1 has settled: it has used no processor time for half a
# second, as a game that nobody touches does once its window is placed and drawn. A player moves a window
# that has settled; one moved sooner may still be placed.
xsession_wait_settled() {
    local pid=$1 seconds=${2:-10} last="" now quiet=0
    for _ in $(seq $((seconds * 10))); do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || return 1
        if [ "$now" = "$last" ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 5 ] && return 0
        else
            quiet=0 last=$now
        fi
        sleep 0.1
    done
    return 1
}

# Prints the window that the window manager calls active (_NET_ACTIVE_WINDOW), as a decimal id like
# xdotool's; 0 for none.
xsession_active() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \([0-9a-fx]*\).*/\1/p')
    printf '%d\n' "${id:-0}" 2>/dev/null || echo 0
}

# Names window $1 for a failure's message: its id, class and title.
xsession_describe() {
    printf '0x%x %s\n' "$1" "$(xprop -id "$1" WM_CLASS WM_NAME 2>/dev/null | sed 's/^[^=]*= //' | tr '\n' ' ')"
}

# Waits about $2 seconds until window $1 is the active one.
xsession_wait_active() {
    local win=$1 seconds=${2:-10}
    for _ in $(seq $((seconds * 20))); do
        [ "$(xsession_active)" = "$win" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits until the game's window $1 takes input where the tests expect it: active, placed by the formula, and
# drawn there. Where it is never placed by the formula (the window test reports that), the tests go on from
# where it is.
xsession_wait_ready() {
    xsession_wait_active "$1" 30 ||
        xsession_fail "the game's window $(xsession_describe "$1") did not become active within 30 s; the active" \
            "one is $(xsession_describe "$(xsession_active)")"
    xsession_wait_placed "$1" 10 || echo "note: $XSESSION_PLACEMENT; going on from there" >&2
    xsession_wait_drawn "$1" 15 || xsession_fail "the screen does not show the game's window where it is"
}

# Points in the game's client area, "x y" in logical pixels: the tables' twips over 15, each point well
# inside its control, away from its neighbours' edges.
declare -gA XSESSION_POINT=(
    # The buttons down the right edge, 744..777 across: "7" at 0..25 down, "50" at 192..217, "X" at 488..513.
    [button_7]="760 12"
    [button_50]="760 205"
    [button_x]="760 500"
    # The flags' cloths where they start, stacked from 120, 400: each one's strip clear of the flag over it.
    [blue_flag]="136 410"
    [green_flag]="136 426"
    [yellow_red_flag]="136 442"
    # The top flag's cloth near its fly, far from where the drop rule puts the pointer on the flag.
    [yellow_red_flag_fly]="148 449"
    # Bare board between the telephone and square 62, with room for a flag on every side.
    [bare_board]="440 218"
)

# The "X" button's rectangle in the client area: "left top width height".
XSESSION_BUTTON_X_RECT="744 488 33 25"

# Prints the screen position of the named point $2 in window $1's client area, optionally moved by $3, $4.
xsession_point() {
    local x y w h px py
    read -r x y w h < <(xsession_client "$1")
    read -r px py <<<"${XSESSION_POINT[$2]:?no point named $2}"
    echo $((x + px + ${3:-0})) $((y + py + ${4:-0}))
}

# Where the close box of window $1's frame is, "x y" on the screen: each window manager's default theme puts it
# at the right end of the caption, this far in from the frame's top right corner. Prints nothing where the frame
# has no close box.
xsession_close_box() {
    local x y w h fl fr ft fb inset ix iy
    case $XSESSION_WM_NAME in
    openbox) inset="11 10" ;;
    xfwm4) inset="15 15" ;;
    mutter) inset="18 18" ;;
    *) return 0 ;;
    esac
    read -r x y w h < <(xsession_client "$1")
    read -r fl fr ft fb < <(xsession_frame "$1")
    [ "$ft" -gt 0 ] || return 0
    read -r ix iy <<<"$inset"
    echo $((x + w + fr - ix)) $((y - ft + iy))
}

# Closes window $1 as its frame's close box does: a click on the box, or, where the frame has none (kwin
# without its decoration plugin), the _NET_CLOSE_WINDOW request that a close box makes of the window manager.
# The click waits until the screen shows the window where it now is: mutter takes a click by what it has drawn,
# and ignores one on a frame that it has not yet drawn since the window moved.
xsession_close() {
    local box
    box=$(xsession_close_box "$1")
    if [ -z "$box" ]; then
        wmctrl -i -c "$1"
        return
    fi
    xsession_wait_drawn "$1" 10 || echo "note: the window is not drawn where it is; clicking its close box anyway" >&2
    # shellcheck disable=SC2086
    xdotool mousemove $box click 1
}

# Waits about $2 seconds until the screen shows window $1's "X" button where the window now is: red just
# inside two opposite corners of the button, which any shift of more than 3 pixels would miss. Under the
# pointer or held down, the red is mixed a little towards white or black.
xsession_wait_drawn() {
    local win=$1 seconds=${2:-10} x y w h left top
    read -r left top _ _ <<<"$XSESSION_BUTTON_X_RECT"
    for _ in $(seq $((seconds * 10))); do
        read -r x y w h < <(xsession_client "$win")
        xsession_colours $((x + left + 3)) $((y + top + 3)) $((x + w - 4)) $((y + h - 4)) |
            awk '!($1 >= 180 && $2 <= 120 && $3 <= 120) { bad = 1 } END { exit bad || NR != 2 }' && return 0
        sleep 0.05
    done
    return 1
}

# Prints the colours of the screen at the points "x y" given as arguments, one "r g b" a line.
xsession_colours() {
    local shot=$XSESSION_TMP/shot.ppm format=
    import -window root "$shot"
    while [ $# -ge 2 ]; do
        format+="%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]\n"
        shift 2
    done
    convert "$shot" -format "$format" info:
}
