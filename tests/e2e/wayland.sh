#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on weston's headless backend: with only a Wayland display it runs natively and draws its window,
# at the output's scale too; with an X display as well it takes X11 unless the user asks for Wayland; a
# compositor that is not there and a missing Wayland or X11 plugin each give one plain line and status 1.
set -euo pipefail
game=$(realpath "$1")
here=$(dirname "$0")
. "$here/westonsession.sh"

# Native Wayland: the window is made with its caption and application id, then drawn and committed.
weston_start_headless --width=1280 --height=1024
headless=$WESTON_SOCKET
weston_start_game "$game"
weston_wait_log 'xdg_toplevel@[0-9]+\.set_title\("Зарнавия"\)' || weston_fail "no window with the caption on Wayland"
weston_wait_log 'set_app_id\("io\.github\.zarnavia\.Zarnavia"\)' || weston_fail "the window has no application id"
weston_wait_log 'wl_surface@[0-9]+\.attach' || weston_fail "the window was never drawn"
weston_wait_log 'wl_surface@[0-9]+\.commit' || weston_fail "the drawing was never committed"
# Qt's own decoration adds 3 pixels at the sides and the bottom and 30 on top.
weston_wait_log 'set_window_geometry\(0, 0, 782, 545\)' || weston_fail "the window is not the board's size"
weston_count_log 'wl_display@1\.error' | grep -qx 0 || weston_fail "a protocol error: $(grep -m1 'error' "$WESTON_LOG")"
kill -0 "$XSESSION_GAME" || weston_fail "the game ended by itself"
kill "$XSESSION_GAME"
xsession_wait_exit "$XSESSION_GAME" 10 || weston_fail "the game did not end when told to"

# At the output's scale 2 the window is drawn on a buffer of twice as many pixels each way.
weston_start_headless --width=1920 --height=1400 --scale=2
weston_start_game "$game"
weston_wait_log 'wl_surface@[0-9]+\.set_buffer_scale\(2\)' || weston_fail "the window is not drawn at scale 2"
weston_wait_log 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, 1564, 1090,' ||
    weston_fail "no buffer of 1564 x 1090 device pixels at scale 2: $(weston_log | grep -m1 'create_buffer')"
kill "$XSESSION_GAME"
xsession_wait_exit "$XSESSION_GAME" 10 || weston_fail "the game did not end when told to"
WESTON_SOCKET=$headless

# A copy of the game whose qt.conf points its plugins at an empty folder finds no platform plugin at all.
mkdir -p "$WESTON_DIR/bare/plugins"
cp "$game" "$WESTON_DIR/bare/zarnavia"
printf '[Paths]\nPlugins = %s\n' "$WESTON_DIR/bare/plugins" >"$WESTON_DIR/bare/qt.conf"

# With an X display as well, the game takes X11 and never talks to the compositor; a user who asks for
# Wayland gets it.
(
    . "$here/xsession.sh"
    xsession_start 1280 1024
    export WAYLAND_DISPLAY=$WESTON_SOCKET
    log=$WESTON_DIR/x11.log
    WAYLAND_DEBUG=client xsession_start_game 15 env -u QT_QPA_PLATFORM "$game" 2>"$log" ||
        xsession_fail "with DISPLAY and WAYLAND_DISPLAY both set, no window came on X11"
    grep -q 'wl_display' "$log" && xsession_fail "with an X display there, the game still spoke Wayland"
    kill "$XSESSION_GAME"
    xsession_wait_exit "$XSESSION_GAME" 10 || xsession_fail "the game did not end when told to"
    log=$WESTON_DIR/asked.log
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$game" 2>"$log" &
    XSESSION_GAME=$!
    for _ in $(seq 300); do
        grep -q 'set_title("Зарнавия")' "$log" && break
        sleep 0.05
    done
    grep -q 'set_title("Зарнавия")' "$log" || xsession_fail "QT_QPA_PLATFORM=wayland did not give native Wayland"
    status=0
    err=$WESTON_DIR/bare.err
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$WESTON_DIR/bare/zarnavia" 2>"$err" || status=$?
    # shellcheck disable=SC2015 # both hold, or it fails
    [ "$status" = 1 ] && [ "$(grep -c . "$err")" = 1 ] && grep -qF 'Could not find the Qt platform plugin "xcb"' "$err" ||
        xsession_fail "X11 without its plugin: status $status, $(cat "$err")"
)

# one_line NAME TEXT COMMAND...: the command fails with status 1 and one line holding TEXT.
one_line() {
    local name=$1 text=$2 status=0 err=$WESTON_DIR/err
    shift 2
    timeout 30 env -u DISPLAY -u QT_QPA_PLATFORM "$@" 2>"$err" >/dev/null || status=$?
    # shellcheck disable=SC2015 # both hold, or it fails
    [ "$status" = 1 ] && [ "$(grep -c . "$err")" = 1 ] && grep -qF -- "$text" "$err" ||
        weston_fail "$name: status $status, expected one line with: $text; got: $(cat "$err")"
}

# A socket name with no compositor behind it, beside a compositor that runs.
one_line "no compositor" 'Failed to create wl_display (No such file or directory)' \
    WAYLAND_DISPLAY=weston-e2e-none "$game"

# A Wayland session without Qt's Wayland plugin and without XWayland.
one_line "no Wayland plugin" "Could not find the Qt platform plugin \"wayland\" in \"\"; Qt's Wayland platform plugin is in the package qt6-wayland" \
    WAYLAND_DISPLAY="$WESTON_SOCKET" "$WESTON_DIR/bare/zarnavia"
echo "PASS: native Wayland draws at scale 1 and 2, X11 preferred unless Wayland is asked for, plain lines without a desktop"
