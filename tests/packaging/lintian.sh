#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian, with every tag shown (experimental, informational and pedantic ones too), finds no error and no
# warning in the .deb in OUT; the other tags it finds are printed.
set -euo pipefail
out=$1
. "$(dirname "$0")/common.sh"
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || fail "no .deb in $out"
command -v lintian >/dev/null || fail "lintian is not installed (Debian package lintian)"
status=0
report=$(lintian -EvIL +pedantic --color never "${debs[@]}" 2>&1) || status=$?
tags=$(grep -E '^[EWIPXCO]: ' <<<"$report" || true)
[ -z "$tags" ] || echo "$tags"
! grep -Eq '^[EW]: ' <<<"$tags" || fail "lintian finds errors or warnings"
# lintian exits 1 for errors (none here) and 2 when it could not run.
[ "$status" = 0 ] || fail "lintian ended with status $status: $report"
echo "lintian: no error, no warning, $(grep -c . <<<"$tags" || true) other tags"
