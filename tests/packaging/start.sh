#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program, started as its desktop entry says, opens its window under a real X server with
# the window class the entry claims and with an icon.
set -euo pipefail
stage=$1 app_id=$2
. "$(dirname "$0")/../e2e/xsession.sh"
xsession_private_bus "$@"
xsession_start 1280 1024

desktop=$stage/usr/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || xsession_fail "the desktop entry names no StartupWMClass"
read -r -a argv <<<"$exec_line"
argv[0]=$stage${argv[0]}

xsession_start_game 15 "${argv[@]}" || xsession_fail "the installed program opened no window"
pid=$XSESSION_GAME win=$XSESSION_WINDOW

# Desktops give the window to the entry whose StartupWMClass is its WM_CLASS: its class (the second
# string), and GNOME's shell tries the instance name (the first) too.
class=$(xprop -id "$win" WM_CLASS | sed 's/.*= //')
[[ $class == *", \"$wm_class\"" ]] || xsession_fail "WM_CLASS is $class, the desktop entry claims $wm_class"
# The icon follows the first frame.
for tries in $(seq 200); do
    grep -q 'Icon (' <<<"$(xprop -id "$win" _NET_WM_ICON 2>/dev/null)" && break
    [ "$tries" -lt 200 ] || xsession_fail "the window has no icon"
    sleep 0.05
done

kill "$pid"
wait "$pid" 2>/dev/null || true
echo "the installed program started with WM_CLASS $class"
