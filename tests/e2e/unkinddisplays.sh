#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Displays that are stalled or misconfigured: each start ends within the display deadline with one plain
# line and status 1, instead of hanging or aborting in the toolkit. Silent listeners on an X socket, on an X
# TCP port and on a Wayland socket, a stopped Xvfb, a screen the server lacks, -display and -platform on the
# command line, platforms without their device, a platform plugin that cannot be loaded, WAYLAND_SOCKET
# closed, garbled or no socket, and a device the toolkit itself refuses.
set -uo pipefail
game=$1
here=$(dirname "$0")
. "$here/xsession.sh"
set +e
trap - ERR
work=$(mktemp -d)
helpers=()
cleanup() {
    local pid
    for pid in "${helpers[@]}"; do
        kill -CONT "$pid" 2>/dev/null
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/runtime"
failed=0
# The display deadline is 3 s; a start that takes this long has waited without a bound.
limit=15

# listen KIND WHERE: starts a silent server and sets LISTENING to what it listens on.
listen() {
    local out=$work/listen.$RANDOM
    /usr/bin/python3 "$here/silentserver.py" "$1" "$2" >"$out" 2>&1 &
    helpers+=($!)
    for _ in $(seq 200); do
        [ -s "$out" ] && break
        sleep 0.05
    done
    LISTENING=$(head -n 1 "$out")
}

# expect NAME TEXT [VAR=VALUE...] [-- ARGUMENT...]: runs the game with only those display variables and the
# arguments, and checks that it ends in time with status 1 and one line on stderr holding TEXT.
expect() {
    local name=$1 text=$2 status lines started elapsed
    shift 2
    local vars=() args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    [ "${1:-}" = -- ] && shift
    args=("$@")
    started=$SECONDS
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u QT_QPA_PLATFORM_PLUGIN_PATH \
        XDG_RUNTIME_DIR="$work/runtime" "${vars[@]}" timeout -s KILL 60 "${game_command[@]}" "${args[@]}" \
        2>"$work/err" >/dev/null 99>&-
    status=$?
    elapsed=$((SECONDS - started))
    lines=$(grep -c . "$work/err")
    if [ "$status" = 137 ]; then
        echo "FAIL: $name: the game still hung after 60 s"
        failed=1
    elif [ "$status" != 1 ] || [ "$lines" != 1 ] || ! grep -qF -- "$text" "$work/err" || [ "$elapsed" -gt "$limit" ]; then
        echo "FAIL: $name: status $status after $elapsed s, $lines lines on stderr, expected 1 line with: $text"
        cat "$work/err"
        failed=1
    else
        echo "ok: $name ($elapsed s): $(cat "$work/err")"
    fi
}
game_command=("$game")

listen x11 240
silent_x=$LISTENING
[ -n "$silent_x" ] || xsession_fail "the silent X listener did not start"
expect "X socket that never answers" "the X11 display \":$silent_x\" took the connection but did not answer within 3 s." \
    DISPLAY=:"$silent_x"
listen tcp 240
silent_tcp=$LISTENING
[ -n "$silent_tcp" ] || xsession_fail "the silent TCP listener did not start"
expect "X over TCP that never answers" \
    "the X11 display \"localhost:$silent_tcp\" took the connection but did not answer within 3 s." \
    DISPLAY=localhost:"$silent_tcp"
listen path "$work/runtime/silent"
expect "Wayland socket that never answers" \
    "the Wayland compositor at \"silent\" took the connection but did not answer within 3 s." WAYLAND_DISPLAY=silent
expect "Wayland asked, its compositor silent" \
    "the platform \"wayland\" was asked for, but the Wayland compositor at \"silent\" took the connection" \
    WAYLAND_DISPLAY=silent QT_QPA_PLATFORM=wayland

xsession_start_xvfb 640 480 || xsession_fail "could not start Xvfb"
live=$XVFB_DISPLAY
helpers+=("$XVFB_PID")
xsession_start_xvfb 640 480 || xsession_fail "could not start a second Xvfb"
stopped=$XVFB_DISPLAY
helpers+=("$XVFB_PID")
kill -STOP "$XVFB_PID"
expect "a stopped X server" "the X11 display \"$stopped\" took the connection but did not answer within 3 s." \
    DISPLAY="$stopped"
expect "a screen the server lacks" "the X11 display \"$live.7\" has no screen 7; it has 1." DISPLAY="$live.7"
# A display number with nothing behind it: no socket, no abstract socket and no listener on its TCP port,
# where libxcb tries last.
taken() {
    local port
    port=$(printf '%04X' $((6000 + $1)))
    [ -e "/tmp/.X11-unix/X$1" ] || grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix ||
        awk -v p=":$port" '$2 ~ p"$" && $4 == "0A" { found = 1 } END { exit !found }' /proc/net/tcp /proc/net/tcp6
}
gone=$((silent_x + 1))
while taken "$gone"; do gone=$((gone + 1)); done
expect "-display names a gone server" "the X11 display \":$gone\" does not answer." DISPLAY="$live" -- -display ":$gone"
expect "--display names a stopped one" "the X11 display \"$stopped\" took the connection" DISPLAY="$live" -- \
    --display "$stopped"
expect "QT_QPA_PLATFORM unknown" "the platform \"garbage\" was asked for, but no platform plugin has that name; Qt here offers" \
    DISPLAY="$live" QT_QPA_PLATFORM=garbage
expect "-platform unknown" "the platform \"garbage\" was asked for, but no platform plugin has that name" \
    DISPLAY="$live" QT_QPA_PLATFORM=xcb -- -platform garbage
expect "vkkhrdisplay" "it shows only Vulkan surfaces" DISPLAY="$live" QT_QPA_PLATFORM=vkkhrdisplay
if compgen -G '/dev/fb[0-9]*' >/dev/null || compgen -G '/dev/dri/card*' >/dev/null; then
    # There they might start, and take the console.
    echo "note: this machine has a framebuffer or DRM device: eglfs, linuxfb and minimalegl are not started"
else
    expect "eglfs without a device" "the platform \"eglfs\" was asked for, but neither a DRM device" \
        DISPLAY="$live" QT_QPA_PLATFORM=eglfs
    expect "linuxfb without a device" "the platform \"linuxfb\" was asked for, but no framebuffer device opens" \
        DISPLAY="$live" QT_QPA_PLATFORM=linuxfb
    expect "minimalegl without a device" "the platform \"minimalegl\" was asked for, but no framebuffer device opens" \
        DISPLAY="$live" QT_QPA_PLATFORM=minimalegl
fi
expect "a device the toolkit refuses" "zarnavia: the desktop could not be opened: Cannot create window: no screens available" \
    DISPLAY="$live" QT_QPA_PLATFORM=linuxfb:fb=/dev/null
expect "WAYLAND_SOCKET closed" "no Wayland compositor answers at \"WAYLAND_SOCKET=99\" (file descriptor 99 is not open)." \
    WAYLAND_SOCKET=99
expect "WAYLAND_SOCKET garbled" "\"WAYLAND_SOCKET=abc\" names no Wayland display: WAYLAND_SOCKET holds no file descriptor number." \
    WAYLAND_SOCKET=abc
exec 98</dev/null
expect "WAYLAND_SOCKET not a socket" "file descriptor 98 is not a socket" WAYLAND_SOCKET=98
exec 98<&-

# A copy of the program whose qt.conf leads to an X11 plugin that needs a library which is not there.
mkdir -p "$work/copy/plugins/platforms"
cp "$game" "$work/copy/"
printf '[Paths]\nPlugins = plugins\n' >"$work/copy/qt.conf"
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
/usr/bin/python3 - "$plugins/platforms/libqxcb.so" "$work/copy/plugins/platforms/libqxcb.so" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
broken = data.replace(b"libQt6XcbQpa.so.6\0", b"libQt6XcbQpZ.so.6\0", 1)
assert broken != data, "libqxcb.so does not name libQt6XcbQpa.so.6"
open(sys.argv[2], "wb").write(broken)
EOF
game_command=("$work/copy/${game##*/}")
expect "a plugin that cannot be loaded" \
    "the X11 display \"$live\" answers, but Qt's X11 platform plugin (xcb) cannot be loaded: Cannot load library" \
    DISPLAY="$live"
expect "a plugin asked for that cannot be loaded" "the platform \"xcb\" was asked for, but its plugin cannot be loaded" \
    DISPLAY="$live" QT_QPA_PLATFORM=xcb

[ "$failed" = 0 ] || exit 1
echo "PASS: stalled and misconfigured displays: one line each, status 1, never a hang or an abort"
