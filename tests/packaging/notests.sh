#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A packager's configure, with the tests off and Qt Test out of reach, succeeds and plans to build the
# game, and neither a test nor a benchmark nor the contact-sheet tool.
# TOOLCHAIN, if given, is the toolchain file of the build under test (a cross build's), used here too.
set -euo pipefail
source=$1 toolchain=${2:-}
. "$(dirname "$0")/common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cmake -S "$source" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    ${toolchain:+"-DCMAKE_TOOLCHAIN_FILE=$toolchain"} \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=TRUE >"$out/configure.log" 2>&1 || {
    cat "$out/configure.log" >&2
    fail "the configure without Qt Test failed"
}
targets=$(cmake --build "$out" --target help | sed -n 's/^\.\.\. //p' | sed 's/ .*//')
grep -qx zarnavia <<<"$targets" || fail "no target zarnavia"
strays=$(grep -E '^(tst_|zarnavia_(floor|paintbench|startupprobe)|contactsheet)' <<<"$targets" || true)
[ -z "$strays" ] || fail "tests, benchmarks or tools would be built: ${strays//$'\n'/ }"
echo "configured without Qt Test: $(grep -c . <<<"$targets") targets, the game among them"
