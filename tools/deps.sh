# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Installs the Debian packages that are missing from this machine. Source it, then call
# `deps_install PACKAGE...`. Uses apt-get as root, sudo otherwise, and stops with a clear message if neither works.

deps_missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
    done
}

deps_install() {
    local missing
    missing=$(deps_missing "$@")
    [ -z "$missing" ] && return 0
    local run=()
    if [ "$(id -u)" -eq 0 ]; then
        run=()
    elif command -v sudo >/dev/null 2>&1; then
        run=(sudo)
    else
        echo "These Debian packages are missing: ${missing//$'\n'/ }" >&2
        echo "Installing them needs root: run this command as root, or install sudo, or ask your administrator." >&2
        exit 1
    fi
    echo "Installing missing Debian packages: ${missing//$'\n'/ }"
    # Another apt at work on this machine is waited for, up to ten minutes.
    "${run[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing
}

# Liberation 2, whose Serif is fontconfig's Times New Roman, is fonts-liberation2 on Debian 12 and
# fonts-liberation from Debian 13 on.
# shellcheck disable=SC1091
if [ "$(. /etc/os-release && echo "${VERSION_ID%%.*}")" -ge 13 ] 2>/dev/null; then
    DEPS_FONTS=(fonts-liberation fonts-dejavu-core)
else
    DEPS_FONTS=(fonts-liberation2 fonts-dejavu-core)
fi
# What building and running the game needs.
# shellcheck disable=SC2034
DEPS_BUILD=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libxcb1-dev libxcb-randr0-dev libxcb-xinput-dev qt6-translations-l10n
            "${DEPS_FONTS[@]}")
# What the tests add: an X server, the window managers of the big desktops (openbox, xfwm4, mutter, kwin,
# and fluxbox, which frames windows late) and a Wayland compositor with Qt's Wayland plugin, about 90 MB
# without recommends; a session bus and the accessibility bus with its Python bindings; tools to drive
# and read them, xrandr to make monitors, wmctrl where a window manager draws no close box; the formatter,
# of the one major version that Debian 12 and 13 both carry; the validators, lintian, reuse, rpm and the
# man page tools; readelf; Git, whose list of files the formatter and reuse read; mmdebstrap, strace and
# fontconfig's fc-query for the clean install; shellcheck for the shell scripts; sshd and ssh for the game
# over ssh -X.
# shellcheck disable=SC2034
DEPS_TEST=(xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick clang-format-19 desktop-file-utils appstream dpkg-dev file binutils
           xfwm4 mutter kwin-x11 fluxbox weston qt6-wayland dbus dbus-bin at-spi2-core python3-pyatspi
           wmctrl lintian reuse rpm groff man-db git mmdebstrap strace fontconfig shellcheck openssh-server
           openssh-client)
# What the benchmark adds: an X server, a window manager and the X extensions its start-up probe watches with.
# shellcheck disable=SC2034
DEPS_BENCH=(xvfb openbox x11-utils dbus dbus-bin libxcb-damage0-dev libxcb-shm0-dev)
