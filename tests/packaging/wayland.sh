#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program on a Wayland compositor (weston, headless) gives its application id as the
# window's app_id, so that Wayland shells match the window to its menu entry.
set -euo pipefail
stage=$1 app_id=$2
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/../e2e/waylandtrace.sh"
. "$(dirname "$0")/../e2e/xsession.sh"
xsession_private_bus "$@"

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid='' game_pid=''
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY
socket=zarnavia-wayland
weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 400); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$runtime/weston.log")"
    sleep 0.05
done
[ -S "$runtime/$socket" ] || fail "weston made no socket $socket"

exec_line=$(sed -n 's/^Exec=//p' "$stage/usr/share/applications/$app_id.desktop")
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$stage${exec_line%% *}" 2>"$runtime/game.log" &
game_pid=$!
for _ in $(seq 600); do
    wayland_trace "$runtime/game.log" | grep -c 'xdg_toplevel@[0-9]*\.set_app_id(' >/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended before it made its window: $(tail -5 "$runtime/game.log")"
    sleep 0.05
done
line=$(wayland_trace "$runtime/game.log" | grep 'xdg_toplevel@[0-9]*\.set_app_id(' | head -n 1)
[ -n "$line" ] || fail "the program gave no app_id"
[[ $line == *"set_app_id(\"$app_id\")"* ]] || fail "the app_id is not $app_id: $line"
echo "app_id: $app_id"
