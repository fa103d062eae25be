# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the packaging checks share. Source it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# cpack_one GENERATOR BUILD OUT: makes the package of generator GENERATOR from the build folder BUILD in a fresh
# folder OUT, and sets PACKAGE to its path. Fails when cpack fails, warns, or makes more or fewer than one.
cpack_one() {
    local generator=$1 build=$2 out=$3 made
    rm -rf "$out"
    mkdir -p "$out"
    cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$out" >"$out/cpack.log" 2>&1 || {
        cat "$out/cpack.log" >&2
        fail "cpack -G $generator failed"
    }
    ! grep -q '^CMake \(Warning\|Error\)' "$out/cpack.log" || fail "cpack warns:
$(cat "$out/cpack.log")"
    made=("$out"/*."${generator,,}")
    [ ${#made[@]} = 1 ] || fail "cpack made ${#made[@]} packages: ${made[*]}"
    # shellcheck disable=SC2034 # read by the scripts that source this
    PACKAGE=${made[0]}
}
