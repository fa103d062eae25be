#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# appstreamcli COMMAND (validate or validate-tree) on PATH: AppStream 1.0 and later pass it with --strict.
# The metainfo is written for 1.0, whose <developer> block replaces <developer_name>; AppStream 0.16
# (Debian 12) does not know that tag yet and reports it as unknown, as information only. There it must pass
# without --strict, and report nothing but that one tag.
# Usage: appstream.sh COMMAND PATH
set -euo pipefail
command=$1 path=$2
. "$(dirname "$0")/common.sh"
command -v appstreamcli >/dev/null || fail "appstreamcli is not installed (Debian package appstream)"
version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
[ -n "$version" ] || fail "appstreamcli gives no version: $(appstreamcli --version)"
if dpkg --compare-versions "$version" ge 1.0; then
    appstreamcli "$command" --no-net --strict --explain "$path" || fail "AppStream $version rejects $path"
    exit 0
fi
status=0
report=$(appstreamcli "$command" --no-net --explain "$path" 2>&1) || status=$?
echo "$report"
[ "$status" = 0 ] || fail "AppStream $version rejects $path"
others=$(grep -E '^ *[EWI]: ' <<<"$report" | grep -Ev '^ *I: [^ ]+ unknown-tag developer$' || true)
[ -z "$others" ] || fail "AppStream $version reports more than the <developer> tag it does not know yet:
$others"
echo "AppStream $version accepts $path; it does not know <developer> yet"
