#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page: groff finds nothing to warn about in the source, and man shows the installed,
# compressed page without a warning, with every section a reader looks for.
set -euo pipefail
source=$1 installed=$2
. "$(dirname "$0")/common.sh"

warnings=$(groff -ww -z -man "$source" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns about $source:
$warnings"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$installed" >"$out/page" 2>"$out/warnings" || fail "man -l failed: $(cat "$out/warnings")"
[ ! -s "$out/warnings" ] || fail "man warns about $installed:
$(cat "$out/warnings")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT 'EXIT STATUS' LICENSE; do
    grep -qx "$section" "$out/page" || fail "the page has no section $section"
done
tail -n 4 "$out/page" | grep -q 'GPL-3.0-or-later' || fail "the page does not end with its licence"
echo "the manual page reads cleanly: $(grep -c . "$out/page") lines"
