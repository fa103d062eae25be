#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer in a fresh Wine prefix: /S installs for all users into Program Files, with the Start-menu
# entry and the Apps & features entry; the installed game starts and draws the board; /S uninstalls, and
# the prefix's files and registry are then as they were before the install.
# Usage: installer.sh BUILD SETUP
set -euo pipefail
build=$1 setup=$2
. "$(dirname "$0")/winesession.sh"
[ -f "$setup" ] || winesession_fail "$setup is missing: ./tools/windows makes it"
tmp=$(mktemp -d)
WINESESSION_TMP=$tmp
winesession_start "$build" "$tmp/prefix"

# The prefix as files with their sizes, and its registry without the times Wine stamps on keys it writes and
# on its display adapter (DriverDateData, written again at every start of a Wine session).
snapshot() {
    wineserver -w
    (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o ! -name '*.reg' -printf '%y %p %s\n' | sort) >"$1.files"
    cat "$WINEPREFIX"/*.reg | sed -E -e '/^#time=/d' -e '/^"DriverDateData"=/d' -e 's/^(\[.*\]) [0-9]+$/\1/' >"$1.reg"
}
snapshot "$tmp/before"

wine "$setup" /S || winesession_fail "the silent install failed"
wineserver -w
dir="$WINEPREFIX/drive_c/Program Files/Zarnavia"
# shellcheck disable=SC2015 # both hold, or it fails
[ -f "$dir/zarnavia.exe" ] && [ -f "$dir/uninstall.exe" ] || winesession_fail "nothing was installed into $dir"
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Зарнавия.lnk" ] ||
    winesession_fail "there is no Start-menu entry \"Зарнавия\" for all users"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarnavia'
wine reg query "$key" >"$tmp/key.txt" 2>/dev/null || winesession_fail "there is no Apps & features entry $key"
for value in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString QuietUninstallString; do
    grep -q "^ *$value " "$tmp/key.txt" || winesession_fail "the Apps & features entry has no $value"
done
# reg prints in the console's code page; Wine's registry file, written once wineserver ends, keeps the name as
# UTF-16 code points.
wineserver -w
name=$(printf %s "Зарнавия" | iconv -f UTF-8 -t UTF-16LE | od -An -tx2 -v | xargs -n1 | sed 's/^0*/\\x/' | tr -d '\n')
sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Zarnavia\]/,/^$/p' "$WINEPREFIX/system.reg" |
    grep -qF "\"DisplayName\"=\"$name\"" || winesession_fail "the Apps & features entry is not named Зарнавия"

# The installed game draws the board, and "X" ends it.
winesession_probe run "$(winesession_win "$tmp/start.txt")" 'C:\Program Files\Zarnavia\zarnavia.exe' &
probe=$!
for _ in $(seq 600); do [ -s "$tmp/start.txt" ] && break; sleep 0.1; done
[ -s "$tmp/start.txt" ] || winesession_fail "the installed game showed no window"
read -r cx cy _ < <(sed -n 's/^w0.client=//p' "$tmp/start.txt")
drawn() {
    import -window root "$tmp/screen.png"
    [ "$(convert "$tmp/screen.png" -crop "1x1+$((cx + 440))+$((cy + 218))" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')" = "194 182 173" ]
}
for _ in $(seq 100); do drawn && break; sleep 0.1; done
drawn || winesession_fail "the installed game does not draw the board"
xdotool mousemove $((cx + 760)) $((cy + 500)) click 1
status=0
wait "$probe" || status=$?
[ "$status" = 0 ] || winesession_fail "the installed game ended with status $status"

# The uninstaller runs on from a copy of itself in the temporary folder, which wineserver -w waits for, and
# leaves that copy to be deleted when Windows restarts, as every uninstaller that removes itself does:
# wineboot -r is that restart.
wine "$dir/uninstall.exe" /S || winesession_fail "the silent uninstall failed"
wineserver -w
wineboot -r
snapshot "$tmp/after"
if ! diff -u "$tmp/before.files" "$tmp/after.files" >"$tmp/files.diff" ||
    ! diff -u "$tmp/before.reg" "$tmp/after.reg" >"$tmp/reg.diff"; then
    head -n 40 "$tmp/files.diff" >&2 || true
    head -n 40 "$tmp/reg.diff" >&2 || true
    winesession_fail "the uninstall left the prefix other than it was before the install"
fi
echo "PASS: silent install for all users with its Start-menu and Apps & features entries, the installed game draws, silent uninstall leaves nothing"
