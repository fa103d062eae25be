#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Unkind displays, one table: where no display is set, where the display is gone, garbled, silent or stopped
# (before the set-up or after it), where the platform asked for has no plugin or no
# device, where the plugin cannot be loaded and where WAYLAND_SOCKET leads nowhere, each start ends within
# 20 s with one line naming the reason, status 1, instead of hanging or aborting in the toolkit. The rows
# run side by side, each checked once all have ended.
# Usage: unkinddisplays.sh GAME QTPLUGINPATH (the helper that names the plugin folder of the game's Qt)
set -uo pipefail
game=$1 pluginpath=$2
here=$(dirname "$0")
. "$here/xsession.sh"
xsession_private_bus "$@"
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
# The start's deadline is 15 s: a display that stays silent ends the start within 20.
limit_ms=20000

names=() texts=() rows=()
# row NAME TEXT [VAR=VALUE...] [-- ARGUMENT...]: starts the game in the background with only those display
# variables and the arguments; it must end in time with status 1 and one line on stderr holding TEXT.
row() {
    local name=$1 text=$2 n=${#names[@]} vars=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    [ "${1:-}" = -- ] && shift
    names+=("$name")
    texts+=("$text")
    (
        started=$(date +%s%N)
        env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u QT_QPA_PLATFORM_PLUGIN_PATH \
            XDG_RUNTIME_DIR="$work/runtime" "${vars[@]}" timeout -s KILL 60 "${game_command[@]}" "$@" \
            2>"$work/err.$n" >/dev/null 99>&-
        echo "$? $((($(date +%s%N) - started) / 1000000))" >"$work/result.$n"
    ) &
    rows+=($!)
}
game_command=("$game")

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
# proxy MODE [SECONDS]: starts xproxy.py in front of the live display and sets LISTENING to its number.
proxy() {
    local out=$work/proxy.$RANDOM
    /usr/bin/python3 "$here/xproxy.py" 250 "${live#:}" "$@" >"$out" 2>&1 &
    helpers+=($!)
    for _ in $(seq 200); do
        [ -s "$out" ] && break
        sleep 0.05
    done
    LISTENING=$(head -n 1 "$out")
}
# A display number with nothing behind it: no socket, no abstract socket and no listener on its TCP port,
# where libxcb tries last.
taken() {
    local port
    port=$(printf '%04X' $((6000 + $1)))
    [ -e "/tmp/.X11-unix/X$1" ] || grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix ||
        awk -v p=":$port" '$2 ~ p"$" && $4 == "0A" { found = 1 } END { exit !found }' /proc/net/tcp /proc/net/tcp6
}

listen x11 240
silent_x=$LISTENING
[ -n "$silent_x" ] || xsession_fail "the silent X listener did not start"
listen tcp 240
silent_tcp=$LISTENING
[ -n "$silent_tcp" ] || xsession_fail "the silent TCP listener did not start"
listen path "$work/runtime/silent"
xsession_start_xvfb 640 480 || xsession_fail "could not start Xvfb"
live=$XVFB_DISPLAY
helpers+=("$XVFB_PID")
xsession_start_xvfb 640 480 || xsession_fail "could not start a second Xvfb"
stopped=$XVFB_DISPLAY
helpers+=("$XVFB_PID")
kill -STOP "$XVFB_PID"
proxy mute
muted=$LISTENING
[ -n "$muted" ] || xsession_fail "the proxy did not start"
gone=$((silent_x + 1))
while taken "$gone"; do gone=$((gone + 1)); done
silent=" did not answer within 15 s"
opened="zarnavia: the desktop could not be opened: "
nothing="no display is set: start the game from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)"

row "nothing set" "${opened}could not connect to display; Failed to create wl_display (No such file or directory); $nothing"
row "X11 asked for, DISPLAY not set" "${opened}could not connect to display; $nothing" QT_QPA_PLATFORM=xcb
row "a display that is gone" "${opened}could not connect to display :$gone;" DISPLAY=:"$gone"
row "a garbled display name" "${opened}could not connect to display garbage;" DISPLAY=garbage
row "no compositor at WAYLAND_DISPLAY" "${opened}could not connect to display; Failed to create wl_display" \
    WAYLAND_DISPLAY=nowhere
row "a silent X socket" "${opened}the X11 display \":$silent_x\"$silent" DISPLAY=:"$silent_x"
row "a silent X TCP port" "${opened}the X11 display \"localhost:$silent_tcp\"$silent" DISPLAY=localhost:"$silent_tcp"
row "a stopped Xvfb" "${opened}the X11 display \"$stopped\"$silent" DISPLAY="$stopped"
row "a server silent after the set-up" "${opened}the X11 display \":$muted\"$silent" DISPLAY=:"$muted"
row "a silent Wayland socket" "${opened}the Wayland display \"silent\"$silent" WAYLAND_DISPLAY=silent
row "Wayland asked for, its compositor silent" "${opened}the Wayland display \"silent\"$silent" \
    WAYLAND_DISPLAY=silent QT_QPA_PLATFORM=wayland
row "a screen the server lacks" "${opened}could not connect to display $live.7;" DISPLAY="$live.7"
row "-display names a gone server" "${opened}could not connect to display :$gone;" DISPLAY="$live" -- -display ":$gone"
row "--display names a stopped one" "${opened}the X11 display \"$stopped\"$silent" DISPLAY="$live" -- \
    --display "$stopped"
row "QT_QPA_PLATFORM unknown" "${opened}Could not find the Qt platform plugin \"garbage\" in \"\"; Available platform plugins are:" \
    DISPLAY="$live" QT_QPA_PLATFORM=garbage
row "-platform unknown, over QT_QPA_PLATFORM" "${opened}Could not find the Qt platform plugin \"garbage\"" \
    DISPLAY="$live" QT_QPA_PLATFORM=xcb -- -platform garbage
if compgen -G '/dev/fb[0-9]*' >/dev/null || compgen -G '/dev/dri/card*' >/dev/null; then
    # There they might start, and take the console.
    echo "note: this machine has a framebuffer or DRM device: eglfs and linuxfb are started on /dev/null only"
else
    row "eglfs without a device" "${opened}Could not find DRM device!" DISPLAY="$live" QT_QPA_PLATFORM=eglfs
    row "linuxfb without a device" "${opened}Unable to figure out framebuffer device." DISPLAY="$live" QT_QPA_PLATFORM=linuxfb
fi
row "a device the toolkit refuses" "Cannot create window: no screens available" DISPLAY="$live" \
    QT_QPA_PLATFORM=linuxfb:fb=/dev/null
row "WAYLAND_SOCKET closed" "${opened}could not connect to display; Failed to create wl_display (Bad file descriptor)" \
    WAYLAND_SOCKET=99
row "WAYLAND_SOCKET garbled" "${opened}could not connect to display; Failed to create wl_display" WAYLAND_SOCKET=abc
# Not here: a WAYLAND_SOCKET that is open but no socket, and a compositor that hangs up at once. Qt 6.4's
# Wayland plugin ends the program itself there, with its last words or, as often, a crash.

# A stopped weston: the toolkit connects, as the socket still takes connections, and waits in its first round
# trip. (One stopped a moment later can have answered the whole start: the game then waits in its event loop,
# as any program would.)
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" weston --backend=headless-backend.so --use-pixman \
    --no-config --socket=stopped-weston \
    >"$work/weston.log" 2>&1 &
weston=$!
helpers+=("$weston")
for _ in $(seq 400); do
    [ -S "$work/runtime/stopped-weston" ] && break
    sleep 0.05
done
[ -S "$work/runtime/stopped-weston" ] || xsession_fail "weston did not start: $(tail -n 5 "$work/weston.log")"
kill -STOP "$weston"
row "a stopped weston" "${opened}the Wayland display \"stopped-weston\"$silent" WAYLAND_DISPLAY=stopped-weston

# A copy of the program whose qt.conf leads to an X11 plugin that needs a library which is not there: the
# plugin of the Qt that the game links, as that Qt names its folder.
plugins=$("$pluginpath")
[ -f "$plugins/platforms/libqxcb.so" ] || xsession_fail "no X11 platform plugin in $plugins/platforms"
mkdir -p "$work/copy/plugins/platforms"
cp "$game" "$work/copy/"
printf '[Paths]\nPlugins = plugins\n' >"$work/copy/qt.conf"
/usr/bin/python3 - "$plugins/platforms/libqxcb.so" "$work/copy/plugins/platforms/libqxcb.so" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
broken = data.replace(b"libQt6XcbQpa.so.6\0", b"libQt6XcbQpZ.so.6\0", 1)
assert broken != data, "libqxcb.so does not name libQt6XcbQpa.so.6"
open(sys.argv[2], "wb").write(broken)
EOF
game_command=("$work/copy/${game##*/}")
row "a plugin that cannot be loaded" \
    "${opened}Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.; Could not find the Qt platform plugin \"wayland\"" \
    DISPLAY="$live"
row "a plugin asked for that cannot be loaded" \
    "${opened}Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found." DISPLAY="$live" QT_QPA_PLATFORM=xcb

failed=0
for n in "${!names[@]}"; do
    wait "${rows[$n]}"
    read -r status ms <"$work/result.$n"
    lines=$(grep -c . "$work/err.$n")
    if [ "$status" = 137 ]; then
        echo "FAIL: ${names[$n]}: the game still hung after 60 s"
        failed=1
    elif [ "$status" != 1 ] || [ "$lines" != 1 ] || ! grep -qF -- "${texts[$n]}" "$work/err.$n" || [ "$ms" -gt "$limit_ms" ]; then
        echo "FAIL: ${names[$n]}: status $status after $ms ms, $lines lines on stderr, expected 1 line with: ${texts[$n]}"
        cat "$work/err.$n"
        failed=1
    else
        echo "ok: ${names[$n]} ($ms ms): $(cat "$work/err.$n")"
    fi
done
[ "$failed" = 0 ] || exit 1
echo "PASS: unkind displays: one line each, status 1, within 20 s, never a hang or an abort"
