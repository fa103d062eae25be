#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable game under Wine at a display scale of PERCENT (a fresh prefix with that many dots per inch):
# the program is per-monitor DPI aware, so Windows does not stretch it, and Qt draws the board at the scale
# in the Times New Roman face, each square's number inside its square, its client area 776 x 512 times the
# scale in device pixels, the outer corner by the formula; "X" ends it.
# Usage: dpi.sh BUILD GAME-FOLDER PERCENT
set -euo pipefail
build=$1 folder=$2 percent=$3
. "$(dirname "$0")/winesession.sh"
[ -f "$folder/zarnavia.exe" ] || winesession_fail "$folder/zarnavia.exe is missing: ./tools/windows makes it"
tmp=$(mktemp -d)
WINESESSION_TMP=$tmp
# A screen as large as those that run at 200 %, so that the window fits at every scale tested.
export WINESESSION_SCREEN=2560x1600
winesession_start "$build" "$tmp/prefix"
dpi=$((96 * percent / 100))
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
wineserver -w

winesession_probe run "$(winesession_win "$tmp/start.txt")" "$(winesession_win "$folder/zarnavia.exe")" &
probe=$!
for _ in $(seq 600); do [ -s "$tmp/start.txt" ] && break; sleep 0.1; done
[ -s "$tmp/start.txt" ] || winesession_fail "the game's window did not appear at $percent %"
declare -A facts
while IFS='=' read -r key value; do facts[$key]=$value; done <"$tmp/start.txt"
read -r sx sy sw sh <<<"${facts[screen]}"
read -r ox oy ow oh <<<"${facts[w0.outer]}"
read -r cx cy cw ch <<<"${facts[w0.client]}"
[ "${facts[w0.dpi]}" = "$dpi" ] || winesession_fail "the window runs at ${facts[w0.dpi]} dpi, not $dpi: Windows scales it"
expected=$(awk -v p="$percent" 'BEGIN { printf "%d %d", int(776 * p / 100 + 0.5), int(512 * p / 100 + 0.5) }')
[ "$cw $ch" = "$expected" ] || winesession_fail "the client area is $cw x $ch device pixels at $percent %, not $expected"
read -r fx fy < <(winesession_start_offset "$sw" "$sh" "$ow" "$oh")
[ "$ox $oy" = "$((sx + fx)) $((sy + fy))" ] ||
    winesession_fail "the outer corner is at ($ox, $oy) for $ow x $oh, not at ($fx, $fy), at $percent %"
# Bare board between the telephone and square 62, and the "X" button, at the scale.
bx=$((cx + 440 * percent / 100)) by=$((cy + 218 * percent / 100))
drawn() {
    import -window root "$tmp/screen.png"
    [ "$(convert "$tmp/screen.png" -crop "1x1+$bx+$by" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')" = "194 182 173" ]
}
for _ in $(seq 100); do drawn && break; sleep 0.1; done
drawn || winesession_fail "the board is not drawn at $percent %"
winesession_times_drawn "${facts[pid]}"
winesession_squares_fit "$tmp/screen.png" "$cx" "$cy" "$percent"
cp "$tmp/screen.png" "${WINE_SHOT:-/dev/null}" 2>/dev/null || true
xdotool mousemove $((cx + 760 * percent / 100)) $((cy + 500 * percent / 100)) click 1
status=0
wait "$probe" || status=$?
[ "$status" = 0 ] || winesession_fail "\"X\" ended the game with status $status at $percent %"
echo "PASS: at $percent % ($dpi dpi) the window is not stretched, its client area is $cw x $ch, placed by the formula"
