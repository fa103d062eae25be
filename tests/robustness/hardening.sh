#!/usr/bin/env bash
# Reads the built program with readelf: a position-independent executable with full RELRO (BIND_NOW), a
# stack protector and, with --fortify, the checked variants of the C library's string and print calls.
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

symbols=$(readelf --dyn-syms --wide "$binary")
grep -Eq ' __stack_chk_fail(@|$)' <<<"$symbols" || fail "no stack protector: __stack_chk_fail is not imported"
if [ "$fortify" = --fortify ]; then
    grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$symbols" || fail "no _FORTIFY_SOURCE: no __*_chk function is imported"
fi
echo "PASS: PIE, full RELRO with BIND_NOW, stack protector${fortify:+ and _FORTIFY_SOURCE}"
