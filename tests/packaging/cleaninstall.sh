#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb in DEBS, installed on a clean minbase copy of this machine's Debian release with its Depends only,
# opens card 7 under a real X server, and every font file that the program opens from its start to the card
# is a proportional face with Cyrillic: no monospace face is ever opened. Each file is judged by fontconfig's
# own description of it (fc-query: spacing and languages), not by its name. The screen with the card is kept
# in OUT/card7.png.
# A .deb of another architecture (arm64 on amd64) installs into a copy with that architecture added; its
# program runs through the emulator that the caller's binfmt_misc names (tools/arm64 check: qemu).
# Needs root; mmdebstrap and the network the first time, for the pristine root that tools/debianroot.sh
# keeps; strace and fc-query; and what the X sessions of the tests need.
# Usage: cleaninstall.sh DEBS SOURCE OUT
set -euo pipefail
debdir=$1 source=$2 out=$3
. "$source/tools/debianroot.sh"
. "$source/tests/e2e/xsession.sh"

debs=("$debdir"/*.deb)
# shellcheck disable=SC2015 # both hold, or it fails
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || xsession_fail "not one .deb in $debdir: ${debs[*]}"
for tool in strace fc-query; do
    command -v "$tool" >/dev/null || xsession_fail "$tool is missing (see DEPS_TEST in tools/deps.sh)"
done
# shellcheck disable=SC1091
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || xsession_fail "this machine names no Debian release in /etc/os-release"
rm -rf "$out"
mkdir -p "$out"

xsession_start 1280 1024
copy=$(debianroot_cache)/clean-$release-$$
cleanup() {
    xsession_stop
    rm -rf "$copy" "$copy".tmp.*
}
trap cleanup EXIT
debianroot_unpack "$release" "$copy"

# The packages that apt fetches are kept for the next run; the package lists are fetched anew.
archives=$(debianroot_cache)/archives-$release
mkdir -p "$archives"
cp "$archives"/*.deb "$copy/var/cache/apt/archives/" 2>/dev/null || true
cp "${debs[0]}" "$copy/tmp/zarnavia.deb"
arch=$(dpkg-deb -f "${debs[0]}" Architecture)
foreign=
[ "$arch" = all ] || [ "$arch" = "$(dpkg --print-architecture)" ] || foreign=$arch
# shellcheck disable=SC2016 # expanded by the shell inside the root
if ! debianroot_enter "$copy" -- bash -c '{ [ -z "$1" ] || dpkg --add-architecture "$1"; } &&
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends /tmp/zarnavia.deb' install "$foreign" >"$out/install.log" 2>&1; then
    tail -n 20 "$out/install.log" >&2
    xsession_fail "the .deb does not install on a clean $release with its Depends"
fi
cp -n "$copy"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true
# shellcheck disable=SC2016
chroot "$copy" dpkg-query -W -f='${Package}\n' >"$out/packages"
for recommended in qt6-translations-l10n qt6-wayland; do
    ! grep -qx "$recommended" "$out/packages" || xsession_fail "$recommended came in, though only Depends were asked for"
done

# The program runs inside the copy on this X server, traced with every process it starts.
trace=$out/openat.trace
# shellcheck disable=SC2016
strace -f -qq -e trace=open,openat -o "$trace" bash -c '
    . "$1/tools/debianroot.sh"
    debianroot_enter "$2" /tmp/.X11-unix -- env DISPLAY="$3" DBUS_SESSION_BUS_ADDRESS="$4" \
        sh -c "echo \$\$ >/tmp/game.pid && exec /usr/games/zarnavia"' trace "$source" "$copy" "$DISPLAY" \
    "$DBUS_SESSION_BUS_ADDRESS" >"$out/game.log" 2>&1 &
XSESSION_HELPERS=$!
for _ in $(seq 600); do
    [ -s "$copy/tmp/game.pid" ] && break
    kill -0 "$XSESSION_HELPERS" 2>/dev/null || xsession_fail "the program did not start: $(tail -n 5 "$out/game.log")"
    sleep 0.05
done
pid=$(cat "$copy/tmp/game.pid")
win=$(xsession_wait_window 'Зарнавия' 60 "$pid") ||
    xsession_fail "the installed program opened no window: $(tail -n 5 "$out/game.log")"
xsession_wait_ready "$win"
xdotool key Return
card=$(xsession_wait_window 7 30 "$pid") || xsession_fail "Return opened no card 7"
xsession_wait_active "$card" 15 || xsession_fail "card 7 never became active"
import -window root "$out/card7.png"
xdotool key Return
xsession_wait_gone 7 15 "$pid" || xsession_fail "Return did not close card 7"
kill "$pid"
wait "$XSESSION_HELPERS" 2>/dev/null || true
XSESSION_HELPERS=

# Every font file opened successfully, as the program inside the copy named it.
sed -n -E 's/.*open(at)?\((AT_FDCWD, )?"([^"]+\.(ttf|otf|ttc|pfb|pfa|t1|woff2?))".* = [0-9]+$/\3/Ip' "$trace" |
    sort -u >"$out/fonts"
[ -s "$out/fonts" ] || xsession_fail "the trace shows no font file opened, so it says nothing: see $trace"
bad=
while read -r font; do
    # spacing: 100 monospace, 90 dual width, 110 character cell; absent for a proportional face.
    read -r spacing langs < <(fc-query -f '%{spacing:-0} %{lang}\n' "$copy$font" | head -n 1)
    echo "opened $font: spacing ${spacing:-?}, languages ${langs:0:60}..."
    [ "${spacing:-x}" = 0 ] || bad+="  $font is not proportional (spacing ${spacing:-unknown})"$'\n'
    [[ "|$langs|" == *"|ru|"* ]] || bad+="  $font has no Cyrillic"$'\n'
done <"$out/fonts"
[ -z "$bad" ] || xsession_fail "on a clean $release, the program opened:
$bad(packages: $(tr '\n' ' ' <"$out/packages"))"
echo "PASS ($release, $arch): card 7 opened with $(wc -l <"$out/fonts") font files, all proportional with Cyrillic"
