# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A private X server and a Wine prefix for one Windows test, stopped on exit. Source it, then call
# `winesession_start BUILD [PREFIX]`: BUILD is the Windows build folder; PREFIX, when given, is a fresh Wine
# prefix of the test's own, else the build's shared one, made once. Sets DISPLAY and WINEPREFIX.
# `winesession_win PATH` is PATH as a Windows program sees it; `winesession_probe ARG...` runs winprobe.

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb.sh"

winesession_fail() { echo "FAIL: $*" >&2; exit 1; }
set -o errtrace
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR

# Wine's own noise off; its mono and gecko installers never asked for.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

winesession_win() {
    # shellcheck disable=SC1003 # '\\' is one backslash for tr
    printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"
}

# The settings every test prefix has. Wine draws the frame and caption itself, as Windows does, instead of
# leaving them to an X window manager. "Times New Roman", which every Windows has and the board asks for, is
# Liberation Serif, made to its metrics (fonts-liberation2), under Times New Roman's own names: Qt's Windows
# font database (DirectWrite) goes by a face's names and passes over Wine's font replacements.
winesession_configure() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null || return
    local fonts=$WINEPREFIX/drive_c/windows/Fonts style file
    mkdir -p "$fonts"
    for style in Regular:times.ttf Bold:timesbd.ttf Italic:timesi.ttf BoldItalic:timesbi.ttf; do
        file=${style#*:} style=${style%:*}
        winesession_times_face "/usr/share/fonts/truetype/liberation/LiberationSerif-$style.ttf" "$fonts/$file" || return
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
            /v "$(winesession_face_name "$style") (TrueType)" /d "$file" /f >/dev/null || return
    done
}

# winesession_face_name STYLE: Times New Roman's full name in STYLE (Regular, Bold, Italic, BoldItalic).
winesession_face_name() {
    case $1 in
    Regular) echo "Times New Roman" ;;
    BoldItalic) echo "Times New Roman Bold Italic" ;;
    *) echo "Times New Roman $1" ;;
    esac
}

# winesession_times_face SOURCE OUT: the Liberation Serif face SOURCE under Times New Roman's names, into OUT.
winesession_times_face() {
    # shellcheck disable=SC2015 # both hold, or it fails
    command -v python3 >/dev/null && python3 -c 'import fontTools' 2>/dev/null ||
        winesession_fail "fontTools is missing (Debian package python3-fonttools)"
    python3 - "$1" "$2" <<'PYTHON'
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
names = font["name"]
style = names.getDebugName(2)
full = "Times New Roman" if style == "Regular" else "Times New Roman " + style
postscript = "TimesNewRomanPS" + ("" if style == "Regular" else "-" + style.replace(" ", "")) + "MT"
renamed = {1: "Times New Roman", 3: "Zarnavia tests: " + full, 4: full, 6: postscript}
for record in names.names:
    if record.nameID in renamed:
        record.string = renamed[record.nameID]
# The typographic names, where a face has them, would still say Liberation Serif.
names.names = [record for record in names.names if record.nameID not in (16, 17, 21, 22)]
font.save(sys.argv[2])
PYTHON
}

# winesession_make_prefix DIR: a new prefix in DIR; its log beside it.
winesession_make_prefix() {
    local dir=$1
    command -v wine >/dev/null || winesession_fail "wine is missing (Debian packages wine and wine64)"
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    if ! WINEPREFIX=$dir wineboot -i >"$dir.log" 2>&1 || ! WINEPREFIX=$dir winesession_configure >>"$dir.log" 2>&1 ||
        ! WINEPREFIX=$dir wineserver -w; then
        tail -n 20 "$dir.log" >&2
        winesession_fail "Wine could not make a prefix in $dir (log: $dir.log)"
    fi
}

winesession_start() {
    local build=$1 prefix=${2:-}
    command -v Xvfb >/dev/null || winesession_fail "Xvfb is missing (Debian package xvfb)"
    local screen=${WINESESSION_SCREEN:-1280x1024}
    xsession_start_xvfb "${screen%x*}" "${screen#*x}" || winesession_fail "Xvfb did not start"
    WINESESSION_XVFB=$XVFB_PID
    export DISPLAY=$XVFB_DISPLAY
    trap winesession_stop EXIT
    if [ -n "$prefix" ]; then
        winesession_make_prefix "$prefix"
    else
        prefix=$build/wine/prefix
        (
            exec 7>>"$build/wine/prefix.lock" 2>/dev/null || { mkdir -p "$build/wine" && exec 7>>"$build/wine/prefix.lock"; }
            flock 7
            # Made again when the settings above change.
            stamp=$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
            [ "$(cat "$prefix/.made" 2>/dev/null)" = "$stamp" ] && exit 0
            winesession_make_prefix "$prefix"
            echo "$stamp" >"$prefix/.made"
        ) || exit 1
    fi
    export WINEPREFIX=$prefix
    WINESESSION_BUILD=$build
    # Wine must answer before any test relies on it.
    wine cmd /c exit 0 >/dev/null 2>&1 || winesession_fail "Wine cannot start a program in $WINEPREFIX"
}

