# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Starts a private weston compositor for one end-to-end test and stops it on exit. Source it. Needs weston;
# weston_start_on_x also needs Xvfb, xdotool and ImageMagick's import and convert.
# Afterwards WESTON_SOCKET names the compositor's socket in the private XDG_RUNTIME_DIR (mode 0700).

# Names the failure, with what the game said last besides its protocol trace, whose lines start with "[".
weston_fail() {
    echo "FAIL: $*" >&2
    if [ -s "${WESTON_LOG:-}" ]; then
        echo "the game's last words:" >&2
        grep -v '^\[' "$WESTON_LOG" | tail -n 5 >&2 || true
    fi
    exit 1
}
# For xsession_wait_exit, which waits for the game to end and keeps its status in XSESSION_STATUS.
. "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
. "$(dirname "${BASH_SOURCE[0]}")/waylandtrace.sh"
# The test runs again inside a session bus of its own, as its caller's arguments say.
xsession_private_bus "$@"

WESTON_DIR=$(mktemp -d)
chmod 700 "$WESTON_DIR"
export XDG_RUNTIME_DIR=$WESTON_DIR
WESTON_SOCKET=weston-e2e
WESTON_PIDS=()
trap weston_stop EXIT

weston_stop() {
    local pid
    for pid in ${XSESSION_GAME:-} "${WESTON_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null
    rm -rf "$WESTON_DIR"
    return 0
}

# Waits for the socket of the weston started last; $1 is its log, shown if it never comes.
weston_wait_socket() {
    local log=$1
    for _ in $(seq 200); do
        [ -S "$WESTON_DIR/$WESTON_SOCKET" ] && return 0
        kill -0 "${WESTON_PIDS[-1]}" 2>/dev/null || break
        sleep 0.05
    done
    tail -n 20 "$log" >&2
    weston_fail "weston did not start"
}

