#!/usr/bin/env bash
# `cmake --install` into a fresh staging directory for /usr: exactly the program, its desktop entry, its
# AppStream metainfo and its icon, linked to one another by the names they use.
set -euo pipefail
build=$1 stage=$2 app_id=$3 desktop_id=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

usr=$stage/usr
desktop=share/applications/$desktop_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
icon=share/icons/hicolor/scalable/apps/$app_id.svg

expected=$(printf '%s\n' bin/zarnavia "$desktop" "$metainfo" "$icon" | sort)
installed=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./usr/||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"

[ -x "$usr/bin/zarnavia" ] || fail "bin/zarnavia is not executable"
if readelf -d "$usr/bin/zarnavia" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    fail "bin/zarnavia keeps a run path: $(readelf -d "$usr/bin/zarnavia" | grep -E 'R(UN)?PATH')"
fi
head -c 4096 "$usr/$icon" | grep -q '<svg' || fail "$icon is not an SVG picture"

# The desktop entry starts the installed program and shows the installed icon.
entry() { sed -n "s/^$1=//p" "$usr/$desktop"; }
exec_line=$(entry Exec)
[ "${exec_line%% *}" = zarnavia ] || fail "Exec=$exec_line does not start bin/zarnavia"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon=$(entry Icon) names no installed icon; the icon is $icon"

# The metainfo launches the installed desktop entry and names the installed program.
grep -q "<launchable type=\"desktop-id\">$desktop_id.desktop</launchable>" "$usr/$metainfo" ||
    fail "the metainfo does not launch $desktop_id.desktop"
grep -q "<binary>zarnavia</binary>" "$usr/$metainfo" || fail "the metainfo does not provide the binary zarnavia"
grep -q "<id>$app_id</id>" "$usr/$metainfo" || fail "the metainfo's id is not $app_id"
echo "installed into $stage"
