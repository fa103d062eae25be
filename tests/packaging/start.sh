#!/usr/bin/env bash
# The installed program, started as its desktop entry says, opens its window under a real X server with
# the window class the entry claims and with an icon.
set -euo pipefail
stage=$1 desktop_id=$2
. "$(dirname "$0")/../e2e/xsession.sh"
xsession_start 1280 1024

desktop=$stage/usr/share/applications/$desktop_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
wm_class=${wm_class:-$desktop_id}
read -r -a argv <<<"$exec_line"
argv[0]=$stage/usr/bin/${argv[0]}

xsession_start_game 15 "${argv[@]}" || xsession_fail "the installed program opened no window"
pid=$XSESSION_GAME win=$XSESSION_WINDOW

# Desktops give the window to the entry whose StartupWMClass, or else whose name, is its WM_CLASS.
class=$(xprop -id "$win" WM_CLASS | sed 's/.*= //')
grep -q "\"$wm_class\"" <<<"$class" || xsession_fail "WM_CLASS is $class, the desktop entry claims $wm_class"
grep -q 'Icon (' <<<"$(xprop -id "$win" _NET_WM_ICON)" || xsession_fail "the window has no icon"

kill "$pid"
wait "$pid" 2>/dev/null || true
echo "the installed program started with WM_CLASS $class"