# A headless weston drawing with pixman into memory; extra weston options may follow, such as --scale=2.
weston_start_headless() {
    WESTON_SOCKET=weston-e2e-$((${#WESTON_PIDS[@]} + 1))
    env -u DISPLAY -u WAYLAND_DISPLAY weston --backend=headless-backend.so --use-pixman --no-config \
        --socket="$WESTON_SOCKET" "$@" >"$WESTON_DIR/weston.log" 2>&1 &
    WESTON_PIDS+=($!)
    weston_wait_socket "$WESTON_DIR/weston.log"
}

# A weston whose output is a window on a private Xvfb with no window manager, so that xdotool can drive
# weston's pointer and keyboard and import can read the screen. $1 x $2 is the output in weston's own
# (logical) pixels, $3 its scale. The Xvfb screen is larger than weston's window: the pointer must come in
# from outside for weston to follow it. Sets WESTON_X to the Xvfb's display; the background is one colour.
# shellcheck disable=SC2034 # read by the scripts that source this
WESTON_BACKGROUND=32,64,96
weston_start_on_x() {
    local width=$1 height=$2 scale=${3:-1} n
    xsession_start_xvfb $((width * scale + 64)) $((height * scale + 64)) || weston_fail "could not start Xvfb"
    WESTON_PIDS+=("$XVFB_PID")
    WESTON_X=$XVFB_DISPLAY
    n=${XVFB_DISPLAY#:}
    cat >"$WESTON_DIR/weston.ini" <<EOF
[shell]
background-color=0xff204060
panel-position=none
locking=false
EOF
    WESTON_SOCKET=weston-e2e-x$n
    env -u WAYLAND_DISPLAY DISPLAY="$WESTON_X" weston --backend=x11-backend.so --use-pixman \
        --config="$WESTON_DIR/weston.ini" --socket="$WESTON_SOCKET" --width="$width" --height="$height" \
        --scale="$scale" >"$WESTON_DIR/weston.log" 2>&1 &
    WESTON_PIDS+=($!)
    weston_wait_socket "$WESTON_DIR/weston.log"
    DISPLAY=$WESTON_X xdotool mousemove $((width * scale + 32)) $((height * scale + 32))
}

# Starts the game command "$@" on the compositor alone, with its protocol log in $WESTON_LOG; sets
# XSESSION_GAME to its process id.
# Under the sanitizers the slow unwinder names the toolkit's frames in a leak report from Mesa's driver,
# which is unloaded before the report, so that the suppressions in tests/lsan.supp can match them.
weston_start_game() {
    WESTON_LOG=$WESTON_DIR/game-$RANDOM.log
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$WESTON_SOCKET" WAYLAND_DEBUG=client \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"} "$@" 2>"$WESTON_LOG" >/dev/null &
    XSESSION_GAME=$!
}

# The game's protocol log, objects written as interface@id (see wayland_trace).
weston_log() {
    wayland_trace "$WESTON_LOG"
}

# Waits about $2 seconds for the extended regular expression $1 in the game's protocol log.
weston_wait_log() {
    local pattern=$1 seconds=${2:-15}
    for _ in $(seq $((seconds * 20))); do
        weston_log | grep -Ec -- "$pattern" >/dev/null && return 0
        kill -0 "$XSESSION_GAME" 2>/dev/null || break
        sleep 0.05
    done
    weston_log | grep -Ec -- "$pattern" >/dev/null
}

# Counts the lines matching $1 in the game's protocol log.
weston_count_log() {
    weston_log | grep -Ec -- "$1" || true
}

# QtWayland 6.4 and 6.8 can hang as a program ends. Its display's teardown stops the event thread of the main
# queue first; where that thread had been woken for a read that the main thread prepared, but had not yet run,
# it ends without doing or cancelling that read, and the thread of the frame callbacks' queue then waits for it
# for ever in wl_display_read_events, and the main thread for that thread. A bare QWidget closed on a loaded
# machine hangs the same way. It shows as one thread named WaylandEventThr where a running program has two.
WESTON_QT_HANGS=0
weston_tearing_down() {
    [ "$( (cat /proc/"$1"/task/*/comm 2>/dev/null || true) | grep -cx WaylandEventThr || true)" = 1 ]
}

# Waits about $2 seconds for process $1 to end, as xsession_wait_exit does: 0 once it has ended, with its exit
# status in XSESSION_STATUS, 1 while it still runs. A program that QtWayland hangs as it ends (above) is ended
# after 10 s in that state, which a teardown of milliseconds never takes; that is said, counted in
# WESTON_QT_HANGS, and returns 2.
weston_wait_exit() {
    local pid=$1 seconds=$2 tries=0 hung=0 qt
    while [ "$tries" -lt $((seconds * 10)) ] || [ "$hung" -gt 0 ]; do
        xsession_wait_exit "$pid" 0 && return 0
        if weston_tearing_down "$pid"; then hung=$((hung + 1)); else hung=0; fi
        if [ "$hung" -ge 100 ]; then
            qt=$(dpkg-query -W -f='${Version}' libqt6waylandclient6 2>/dev/null || echo unknown)
            echo "KNOWN QT FAULT: process $pid hung in QtWayland's teardown (QtWayland $qt): one event thread" \
                "left, waiting in wl_display_read_events" >&2
            kill -9 "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            [ "${XSESSION_GAME:-}" = "$pid" ] && XSESSION_GAME=
            WESTON_QT_HANGS=$((WESTON_QT_HANGS + 1))
            return 2
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    return 1
}

# The game started last ends within about $2 seconds with status 0; fails otherwise, saying that $1 did not
# end it. Where QtWayland hangs it as it ends, its status is unknown, and weston_pass reports the test skipped.
weston_game_ends() {
    local what=$1 seconds=${2:-10} status=0
    weston_wait_exit "$XSESSION_GAME" "$seconds" || status=$?
    case $status in
    0) [ "$XSESSION_STATUS" = 0 ] || weston_fail "exit status $XSESSION_STATUS after $what" ;;
    2) ;;
    *) weston_fail "$what did not end the game" ;;
    esac
}

# Ends a test whose every check held: PASS and $*, or, where QtWayland hung a program as it ended, skipped
# (status 77), as the checks of those ends could not be made.
weston_pass() {
    if [ "$WESTON_QT_HANGS" -gt 0 ]; then
        echo "SKIPPED: QtWayland hung $WESTON_QT_HANGS program(s) as they ended, so their exit status is unknown;" \
            "every other check held: $*"
        exit 77
    fi
    echo "PASS: $*"
}
