# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A private X server for a test, as the X11 and the Windows tests start theirs. Source it.

# xsession_start_xvfb WIDTH HEIGHT [OPTION...]: starts a private Xvfb of that size, with Xvfb's options
# after the tests' own (`-auth FILE -listen tcp` for access control and TCP), and waits until it takes
# connections; sets XVFB_PID and XVFB_DISPLAY (":N"). The server takes the first free display itself and reports it, so
# parallel tests never share one. Returns 1, with no server left running, if it does not start.
xsession_start_xvfb() {
    local number tries n
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset "${@:3}" 3>"$number" >/dev/null 2>&1 &
    XVFB_PID=$!
    for tries in $(seq 400); do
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
    XVFB_DISPLAY=:$n
}
