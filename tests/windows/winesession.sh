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
# leaving them to an X window manager. "Times New Roman", which every Windows has, is Liberation Serif,
# made to its metrics (fonts-liberation2), through Wine's font replacements.
winesession_configure() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f >/dev/null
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
            [ -f "$prefix/.made" ] && exit 0
            winesession_make_prefix "$prefix"
            touch "$prefix/.made"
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
