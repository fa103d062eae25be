#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` from the build directory into OUT: one .deb for /usr, of the architecture that COMPILER builds
# for, whose Depends name the Qt libraries
# and the fonts, with the program in /usr/games, its manual page, the menu entry under the application id,
# and a machine-readable copyright file with the game's licence.
set -euo pipefail
build=$1 out=$2 version=$3 app_id=$4 compiler=$5

. "$(dirname "$0")/common.sh"

cpack_one DEB "$build" "$out"
deb=$PACKAGE
# The architecture the compiler builds for, which a cross build does not share with this machine.
arch=$(dpkg-architecture -t "$("$compiler" -dumpmachine)" -qDEB_HOST_ARCH 2>/dev/null)
[ "$(basename "$deb")" = "zarnavia_${version}_$arch.deb" ] || fail "the package is called $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zarnavia ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[a-z]+>$' <<<"$(field Maintainer)" || fail "Maintainer has no e-mail: $(field Maintainer)"

# Package names only, without versions or alternatives.
names() { sed 's/[,|]/\n/g; s/([^)]*)//g' <<<"$1" | tr -d ' \t' | sort -u; }
depends=$(names "$(field Depends)")
# Qt's libraries as Debian 12 names them, or as Debian 13 does after the 64-bit time_t transition (t64).
for name in libqt6svg6 libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -Eqx "$name(t64)?" <<<"$depends" || fail "Depends does not name $name: $(field Depends)"
done
# Liberation 2 on Debian 12 and 13 alike, and a sans-serif face for fontconfig's generic families.
grep -Fq 'fonts-liberation (>= 1:2) | fonts-liberation2' <<<"$(field Depends)" ||
    fail "Depends does not ask for Liberation 2 as both releases name it: $(field Depends)"
grep -qx fonts-dejavu-core <<<"$depends" || fail "Depends does not name fonts-dejavu-core: $(field Depends)"
recommends=$(names "$(field Recommends)")
for name in qt6-translations-l10n qt6-wayland; do
    grep -qx "$name" <<<"$recommends" || fail "Recommends does not name $name: $(field Recommends)"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
for path in games/zarnavia share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/man/man6/zarnavia.6.gz share/doc/zarnavia/copyright \
    share/doc/zarnavia/changelog.gz; do
    grep -qx "\./usr/$path" <<<"$contents" || fail "the package does not install /usr/$path"
done
! grep -q '^\./usr/bin/' <<<"$contents" || fail "the package installs into /usr/bin"

dpkg-deb -x "$deb" "$out/root"
[ -x "$out/root/usr/games/zarnavia" ] || fail "/usr/games/zarnavia is not executable"
file -b "$out/root/usr/games/zarnavia" | grep -q ', stripped' || fail "/usr/games/zarnavia is not stripped"
copyright=$out/root/usr/share/doc/zarnavia/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable (DEP-5)"
grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "the copyright file does not give GPL-3.0-or-later"
zcat "$out/root/usr/share/doc/zarnavia/changelog.gz" | dpkg-parsechangelog -l - -S Version | grep -qx "$version" ||
    fail "the changelog's newest entry is not $version"
rm -rf "$out/root"
echo "made $(basename "$deb"), Depends: $(field Depends)"
