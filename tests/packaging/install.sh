#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a fresh staging directory for /usr: exactly the program, its menu entry, its
# AppStream metainfo, its icon, its manual page and its copyright and changelog, linked to one another by
# the names they use.
set -euo pipefail
build=$1 stage=$2 app_id=$3 gamesdir=$4

. "$(dirname "$0")/common.sh"

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

usr=$stage/usr
program=$gamesdir/zarnavia
desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
icon=share/icons/hicolor/scalable/apps/$app_id.svg
manpage=share/man/man6/zarnavia.6.gz

expected=$(printf '%s\n' "$program" "$desktop" "$metainfo" "$icon" "$manpage" share/doc/zarnavia/copyright \
    share/doc/zarnavia/changelog.gz | sort)
installed=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./usr/||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"

[ -x "$usr/$program" ] || fail "$program is not executable"
if readelf -d "$usr/$program" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    fail "$program keeps a run path: $(readelf -d "$usr/$program" | grep -E 'R(UN)?PATH')"
fi
head -c 4096 "$usr/$icon" | grep -q '<svg' || fail "$icon is not an SVG picture"

# Compressed as Debian wants it: at the highest level and with no name or time stamp in the header.
for gz in "$manpage" share/doc/zarnavia/changelog.gz; do
    gzip -t "$usr/$gz" || fail "$gz is no gzip file"
    header=$(od -An -tx1 -N10 "$usr/$gz" | tr -d ' \n')
    [ "${header:6:10}" = 0000000000 ] || fail "$gz keeps a file name or a time stamp (header $header)"
    [ "${header:16:2}" = 02 ] || fail "$gz is not compressed at the highest level (header $header)"
done

# The menu entry starts the installed program by its path and shows the installed icon.
entry() { sed -n "s/^$1=//p" "$usr/$desktop"; }
exec_line=$(entry Exec)
[ "${exec_line%% *}" = "/usr/$program" ] || fail "Exec=$exec_line does not start /usr/$program"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon=$(entry Icon) names no installed icon; the icon is $icon"

# The metainfo launches the installed menu entry and names the installed program.
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$usr/$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q "<binary>zarnavia</binary>" "$usr/$metainfo" || fail "the metainfo does not provide the binary zarnavia"
grep -q "<id>$app_id</id>" "$usr/$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$usr/$metainfo" ||
    fail "the metainfo does not give the project's licence"
echo "installed into $stage"
