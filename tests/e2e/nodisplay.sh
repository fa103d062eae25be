#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Started with no graphical display, the game says so in one plain line and exits with status 1,
# instead of aborting in the toolkit.
set -uo pipefail
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$game" 2>"$err" >/dev/null
status=$?
[ "$status" = 1 ] || { echo "FAIL: exit status $status"; cat "$err"; exit 1; }
lines=$(grep -c . "$err")
[ "$lines" = 1 ] || { echo "FAIL: $lines lines on stderr"; cat "$err"; exit 1; }
grep -q 'graphical desktop' "$err" || { echo "FAIL: unexpected message"; cat "$err"; exit 1; }
echo "PASS: no display, one line, status 1"