winesession_probe() {
    wine "$WINESESSION_BUILD/winprobe.exe" "$@"
}

# winesession_times_drawn PID: process PID draws in the prefix's Times New Roman face: DirectWrite resolves
# bold "Times New Roman" to it, and the process has mapped its file, as Qt's text engine does to draw it.
winesession_times_drawn() {
    local out
    out=$(mktemp)
    winesession_probe font "$(winesession_win "$out")" "Times New Roman"
    grep -qx 'dwrite.fullname=Times New Roman Bold' "$out" ||
        winesession_fail "DirectWrite does not give the Times New Roman face: $(tr '\n' ' ' <"$out")"
    rm -f "$out"
    winesession_probe fontfiles "$(winesession_win "$out")" "$1"
    grep -qix 'file[0-9]*=.*\\windows\\fonts\\timesbd\.ttf' "$out" ||
        winesession_fail "the game has not read the Times New Roman face; its font files: $(tr '\n' ' ' <"$out")"
    rm -f "$out"
}

# winesession_squares_fit SCREEN CX CY PERCENT: in the screenshot SCREEN of the board, its client area's corner
# at CX, CY and drawn at PERCENT, every numbered square shows its number, and no number reaches within two
# device pixels of its square's edge.
winesession_squares_fit() {
    local table
    table=$(mktemp)
    winesession_probe squares "$(winesession_win "$table")"
    python3 - "$@" "$table" <<'PYTHON' || winesession_fail "the squares' numbers do not fit at $4 %"
import subprocess
import sys

screen, cx, cy, percent, table = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
ppm = subprocess.run(["convert", screen, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
magic, size, depth, pixels = ppm.split(b"\n", 3)
width = int(size.split()[0])
scale = percent / 100 / 15  # device pixels per twip
faults = []
for line in open(table, encoding="utf-8"):
    key, value = line.rstrip("\n").split("=")
    left, top, w, h, *fill = map(int, value.split())
    x0, y0 = cx + round(left * scale) + 2, cy + round(top * scale) + 2
    x1, y1 = cx + round((left + w) * scale) - 3, cy + round((top + h) * scale) - 3

    def ink(x, y):
        i = 3 * (y * width + x)
        return sum(abs(a - b) for a, b in zip(pixels[i : i + 3], fill)) > 90

    edge = [(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)] + [(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)]
    if not any(ink(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)):
        faults.append(key[1:] + " shows no number")
    elif any(ink(x, y) for x, y in edge):
        faults.append(key[1:] + " is drawn up to its edge")
if faults:
    print("; ".join(faults), file=sys.stderr)
    sys.exit(1)
PYTHON
    rm -f "$table"
}

# winesession_start_offset SW SH OW OH: where the start-position formula, in twips in the game and here in
# pixels, puts an outer size of OW x OH on a screen of SW x SH: "x y" from the screen's corner, centred across
# with a third of the free height above.
winesession_start_offset() {
    awk -v sw="$1" -v sh="$2" -v ow="$3" -v oh="$4" \
        'function r(x) { return x < 0 ? -int(-x + 0.5) : int(x + 0.5) }
          BEGIN { printf "%d %d\n", r((sw - ow) / 2), r((sh - oh) / 3) }'
}

# Ends every Wine process of the prefix, then the X server, and removes the test's own folder,
# WINESESSION_TMP, where a test keeps its prefix (some 800 MB) and files.
winesession_stop() {
    trap - ERR
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [ -n "${WINESESSION_XVFB:-}" ]; then
        kill "$WINESESSION_XVFB" 2>/dev/null || true
        wait "$WINESESSION_XVFB" 2>/dev/null || true
    fi
    if [ -n "${WINESESSION_TMP:-}" ]; then
        rm -rf "$WINESESSION_TMP"
    fi
}
