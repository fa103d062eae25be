#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An X server that lets in only the clients with its cookie (Xvfb -auth), as a desktop's server does: the
# game opens its window under every display name that xdpyinfo takes there, with the cookie in XAUTHORITY or
# in ~/.Xauthority alone, and on a display that answers only after 2 s; with no cookie or a wrong one it ends
# with one line and status 1.
set -euo pipefail
game=$1
here=$(dirname "$0")
. "$here/xsession.sh"
xsession_private_bus "$@"
cookies=$(mktemp -d)
cookie=$(mcookie)
# The server takes the cookies of its file whatever display they name. The session's own tools (the window
# manager, xprop, xdotool) have the cookie for any display; the game and xdpyinfo look theirs up by the
# display's number, as a login writes it, once the server has one.
xauth -q -f "$cookies/server" add :0 . "$cookie" 2>/dev/null
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" "$cookie" |
    xauth -q -f "$cookies/session" nmerge - 2>/dev/null
export XAUTHORITY=$cookies/session
XSESSION_XVFB_OPTIONS=(-auth "$cookies/server" -listen tcp)
xsession_start 1280 1024
trap 'xsession_stop; rm -rf "$cookies"' EXIT
number=${DISPLAY#:}
user=$cookies/user
xauth -q -f "$user" add ":$number" . "$cookie" 2>/dev/null
XAUTHORITY=$user xdpyinfo >/dev/null 2>&1 || xsession_fail "xdpyinfo does not reach the server with its cookie"
XAUTHORITY=/nonexistent xdpyinfo >/dev/null 2>&1 && xsession_fail "the server lets in a client without its cookie"

# opens WHAT VAR=VALUE...: the game, started with those variables, opens its window.
opens() {
    local what=$1
    shift
    xsession_start_game 60 env "$@" "$game" 2>"$XSESSION_TMP/err" ||
        xsession_fail "$what: the window did not appear; the game said: $(cat "$XSESSION_TMP/err")"
    kill "$XSESSION_GAME"
    xsession_wait_exit "$XSESSION_GAME" 30 || xsession_fail "$what: the game did not end when told to"
    echo "ok: $what"
}

# Each name that xdpyinfo takes on this machine, in all the forms libxcb reads; ::1 where there is IPv6.
host=$(hostname)
for form in ":$number" "unix:$number" ":$number.0" "localhost:$number" "127.0.0.1:$number" \
    "tcp/localhost:$number" "unix/:$number" "unix/localhost:$number" "unix/$host:$number" "[::1]:$number" \
    "::1:$number"; do
    if ! DISPLAY=$form XAUTHORITY=$user xdpyinfo >/dev/null 2>&1; then
        echo "note: xdpyinfo does not reach DISPLAY=$form here, so neither need the game"
        continue
    fi
    opens "DISPLAY=$form" DISPLAY="$form" XAUTHORITY="$user"
done

# The cookie where a login puts it, with XAUTHORITY unset.
mkdir -m 0700 "$cookies/home"
cp "$user" "$cookies/home/.Xauthority"
opens "the cookie in ~/.Xauthority alone" -u XAUTHORITY HOME="$cookies/home"

# A display that holds its first reply, to the set-up, for 2 s: a proxy with a display number of its own,
# whose cookie the user's file gets too, on a number well above those that the Xvfbs of tests running beside
# this one take: one of those once took the proxy's number from under it.
/usr/bin/python3 "$here/xproxy.py" 270 "$number" hold 2 >"$cookies/proxy" 2>&1 &
XSESSION_HELPERS="${XSESSION_HELPERS:-} $!"
for _ in $(seq 200); do
    [ -s "$cookies/proxy" ] && break
    sleep 0.05
done
slow=$(head -n 1 "$cookies/proxy")
[ -n "$slow" ] || xsession_fail "the proxy did not start: $(cat "$cookies/proxy")"
xauth -q -f "$user" add ":$slow" . "$cookie"
started=$(date +%s%N)
DISPLAY=:$slow XAUTHORITY=$user xdpyinfo >/dev/null || xsession_fail "xdpyinfo does not reach the proxy"
[ $(($(date +%s%N) - started)) -ge 2000000000 ] || xsession_fail "the proxy did not hold its answer for 2 s"
opens "a display that answers after 2 s" DISPLAY=":$slow" XAUTHORITY="$user"

# No cookie, and a wrong one: the server's reason and the toolkit's, in one line.
xauth -q -f "$cookies/wrong" add ":$number" . "$(mcookie)" 2>/dev/null
for how in none wrong; do
    status=0
    env -u WAYLAND_DISPLAY XAUTHORITY="$cookies/$how" HOME="$cookies/home-$how" timeout 30 "$game" \
        2>"$XSESSION_TMP/err" >/dev/null || status=$?
    # shellcheck disable=SC2015 # both hold, or it fails
    [ "$status" = 1 ] && [ "$(grep -c . "$XSESSION_TMP/err")" = 1 ] &&
        grep -q "^zarnavia: the desktop could not be opened: .*could not connect to display :$number" "$XSESSION_TMP/err" ||
        xsession_fail "$how cookie: status $status, expected one line; got: $(cat "$XSESSION_TMP/err")"
    echo "ok: $how cookie: $(cat "$XSESSION_TMP/err")"
done
echo "PASS: under access control the game opens wherever xdpyinfo does, and says in one line where it may not"
