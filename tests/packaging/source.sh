#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack --config CPackSourceConfig.cmake` packs the source tree without any build folder or Git's own
# files; in a Git checkout, it holds every tracked file.
set -euo pipefail
build=$1 out=$2 source=$3 version=$4
. "$(dirname "$0")/common.sh"
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackSourceConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "cpack --config CPackSourceConfig.cmake failed"
}
! grep -q '^CMake \(Warning\|Error\)' "$out/cpack.log" || fail "cpack warns:
$(cat "$out/cpack.log")"
tarball=$out/zarnavia-$version.tar.xz
[ -f "$tarball" ] || fail "no $(basename "$tarball"): $(ls "$out")"
listed=$(tar -tJf "$tarball" | grep -v '/$' | sed "s|^zarnavia-$version/||" | sort)
strays=$(grep -E '^(build[^/]*|\.git)(/|$)|(^|/)(CMakeCache\.txt|CTestTestfile\.cmake|_CPack_Packages)(/|$)' <<<"$listed" || true)
[ -z "$strays" ] || fail "the source package holds build or Git files: $(head -n 5 <<<"$strays")"
for path in CMakeLists.txt NEWS LICENSES/GPL-3.0-or-later.txt data/zarnavia.6; do
    grep -qx "$path" <<<"$listed" || fail "the source package lacks $path"
done
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    missing=$(comm -23 <(git -C "$source" ls-files | sort) <(echo "$listed"))
    [ -z "$missing" ] || fail "the source package lacks tracked files: $(head -n 5 <<<"$missing")"
fi
echo "made $(basename "$tarball") with $(grep -c . <<<"$listed") files"
