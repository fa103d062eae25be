#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a screen reader sees it: on a private session bus with its own accessibility bus, the program
# runs with Qt's accessibility switched on, and accessibility.py reads and drives it through the bus. The
# game must end with status 0 when "X" is pressed there.
# Usage: accessibility.sh GAME TABLES, where TABLES prints the expected names and card texts.
set -euo pipefail
game=$1 tables=$2
here=$(dirname "$0")

missing() { echo "FAIL: $*" >&2; exit 1; }
if [ -z "${ZARNAVIA_A11Y_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || missing "dbus-run-session is missing (Debian package dbus-bin)"
    [ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
        missing "the accessibility bus is missing (Debian package at-spi2-core)"
    /usr/bin/python3 -I -c 'import pyatspi' 2>/dev/null ||
        missing "pyatspi is missing from /usr/bin/python3 (Debian package python3-pyatspi)"
    # The accessibility bus keeps its socket in the runtime folder: a private one per run.
    runtime=$(mktemp -d)
    status=0
    XDG_RUNTIME_DIR=$runtime ZARNAVIA_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi

. "$here/xsession.sh"
xsession_start 1280 1024
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

xsession_start_game 30 "$game" || xsession_fail "the window did not appear"
pid=$XSESSION_GAME
reader=0
/usr/bin/python3 -I -u "$here/accessibility.py" "$tables" "$pid" || reader=$?
# Any status but 0 and 1 means the reader stopped before it pressed X; xsession_stop ends the game.
case $reader in
0 | 1) ;;
*) xsession_fail "the accessibility bus could not be read or driven (status $reader, see above)" ;;
esac
xsession_wait_exit "$pid" 15 || xsession_fail "the game still runs after the bus pressed X"
[ "$XSESSION_STATUS" = 0 ] || xsession_fail "exit status $XSESSION_STATUS after X"
[ "$reader" = 0 ] || xsession_fail "the accessibility tree is not as expected (see above)"
echo "PASS: the window, flags, buttons and cards read and pressed through the accessibility bus; X ends with 0"
