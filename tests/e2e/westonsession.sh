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
