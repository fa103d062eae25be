#!/usr/bin/env bash
# `cpack -G DEB` from the build directory: one .deb for /usr whose Depends name the Qt libraries and the fonts,
# and which holds the installed files under usr/ with a stripped program.
set -euo pipefail
build=$1 version=$2 app_id=$3 desktop_id=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "cpack -G DEB failed"
}

arch=$(dpkg --print-architecture)
debs=("$out"/*.deb)
[ ${#debs[@]} = 1 ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "zarnavia_${version}_$arch.deb" ] || fail "the package is called $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zarnavia ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Zarnavia project" ] || fail "Maintainer: $(field Maintainer)"

# Package names only, without versions or alternatives.
depends=$(field Depends | sed 's/[,|]/\n/g; s/([^)]*)//g' | tr -d ' \t' | sort -u)
for name in libqt6svg6 fonts-liberation2 libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -qx "$name" <<<"$depends" || fail "Depends does not name $name: $(field Depends)"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
for path in bin/zarnavia share/applications/$desktop_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg; do
    grep -qx "\./usr/$path" <<<"$contents" || fail "the package does not install /usr/$path"
done

dpkg-deb -x "$deb" "$out/root"
[ -x "$out/root/usr/bin/zarnavia" ] || fail "/usr/bin/zarnavia is not executable"
file -b "$out/root/usr/bin/zarnavia" | grep -q ', stripped' || fail "/usr/bin/zarnavia is not stripped"
echo "made $(basename "$deb"), Depends: $(field Depends)"
