#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the built program with readelf: a position-independent executable with full RELRO (BIND_NOW), a
# stack protector and, with --fortify, the checked variants of the C library's calls wherever the compiler
# would have used one.
set -euo pipefail
binary=$1
fortify=${2:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$binary" ] || fail "no such file: $binary"

header=$(readelf --file-header --wide "$binary")
grep -Eq '^ *Type: +DYN ' <<<"$header" || fail "not a position-independent executable: $(grep 'Type:' <<<"$header")"

dynamic=$(readelf --dynamic --wide "$binary")
grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" || fail "FLAGS_1 does not mark the program as PIE"
grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" ||
    fail "no BIND_NOW: symbols are bound lazily, so RELRO is only partial"

segments=$(readelf --program-headers --wide "$binary")
grep -Eq '^ *GNU_RELRO ' <<<"$segments" || fail "no GNU_RELRO segment"
grep -Eq '^ *GNU_STACK .* RW +0x' <<<"$segments" || fail "the stack is executable"

# Imported functions, without their version suffixes.
imports=$(readelf --dyn-syms --wide "$binary" | awk '$7 == "UND" {sub(/@.*/, "", $8); print $8}' | sort -u)
grep -qx __stack_chk_fail <<<"$imports" || fail "no stack protector: __stack_chk_fail is not imported"

fortified=
if [ "$fortify" = --fortify ]; then
    # From level 2 on, the print family's checked variants take the level as an argument, so the compiler
    # rewrites every such call whatever the sizes it knows: GCC all of them, clang only the v* ones,
    # because glibc's wrappers of the variadic ones need GCC's __builtin_va_arg_pack in C++. Any of those
    # imported unchecked shows code built without _FORTIFY_SOURCE. The compiler is read from the
    # program's .comment section.
    always='vprintf vfprintf vsprintf vsnprintf vdprintf'
    if ! readelf --string-dump=.comment "$binary" 2>/dev/null | grep -q 'clang version'; then
        always+=' printf fprintf sprintf snprintf dprintf'
    fi
    for name in $always; do
        ! grep -qx "$name" <<<"$imports" || fail "no _FORTIFY_SOURCE: $name is imported instead of __${name}_chk"
    done
    checked=$(grep -E '^__[a-z_]+_chk$' <<<"$imports" | grep -vx __stack_chk_fail || true)
    if [ -n "$checked" ]; then
        fortified=" and _FORTIFY_SOURCE (${checked//$'\n'/ })"
    else
        fortified=", and no call that the compiler fortifies whatever the sizes, so _FORTIFY_SOURCE shows nowhere"
    fi
fi
echo "PASS: PIE, full RELRO with BIND_NOW, stack protector$fortified"
