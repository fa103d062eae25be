#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable game under Wine on a private X server, Wine drawing the frame as Windows does: the window
# (caption, client 776 x 512, outer corner by the formula, no task-bar button with a normal caption, the
# program's X window found by WM_CLASS and process id); the board drawn in the Times New Roman face, each
# square's number inside its square; one flag dropped by the drop rule; Return on "7" opens card 7 with its
# text, Return closes it, and Space opens it again at once; "X" ends the game with status 0; and in a second
# start, so does the frame's close box.
# Usage: game.sh BUILD GAME-FOLDER
set -euo pipefail
build=$1 folder=$2
. "$(dirname "$0")/winesession.sh"
[ -f "$folder/zarnavia.exe" ] || winesession_fail "$folder/zarnavia.exe is missing: ./tools/windows makes it"
winesession_start "$build"
tmp=$(mktemp -d)
WINESESSION_TMP=$tmp

declare -A facts
# read_facts FILE: the probe's key=value lines into `facts`.
read_facts() {
    facts=()
    local key value
    while IFS='=' read -r key value; do facts[$key]=$value; done <"$1"
}

# wait_file FILE SECONDS
wait_file() {
    for _ in $(seq $(($2 * 10))); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# windows_now: the game's visible windows into `facts`.
windows_now() {
    rm -f "$tmp/windows.txt"
    winesession_probe windows "$game_pid" "$(winesession_win "$tmp/windows.txt")"
    read_facts "$tmp/windows.txt"
}

# wait_count N: until the game shows N windows.
wait_count() {
    for _ in $(seq 100); do
        windows_now
        [ "${facts[count]}" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# colour X Y: "r g b" of the screen at X, Y.
colour() {
    import -window root "$tmp/screen.png"
    convert "$tmp/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

start_game() {
    rm -f "$tmp/start.txt"
    winesession_probe run "$(winesession_win "$tmp/start.txt")" "$(winesession_win "$folder/zarnavia.exe")" &
    probe=$!
    wait_file "$tmp/start.txt" 60 || winesession_fail "the game's window did not appear within 60 s"
    read_facts "$tmp/start.txt"
    game_pid=${facts[pid]}
    [ "${facts[count]}" = 1 ] || winesession_fail "the game shows ${facts[count]} windows at the start, not 1"
}

# wait_status EXPECTED WHAT
wait_status() {
    local status=0
    for _ in $(seq 100); do
        kill -0 "$probe" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$probe" 2>/dev/null && winesession_fail "$2 did not end the game"
    wait "$probe" || status=$?
    [ "$status" = "$1" ] || winesession_fail "$2 ended the game with status $status, not $1"
}

start_game
read -r sx sy sw sh <<<"${facts[screen]}"
read -r ox oy ow oh <<<"${facts[w0.outer]}"
read -r cx cy cw ch <<<"${facts[w0.client]}"
[ "${facts[w0.title]}" = "Зарнавия" ] || winesession_fail "the caption is \"${facts[w0.title]}\""
[ "$cw $ch" = "776 512" ] || winesession_fail "the client area is $cw x $ch, not 776 x 512"
read -r fx fy < <(winesession_start_offset "$sw" "$sh" "$ow" "$oh")
[ "$ox $oy" = "$((sx + fx)) $((sy + fy))" ] ||
    winesession_fail "the outer corner is at ($ox, $oy) for an outer size of $ow x $oh, not at ($fx, $fy)"
# Windows gives a task-bar button to a visible window with no owner, or with WS_EX_APPWINDOW (0x40000);
# a tool window (WS_EX_TOOLWINDOW, 0x80) has none but a thin caption.
exstyle=${facts[w0.exstyle]}
# shellcheck disable=SC2015 # both hold, or it fails
[ "${facts[w0.owner]}" != 0 ] && [ "${facts[w0.owner_visible]}" = 0 ] ||
    winesession_fail "the window has no hidden owner (owner ${facts[w0.owner]}), so it has a task-bar button"
((exstyle & 0x40000)) && winesession_fail "the window asks for a task-bar button (WS_EX_APPWINDOW)"
((exstyle & 0x80)) && winesession_fail "the window is a tool window, with a thin caption"
[ $((cy - oy - (cx - ox))) = "${facts[w0.caption_height]}" ] ||
    winesession_fail "the caption is $((cy - oy - (cx - ox))) px high, not the normal ${facts[w0.caption_height]}"

# The same window on the X server: the one X window of the game's process with its class and caption, as
# large as the Windows frame, since Wine draws the frame itself.
xwin=
for w in $(xdotool search --classname '^zarnavia\.exe$' 2>/dev/null); do
    pid=$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')
    # shellcheck disable=SC2015 # both hold, or it fails
    [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'zarnavia\.exe' || continue
    xprop -id "$w" _NET_WM_NAME | grep -q '"Зарнавия"' || continue
    [ -z "$xwin" ] || winesession_fail "two X windows of the game carry its caption: $xwin and $w"
    xwin=$w
done
[ -n "$xwin" ] || winesession_fail "no X window with WM_CLASS zarnavia.exe, the game's process id and its caption"
geometry=$(xwininfo -id "$xwin" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}')
[ "$geometry" = "$ox $oy $ow $oh" ] || winesession_fail "the X window is at $geometry, the Windows frame at $ox $oy $ow $oh"

# The board is drawn: bare board between the telephone and square 62.
board="194 182 173"
for _ in $(seq 100); do
    [ "$(colour $((cx + 440)) $((cy + 218)))" = "$board" ] && break
    sleep 0.1
done
[ "$(colour $((cx + 440)) $((cy + 218)))" = "$board" ] || winesession_fail "the board is not drawn"
winesession_times_drawn "$game_pid"
winesession_squares_fit "$tmp/screen.png" "$cx" "$cy" 100
cp "$tmp/screen.png" "${WINE_SHOT:-/dev/null}" 2>/dev/null || true

# Return on "7", which has the keyboard from the start: card 7, its text from the table.
xdotool key Return
wait_count 2 || winesession_fail "Return on \"7\" opened no card"
[ "${facts[w1.title]}" = 7 ] || winesession_fail "Return opened \"${facts[w1.title]}\", not card 7"
[ "${facts[w1.owner]}" = "${facts[w0.hwnd]}" ] || winesession_fail "card 7 is not owned by the board"
winesession_probe card "$(winesession_win "$tmp/card.txt")" Command1
expected=$(sed -n 's/^text=//p' "$tmp/card.txt")
# A message box copies its title, text and buttons on Ctrl+C.
xdotool key ctrl+c
for _ in $(seq 50); do
    rm -f "$tmp/clip.txt"
    winesession_probe clipboard "$(winesession_win "$tmp/clip.txt")"
    grep -qF -- "$expected" "$tmp/clip.txt" && break
    sleep 0.1
done
grep -qF -- "$expected" "$tmp/clip.txt" || winesession_fail "card 7 does not show its text; it copied: $(cat "$tmp/clip.txt")"
xdotool key Return
wait_count 1 || winesession_fail "Return did not close card 7"
# At once the board has the keyboard again, on "7".
xdotool key space
wait_count 2 || winesession_fail "after card 7 closed, Space on \"7\" opened no card"
[ "${facts[w1.title]}" = 7 ] || winesession_fail "Space opened \"${facts[w1.title]}\", not card 7"
xdotool key Return
wait_count 1 || winesession_fail "Return did not close card 7 the second time"

# The top flag, dragged by its fly onto bare board: the flag is 33 x 41 pixels, and dropped at (px, py) its
# top left corner goes to (px - 16.5, py - 10.25).
gx=$((cx + 148)) gy=$((cy + 449)) px=$((cx + 440)) py=$((cy + 218))
read -r fx fy < <(awk -v x="$px" -v y="$py" 'BEGIN { printf "%d %d\n", x - 16.5, y - 10.25 }')
xdotool mousemove "$gx" "$gy" mousedown 1 mousemove $((gx + 40)) $((gy - 20)) mousemove $((px - 30)) $((py + 10)) \
    mousemove "$px" "$py"
# Until the copy that shows where it will land is there: the cloth's red middle at half opacity over the board.
for _ in $(seq 100); do
    colour $((fx + 18)) $((fy + 14)) | awk '$1 > 190 && $2 < 140 && $3 < 135 { red = 1 } END { exit !red }' && break
    xdotool mousemove $((px + 1)) "$py" mousemove "$px" "$py"
    sleep 0.1
done
xdotool mouseup 1
flag_is_there() {
    local x y seen=
    for point in "6 14" "18 14" "29 14" "-4 14" "37 14" "18 -4" "18 45"; do
        read -r x y <<<"$point"
        seen+="$(colour $((fx + x)) $((fy + y)))|"
    done
    awk -v RS='|' 'function yellow() { return $1 > 200 && $2 > 150 && $3 < 90 }
        function red() { return $1 > 200 && $2 < 90 && $3 < 90 }
        function board() { return $1 == 194 && $2 == 182 && $3 == 173 }
        NF == 0 { next }
        { n++ } n == 1 && !yellow() || n == 2 && !red() || n == 3 && !yellow() || n >= 4 && !board() { bad = 1 }
        END { exit bad || n != 7 }' <<<"$seen"
}
for _ in $(seq 50); do
    flag_is_there && break
    sleep 0.1
done
flag_is_there || winesession_fail "the flag dropped at ($px, $py) is not at ($fx, $fy)"

# "X" at 744..777 across and 488..513 down ends the game with status 0.
xdotool mousemove $((cx + 760)) $((cy + 500)) click 1
wait_status 0 '"X"'

# The frame's close box, at the right end of the caption that Wine draws.
start_game
read -r ox oy ow oh <<<"${facts[w0.outer]}"
read -r cx cy cw ch <<<"${facts[w0.client]}"
frame=$((cx - ox))
caption=${facts[w0.caption_height]}
xdotool mousemove $((ox + ow - frame - caption / 2)) $((oy + frame + caption / 2)) click 1
wait_status 0 "the close box"
echo "PASS: the window, its place and its caption; no task-bar button; the drop; card 7 by Return and Space; X and the close box end with 0"
