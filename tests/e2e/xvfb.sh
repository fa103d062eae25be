# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A private X server for a test, as the X11 and the Windows tests start theirs. Source it.

# xsession_start_xvfb WIDTH HEIGHT [FIRST [OPTION...]]: starts a private Xvfb of that size and waits until it
# takes connections; sets XVFB_PID and XVFB_DISPLAY (":N"). With FIRST ("WxH"; empty for none), the server has
# a screen 0 of that size before the one of WIDTH x HEIGHT, and XVFB_DISPLAY names the second (":N.1"). Xvfb's
# OPTIONs come after the tests' own (`-auth FILE -listen tcp` for access control and TCP). The server takes
# the first free display itself and reports it, so parallel tests never share one. Returns 1, with no server
# left running, if it does not start.
xsession_start_xvfb() {
    local number n screens=(-screen 0 "${1}x${2}x24")
    [ -z "${3:-}" ] || screens=(-screen 0 "${3}x24" -screen 1 "${1}x${2}x24")
    number=$(mktemp)
    Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset "${@:4}" 3>"$number" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 400); do
        [ -s "$number" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    n=$(tr -cd 0-9 <"$number")
    rm -f "$number"
    if [ -z "$n" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null || true
        return 1
    fi
    # shellcheck disable=SC2034 # read by the scripts that source this
    XVFB_DISPLAY=:$n${3:+.1}
}
