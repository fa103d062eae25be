# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private X server with the openbox window manager for one end-to-end test, and stops both on exit.
# Source it; afterwards DISPLAY names the new server. Needs Xvfb, openbox, xprop.

xsession_fail() { echo "FAIL: $*" >&2; exit 1; }

xsession_start() {
    local width=${1:-1280} height=${2:-1024}
    local number n tries
    # The server takes the first free display itself and reports it, so parallel tests never share one.
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
    XSESSION_XVFB=$!
    trap xsession_stop EXIT
    for tries in $(seq 200); do
        [ -s "$number" ] && break
        kill -0 "$XSESSION_XVFB" 2>/dev/null || break
        sleep 0.05
    done
    n=$(tr -cd 0-9 <"$number")
    rm -f "$number"
    [ -n "$n" ] && kill -0 "$XSESSION_XVFB" 2>/dev/null || xsession_fail "could not start Xvfb"
    export DISPLAY=":$n"
    openbox --sm-disable >/dev/null 2>&1 &
    XSESSION_WM=$!
    for tries in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    xsession_fail "openbox did not start"
}

xsession_stop() {
    [ -n "${XSESSION_GAME:-}" ] && { kill "$XSESSION_GAME" 2>/dev/null || true; }
    [ -n "${XSESSION_WM:-}" ] && kill "$XSESSION_WM" 2>/dev/null
    [ -n "${XSESSION_XVFB:-}" ] && kill "$XSESSION_XVFB" 2>/dev/null
    wait 2>/dev/null
    return 0
}

# Prints the id of the first window named $1 within about $2 seconds.
xsession_wait_window() {
    local name=$1 seconds=${2:-10} id tries
    for tries in $(seq $((seconds * 20))); do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Starts the game command "$@" in the background and waits about $1 seconds for its window. Sets XSESSION_GAME
# to its process id and XSESSION_WINDOW to its window's id; returns 1 if no window came. xsession_stop ends a
# game still running.
xsession_start_game() {
    local seconds=$1
    shift
    "$@" &
    XSESSION_GAME=$!
    XSESSION_WINDOW=$(xsession_wait_window 'Зарнавия' "$seconds")
}

# Waits about $2 seconds for the game with process id $1 to end. Returns 0 once it has ended, with its exit
# status in XSESSION_STATUS, and 1 while it still runs.
xsession_wait_exit() {
    local pid=$1 seconds=${2:-5} tries
    for tries in $(seq $((seconds * 20))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && return 1
    XSESSION_STATUS=0
    wait "$pid" || XSESSION_STATUS=$?
    [ "${XSESSION_GAME:-}" = "$pid" ] && XSESSION_GAME=
    return 0
}
