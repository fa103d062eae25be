#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer in a fresh Wine prefix, as a school's administrator runs it. CASE is one of:
#   first    /S installs for all users into Program Files, with the Start-menu entry and the Apps & features
#            entry; the installed game starts and draws the board; /S uninstalls, and the prefix's files and
#            registry are then as they were before the install
#   upgrade  a later /S install goes into the folder of the first, with no /D: one copy, one entry; one with
#            /D into another folder moves it there whole; the uninstall leaves the prefix as it was
#   folders  /D into folders the install makes, Cyrillic and with spaces, beside one that was there: the
#            uninstall removes the ones it made and keeps the other
#   open     with the installed game open, /S installs and uninstalls end with status 2 and change nothing
#            (also from the uninstaller's own copy, which reports no status); interactively the player is
#            asked to close the game: Cancel ends with 1 and changes nothing, Retry once it is closed goes on
# Usage: installer.sh BUILD SETUP CASE
set -euo pipefail
build=$1 setup=$2 case=$3
. "$(dirname "$0")/winesession.sh"
[ -f "$setup" ] || winesession_fail "$setup is missing: ./tools/windows makes it"
tmp=$(mktemp -d)
WINESESSION_TMP=$tmp
winesession_start "$build" "$tmp/prefix"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarnavia'
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Зарнавия.lnk"

