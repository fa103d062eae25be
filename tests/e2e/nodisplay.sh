#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where no desktop answers, the game says what is missing in one plain line and exits with status 1,
# instead of aborting in the toolkit: no display at all, an X display that is set but gone or garbled, a
# Wayland display with no compositor behind it, and an asked-for platform whose display is not set.
set -uo pipefail
game=$1
err=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -rf "$err" "$runtime"' EXIT
chmod 700 "$runtime"
failed=0

# expect NAME TEXT VAR=VALUE...: runs the game with only those display variables and checks its message.
expect() {
    local name=$1 text=$2 status lines
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$@" \
        timeout 30 "$game" 2>"$err" >/dev/null
    status=$?
    lines=$(grep -c . "$err")
    if [ "$status" != 1 ] || [ "$lines" != 1 ] || ! grep -qF "$text" "$err"; then
        echo "FAIL: $name: status $status, $lines lines on stderr, expected 1 line with: $text"
        cat "$err"
        failed=1
    fi
}

[ -e /tmp/.X11-unix/X399 ] && { echo "FAIL: an X server runs on :399 here, so it cannot stand for a gone one"; exit 1; }
expect "no display" "neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set"
expect "X display gone" 'the X11 display ":399" does not answer.' DISPLAY=:399
expect "X display garbled" 'the X11 display "garbage" is not a display name of the form [host]:number[.screen].' DISPLAY=garbage
expect "no compositor" 'no Wayland compositor answers at "nowhere".' WAYLAND_DISPLAY=nowhere
expect "no compositor at a path" "no Wayland compositor answers at \"$runtime/none\"." WAYLAND_DISPLAY="$runtime/none"
expect "both gone" 'the X11 display ":399" does not answer; no Wayland compositor answers at "nowhere".' \
    DISPLAY=:399 WAYLAND_DISPLAY=nowhere
expect "xcb asked without DISPLAY" 'the platform "xcb" was asked for, but DISPLAY is not set.' QT_QPA_PLATFORM=xcb
[ "$failed" = 0 ] || exit 1
echo "PASS: no desktop, a gone or garbled X display, no compositor: one line each, status 1"
