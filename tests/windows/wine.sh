#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# wine.sh BUILD PROGRAM [ARG...]: runs a Windows Qt Test program under Wine on an X server of its own, with
# the QT_* variables of this environment, and exits with its status. Qt Test's output goes to a file, since
# it does not reach a pipe from Wine, and is shown afterwards.
set -euo pipefail
build=$1
program=$2
shift 2
. "$(dirname "$0")/winesession.sh"
winesession_start "$build"

qt=$(sed -n 's/^ZARNAVIA_QT_WINDOWS:[A-Z]*=//p' "$build/CMakeCache.txt")
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
# The Qt DLLs and the MinGW runtime, found through PATH; the offscreen platform's fonts.
WINEPATH="$(winesession_win "$qt/bin");$(winesession_win "$runtime");$(winesession_win /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
variables=("QT_QPA_FONTDIR=$(winesession_win /usr/share/fonts/truetype/liberation)")
for name in $(compgen -e | grep '^QT_' || true); do
    variables+=("$name=${!name}")
done
output=$(mktemp -d)
status=0
winesession_probe env "${variables[@]}" -- "$(winesession_win "$program")" "$@" \
    -o "$(winesession_win "$output/result.txt"),txt" || status=$?
cat "$output/result.txt" 2>/dev/null || echo "(no test output: the program did not get as far as Qt Test)"
rm -rf "$output"
exit "$status"