# The prefix as files with their sizes, and its registry without the times Wine stamps on keys it writes and
# on its display adapter (DriverDateData, written again at every start of a Wine session).
snapshot() {
    wineserver -w
    (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o ! -name '*.reg' -printf '%y %p %s\n' | sort) >"$1.files"
    cat "$WINEPREFIX"/*.reg | sed -E -e '/^#time=/d' -e '/^"DriverDateData"=/d' -e 's/^(\[.*\]) [0-9]+$/\1/' >"$1.reg"
}

# same_as BEFORE WHAT: the prefix is as the snapshot BEFORE says.
same_as() {
    snapshot "$tmp/after"
    if ! diff -u "$1.files" "$tmp/after.files" >"$tmp/files.diff" || ! diff -u "$1.reg" "$tmp/after.reg" >"$tmp/reg.diff"; then
        head -n 40 "$tmp/files.diff" >&2 || true
        head -n 40 "$tmp/reg.diff" >&2 || true
        winesession_fail "$2 left the prefix other than it was before"
    fi
}

# run_status EXPECTED WHAT COMMAND-LINE: the Windows command line as an administrator's script writes it.
run_status() {
    local status=0
    winesession_probe line "$3" || status=$?
    [ "$status" = "$1" ] || winesession_fail "$2 ended with status $status, not $1"
}
setup_line="\"$(winesession_win "$setup")\""

# unix DIR: a Windows folder on drive C as the prefix holds it.
unix() {
    local dir=${1#C:\\}
    printf '%s/drive_c/%s' "$WINEPREFIX" "${dir//\\//}"
}

# installed_in DIR: the one copy is in DIR, and the entry, the link and the remembered folder say so.
installed_in() {
    # shellcheck disable=SC2015 # both hold, or it fails
    [ -f "$(unix "$1")/zarnavia.exe" ] && [ -f "$(unix "$1")/uninstall.exe" ] || winesession_fail "nothing was installed into $1"
    [ -f "$link" ] || winesession_fail "there is no Start-menu entry \"Зарнавия\" for all users"
    rm -f "$tmp/key.txt"
    winesession_probe registry "$(winesession_win "$tmp/key.txt")" "${key#HKLM\\}" ||
        winesession_fail "there is no Apps & features entry $key"
    # shellcheck disable=SC2015 # both hold, or it fails
    grep -qxF "InstallLocation=$1" "$tmp/key.txt" && grep -qxF "UninstallString=\"$1\\uninstall.exe\"" "$tmp/key.txt" ||
        winesession_fail "the Apps & features entry does not point to $1: $(cat "$tmp/key.txt")"
    local copies
    copies=$(find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -iname zarnavia.exe -print | wc -l)
    [ "$copies" = 1 ] || winesession_fail "$copies copies of zarnavia.exe are installed, not 1"
}

# uninstall DIR: the silent uninstall, and the restart that removes the uninstaller's own copy. It runs on from
# that copy in the temporary folder, which wineserver -w waits for, and leaves it to be deleted when Windows
# restarts, as every uninstaller that removes itself does: wineboot -r is that restart.
uninstall() {
    run_status 0 "the silent uninstall" "\"$1\\uninstall.exe\" /S"
    wineserver -w
    wineboot -r
}

# start_game: the installed game, until it draws the board; ends_game: "X" ends it with status 0.
start_game() {
    rm -f "$tmp/start.txt"
    winesession_probe run "$(winesession_win "$tmp/start.txt")" 'C:\Program Files\Zarnavia\zarnavia.exe' &
    probe=$!
    for _ in $(seq 600); do [ -s "$tmp/start.txt" ] && break; sleep 0.1; done
    [ -s "$tmp/start.txt" ] || winesession_fail "the installed game showed no window"
    read -r cx cy _ < <(sed -n 's/^w0.client=//p' "$tmp/start.txt")
    for _ in $(seq 100); do drawn && break; sleep 0.1; done
    drawn || winesession_fail "the installed game does not draw the board"
}
drawn() {
    import -window root "$tmp/screen.png"
    [ "$(convert "$tmp/screen.png" -crop "1x1+$((cx + 440))+$((cy + 218))" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')" = "194 182 173" ]
}
end_game() {
    xdotool mousemove $((cx + 760)) $((cy + 500)) click 1
    local status=0
    wait "$probe" || status=$?
    [ "$status" = 0 ] || winesession_fail "the installed game ended with status $status"
}

# The installed files with their sizes and times, the entry and the link: what an install or uninstall that
# changes nothing leaves as it is, taken while the game runs.
installed_state() {
    (cd "$WINEPREFIX/drive_c/Program Files/Zarnavia" && find . -printf '%y %p %s %T@\n' | sort) >"$1"
    winesession_probe registry "$(winesession_win "$tmp/entry.txt")" "${key#HKLM\\}" && cat "$tmp/entry.txt" >>"$1"
    ls -l --time-style=+%s.%N "$link" >>"$1" 2>/dev/null || true
}
unchanged() {
    installed_state "$tmp/now.txt"
    diff -u "$tmp/open.txt" "$tmp/now.txt" >&2 || winesession_fail "$1 changed the install while the game was open"
}

# interactive OUT ARG...: the installer or uninstaller without /S, until it shows its first window.
interactive() {
    local out=$1
    shift
    rm -f "$out"
    winesession_probe run "$(winesession_win "$out")" "$@" &
    asked=$!
    for _ in $(seq 600); do [ -s "$out" ] && break; sleep 0.1; done
    [ -s "$out" ] || winesession_fail "$* showed no window"
}
# asked_to_close WHAT: the first window of WHAT, in asked.txt, is its question, a message box before any page,
# and gets the keyboard, as a click on it would give it.
asked_to_close() {
    local w xwin=
    read -r ox oy ow oh < <(sed -n 's/^w0.outer=//p' "$tmp/asked.txt")
    # shellcheck disable=SC2015 # both hold, or it fails
    grep -qx 'count=1' "$tmp/asked.txt" && grep -qx 'w0.title=Зарнавия Setup' "$tmp/asked.txt" && [ "$oh" -lt 200 ] ||
        winesession_fail "$1 did not ask to close the game first: $(cat "$tmp/asked.txt")"
    for w in $(xdotool search --name '^Зарнавия Setup$' 2>/dev/null); do
        [ "$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
            /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}')" = "$ox $oy $ow $oh" ] && xwin=$w
    done
    [ -n "$xwin" ] || winesession_fail "$1 shows no X window at $ox $oy $ow $oh"
    xdotool windowfocus "$xwin"
}
wait_asked() {
    local status=0
    wait "$asked" || status=$?
    [ "$status" = "$1" ] || winesession_fail "$2 ended with status $status, not $1"
}

case $case in
first)
    snapshot "$tmp/before"
    run_status 0 "the silent install" "$setup_line /S"
    wineserver -w
    installed_in 'C:\Program Files\Zarnavia'
    for value in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString QuietUninstallString; do
        grep -q "^$value=" "$tmp/key.txt" || winesession_fail "the Apps & features entry has no $value"
    done
    grep -qx 'DisplayName=Зарнавия' "$tmp/key.txt" || winesession_fail "the Apps & features entry is not named Зарнавия"
    start_game
    end_game
    uninstall 'C:\Program Files\Zarnavia'
    same_as "$tmp/before" "the uninstall"
    echo "PASS: silent install for all users with its Start-menu and Apps & features entries, the installed game draws, silent uninstall leaves nothing"
    ;;
upgrade)
    snapshot "$tmp/before"
    run_status 0 "the first install" "$setup_line /S /D=C:\\Games\\Zarnavia"
    run_status 0 "the second install, with no /D" "$setup_line /S"
    wineserver -w
    installed_in 'C:\Games\Zarnavia'
    run_status 0 "the third install, with /D into another folder" "$setup_line /S /D=C:\\Program Files\\Zarnavia"
    wineserver -w
    installed_in 'C:\Program Files\Zarnavia'
    [ ! -e "$(unix 'C:\Games')" ] || winesession_fail "the install that moved the game left C:\\Games behind"
    uninstall 'C:\Program Files\Zarnavia'
    same_as "$tmp/before" "the uninstall after three installs"
    echo "PASS: a later install goes into the first one's folder, or moves it whole with /D: one copy, one entry; the uninstall leaves nothing"
    ;;
folders)
    # Each row: a folder that is there before the install (or -), and the folder installed into.
    while read -r there dir; do
        [ "$there" = - ] || mkdir -p "$(unix "$there")"
        snapshot "$tmp/before"
        run_status 0 "the install into $dir" "$setup_line /S /D=$dir"
        wineserver -w
        installed_in "$dir"
        uninstall "$dir"
        same_as "$tmp/before" "the uninstall from $dir"
    done <<'ROWS'
- C:\Игры для детей\Зарнавия
C:\Школа C:\Школа\Игры\Зарнавия
ROWS
    echo "PASS: the uninstall removes the folders the install made, Cyrillic and with spaces, and keeps one that was there"
    ;;
open)
    run_status 0 "the silent install" "$setup_line /S"
    wineserver -w
    start_game
    installed_state "$tmp/open.txt"
    run_status 2 "the silent install with the game open" "$setup_line /S"
    unchanged "the silent install"
    run_status 2 "the silent uninstall run in place with the game open" "\"C:\\Program Files\\Zarnavia\\uninstall.exe\" /S _?=C:\\Program Files\\Zarnavia"
    unchanged "the silent uninstall run in place"
    # Run as the Apps & features entry says, the uninstaller returns at once and goes on from its copy.
    run_status 0 "the silent uninstall" "\"C:\\Program Files\\Zarnavia\\uninstall.exe\" /S"
    for _ in $(seq 600); do
        grep -qa '~nsu' /proc/[0-9]*/cmdline 2>/dev/null || break
        sleep 0.1
    done
    grep -qa '~nsu' /proc/[0-9]*/cmdline 2>/dev/null && winesession_fail "the uninstaller's own copy did not end"
    unchanged "the silent uninstall"
    interactive "$tmp/asked.txt" "$(winesession_win "$setup")"
    asked_to_close "the installer"
    xdotool key Escape
    wait_asked 1 "Cancel on the question"
    unchanged "the installer cancelled"
    interactive "$tmp/asked.txt" "$(winesession_win "$setup")"
    asked_to_close "the installer"
    end_game
    # Retry, the question's default button: the installer goes on to its first page.
    xdotool key Return
    for _ in $(seq 100); do
        rm -f "$tmp/pages.txt"
        winesession_probe windows "$(sed -n 's/^pid=//p' "$tmp/asked.txt")" "$(winesession_win "$tmp/pages.txt")"
        grep -q '^w0.title=Зарнавия Setup' "$tmp/pages.txt" && ! grep -q '^count=[02-9]' "$tmp/pages.txt" &&
            [ "$(sed -n 's/^w0.outer=[-0-9]* [-0-9]* \([0-9]*\) .*/\1/p' "$tmp/pages.txt")" -gt \
                "$(sed -n 's/^w0.outer=[-0-9]* [-0-9]* \([0-9]*\) .*/\1/p' "$tmp/asked.txt")" ] && break
        sleep 0.1
    done
    [ "$(sed -n 's/^w0.outer=[-0-9]* [-0-9]* \([0-9]*\) .*/\1/p' "$tmp/pages.txt")" -gt \
        "$(sed -n 's/^w0.outer=[-0-9]* [-0-9]* \([0-9]*\) .*/\1/p' "$tmp/asked.txt")" ] ||
        winesession_fail "Retry with the game closed did not go on to the installer's pages: $(cat "$tmp/pages.txt")"
    echo "PASS: with the game open, silent installs and uninstalls end with 2 and change nothing; the player is asked, Cancel ends with 1, Retry goes on"
    ;;
*)
    winesession_fail "no case $case"
    ;;
esac
