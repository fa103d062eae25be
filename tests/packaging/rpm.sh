#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G RPM` from the build directory into OUT, read back with rpm -qip and rpm -qlp: the architecture that
# COMPILER builds for, the game's licence, summary, description and group, the usual file name, the serif and
# the sans-serif fonts by the capability that RPM distributions share, and no folder that other packages own
# as well.
# Exits 77 (skipped) where rpmbuild is not installed.
set -euo pipefail
build=$1 out=$2 version=$3 app_id=$4 gamesdir=$5 compiler=$6
. "$(dirname "$0")/common.sh"
if ! command -v rpmbuild >/dev/null || ! command -v rpm >/dev/null; then
    echo "rpmbuild is not installed (Debian package rpm): no RPM to check"
    exit 77
fi

cpack_one RPM "$build" "$out"
package=$PACKAGE
arch=$(rpm -qp --qf '%{ARCH}' "$package" 2>/dev/null)
release=$(rpm -qp --qf '%{RELEASE}' "$package" 2>/dev/null)
[ "$(basename "$package")" = "zarnavia-$version-$release.$arch.rpm" ] || fail "the package is called $(basename "$package")"
# The processor the compiler builds for, which a cross build does not share with this machine.
target=$("$compiler" -dumpmachine)
[ "$arch" = "${target%%-*}" ] || fail "the architecture is $arch, and the program is built for ${target%%-*}"

info=$(rpm -qip "$package" 2>/dev/null)
echo "$info"
field() { sed -n "s/^$1 *: //p" <<<"$info"; }
[ "$(field Name)" = zarnavia ] || fail "Name: $(field Name)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field License)" = GPL-3.0-or-later ] || fail "License: $(field License)"
[ "$(field Group)" = Amusements/Games ] || fail "Group: $(field Group)"
[ "$(field Summary)" = "Board game for children about the history of science and invention" ] ||
    fail "Summary: $(field Summary)"
[ -z "$(field Relocations | tr -d ' ')" ] || [ "$(field Relocations)" = "(not relocatable)" ] ||
    fail "the package is relocatable ($(field Relocations)), but its menu entry names the program's path"
description=$(sed -n '/^Description :/,$p' <<<"$info" | tail -n +2)
grep -q 'board game for up to three players' <<<"$description" || fail "the description is not the game's: $description"
grep -q 'Зарнавия' <<<"$description" || fail "the description lost its Russian name: $description"

requires=$(rpm -qp --requires "$package" 2>/dev/null)
for font in liberationserif dejavusans; do
    grep -qx "font($font)" <<<"$requires" || fail "no requirement on font($font): $requires"
done
grep -q '^libQt6Widgets\.so\.6' <<<"$requires" || fail "no requirement on Qt Widgets: $requires"

# Exactly the game's files and its own doc folder: no folder that other packages share.
expected=$(printf '%s\n' "/usr/$gamesdir/zarnavia" "/usr/share/applications/$app_id.desktop" \
    "/usr/share/metainfo/$app_id.metainfo.xml" "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    /usr/share/man/man6/zarnavia.6.gz /usr/share/doc/zarnavia /usr/share/doc/zarnavia/copyright \
    /usr/share/doc/zarnavia/changelog.gz | sort)
listed=$(rpm -qlp "$package" 2>/dev/null | sort)
[ "$listed" = "$expected" ] || fail "the package holds other paths than expected:
$(diff <(echo "$expected") <(echo "$listed") || true)"
echo "made $(basename "$package")"
