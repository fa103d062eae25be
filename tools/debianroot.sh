# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Debian roots made with mmdebstrap --variant=minbase, kept outside the checkout so that later runs reuse
# them. Source it. Needs root, mmdebstrap (made only once per release), tar, flock, unshare and chroot.
#
# For each release there is one pristine minbase tarball, minbase-RELEASE.tar, and from it any number of
# named working roots. Each is built in a temporary folder and renamed when complete, so a half-made one is
# never taken for a finished one; a root without apt-get, or in which `chroot ROOT true` fails, is rebuilt.
# Commands run inside a mount namespace of their own: /proc, /sys, /dev, /dev/pts and the folders handed in
# are mounted there and unmounted on every way out, and the host never sees them, so two runs at once
# cannot unmount each other's folders and removing a root can never reach a folder mounted into it.

# The cache folder: $ZARNAVIA_CACHE, or zarnavia/ in the user's cache folder.
debianroot_cache() {
    echo "${ZARNAVIA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarnavia}"
}

debianroot_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The Debian mirror that apt here fetches this machine's own release from, as apt itself reads its sources
# (sources.list, *.list and deb822 *.sources alike), or $ZARNAVIA_DEBIAN_MIRROR where that is set. Every tool
# that needs a mirror asks this one function.
debianroot_mirror() {
    local release mirror
    [ -z "${ZARNAVIA_DEBIAN_MIRROR:-}" ] || { echo "$ZARNAVIA_DEBIAN_MIRROR"; return 0; }
    # shellcheck disable=SC1091
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    # shellcheck disable=SC2016
    mirror=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' 2>/dev/null |
        awk -v release="$release" '$1 == "deb" && $2 == release && mirror == "" { mirror = $3 } END { print mirror }')
    [ -n "$mirror" ] || debianroot_fail "apt's sources name no Debian mirror of ${release:-this release}" \
        "(apt-get indextargets lists none); set ZARNAVIA_DEBIAN_MIRROR to one, such as http://deb.debian.org/debian"
    echo "$mirror"
}

# debianroot_lock FILE [flock options]: takes the lock FILE on file descriptor 9 of the calling shell.
debianroot_lock() {
    local file=$1
    shift
    mkdir -p "$(dirname "$file")"
    exec 9>>"$file"
    flock "$@" 9 || debianroot_fail "could not take the lock $file"
}

debianroot_need_root() {
    [ "$(id -u)" -eq 0 ] || debianroot_fail "making and entering a Debian root needs root: run this as root"
    local tool
    for tool in tar flock unshare chroot mount; do
        command -v "$tool" >/dev/null || debianroot_fail "$tool is missing on this machine"
    done
}

# debianroot_pristine RELEASE: makes, once, the pristine minbase tarball of RELEASE (a Debian code name such as
# bookworm or trixie) and prints its path.
debianroot_pristine() {
    local release=$1 cache tarball
    debianroot_need_root
    cache=$(debianroot_cache)
    tarball=$cache/minbase-$release.tar
    (
        debianroot_lock "$cache/minbase-$release.lock"
        [ -s "$tarball" ] && exit 0
        if ! command -v mmdebstrap >/dev/null; then
            . "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
            deps_install mmdebstrap
        fi
        mirror=$(debianroot_mirror) || exit 1
        # What a run that was killed left here goes first.
        work=$cache/.minbase-$release
        rm -rf "$work"
        mkdir -p "$work"
        echo "Making a minbase Debian root of $release from $mirror (once; kept in $cache)" >&2
        # In unshare mode, mmdebstrap mounts what the root needs in namespaces of its own, so nothing stays
        # mounted however it ends; it builds the root in TMPDIR and packs it without apt's caches. It hands
        # apt its lowest free descriptor, which apt's /bin/sh (dash) names only with one digit, so it starts
        # with no descriptor open beyond the standard three (this shell keeps the lock).
        if ! (
            for fd in /proc/self/fd/*; do
                fd=${fd##*/}
                [ "$fd" -le 2 ] || exec {fd}>&-
            done
            TMPDIR=$work exec mmdebstrap --mode=unshare --variant=minbase "$release" "$work/root.tar" "$mirror"
        ) >"$work/mmdebstrap.log" 2>&1; then
            tail -n 30 "$work/mmdebstrap.log" >&2
            debianroot_fail "mmdebstrap could not make a $release root from $mirror (log: $work/mmdebstrap.log)"
        fi
        mv "$work/root.tar" "$tarball"
        rm -rf "$work"
    ) || exit 1
    echo "$tarball"
}

# debianroot_healthy ROOT: whether ROOT is a finished root that works.
debianroot_healthy() {
    [ -x "$1/usr/bin/apt-get" ] && [ -f "$1/etc/debian_version" ] && chroot "$1" true 2>/dev/null
}

# debianroot_unpack RELEASE DIR: a fresh copy of the pristine RELEASE root in DIR, which must not exist yet;
# built beside it and renamed when complete.
debianroot_unpack() {
    local release=$1 dir=$2 tarball work
    tarball=$(debianroot_pristine "$release") || exit 1
    work=$(mktemp -d "$dir.tmp.XXXXXX")
    # The device nodes are left out: entering a root mounts the machine's /dev over them, and in a user
    # namespace of its own (tools/arm64) tar could not make them.
    if ! tar --numeric-owner --exclude='./dev/*' -C "$work" -xpf "$tarball"; then
        rm -rf "$work"
        debianroot_fail "could not unpack $tarball"
    fi
    # Packages installed here start no daemons, as in any chroot.
    printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
    chmod 755 "$work/usr/sbin/policy-rc.d"
    mv "$work" "$dir"
}

# debianroot_ensure NAME RELEASE: makes the working root NAME of RELEASE in the cache, unless a healthy one is
# there already, and prints its path. A half-made or broken root is removed and made again.
debianroot_ensure() {
    local name=$1 release=$2 cache root
    debianroot_need_root
    cache=$(debianroot_cache)
    root=$cache/$name
    # A healthy root is used as it is, while others use it too; one that is not is made again once they
    # have finished with it.
    debianroot_healthy "$root" && { echo "$root"; return 0; }
    (
        debianroot_lock "$cache/$name.lock" -x
        rm -rf "$cache/$name".tmp.*
        debianroot_healthy "$root" && exit 0
        if [ -e "$root" ]; then
            echo "The $release root $root is broken: making it again" >&2
            # Nothing is ever mounted here on the host's side (see above), so this removes the root alone.
            grep -q " $root/" /proc/self/mountinfo && debianroot_fail "something is mounted inside $root on the host: unmount it first"
            rm -rf "$root"
        fi
        debianroot_unpack "$release" "$root"
        debianroot_healthy "$root" || debianroot_fail "the $release root made in $root does not work"
    ) || exit 1
    echo "$root"
}

# debianroot_enter ROOT BIND... -- COMMAND...: runs COMMAND inside ROOT, as root with a plain environment, in the
# first BIND folder; each BIND folder of the host is mounted at the same path inside. Returns COMMAND's status.
debianroot_enter() {
    local root=$1
    shift
    local binds=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        binds+=("$(realpath "$1")")
        shift
    done
    [ "${1:-}" = -- ] && shift
    [ $# -gt 0 ] || set -- bash
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    local pass=() var
    # What a run hands on: the terminal, whether it is CI, and the game's own settings.
    for var in TERM CI $(compgen -e | grep -E '^(ZARNAVIA|QT|ASAN|UBSAN|LSAN)_'); do
        [ -n "${!var+x}" ] && pass+=("$var=${!var}")
    done
    # shellcheck disable=SC2016 # the scripts expand their variables inside
    unshare --mount --propagation unchanged -- bash -c '
        set -eu
        root=$1 count=$2
        shift 2
        # Nothing mounted here reaches the host. Inside another root entered this way, whose / is no mount
        # point, this fails, and the namespace is a copy of that root'"'"'s private one already.
        mount --make-rprivate / 2>/dev/null || true
        mounted=()
        undo() {
            local i
            for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
        }
        trap undo EXIT
        trap "exit 130" INT TERM HUP
        put() { mkdir -p "$2"; mount "${@:3}" "$1" "$2" || return; mounted+=("$2"); }
        put proc "$root/proc" -t proc
        # In a user namespace of its own (tools/arm64), which may mount no sysfs and bind no /dev without
        # the mounts below it, both are bound with everything below them.
        put sysfs "$root/sys" -t sysfs 2>/dev/null || put /sys "$root/sys" --rbind
        put /dev "$root/dev" --bind 2>/dev/null || put /dev "$root/dev" --rbind
        put devpts "$root/dev/pts" -t devpts -o newinstance,ptmxmode=0666,mode=0620
        mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx" && mounted+=("$root/dev/ptmx")
        put shm "$root/dev/shm" -t tmpfs -o mode=1777
        put run "$root/run" -t tmpfs -o mode=0755
        binds=("${@:1:count}")
        shift "$count"
        for dir in "${binds[@]}"; do put "$dir" "$root$dir" --bind; done
        cwd=${binds[0]:-/root}
        status=0
        chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 "$@" || status=$?
        exit "$status"
    ' debianroot "$root" "${#binds[@]}" "${binds[@]}" "${pass[@]}" bash -c 'cd "$1" && shift && exec "$@"' debianroot \
        "${binds[0]:-/root}" "$@"
}

# debianroot_install ROOT PACKAGE...: installs Debian packages into ROOT without recommends. Users of one root
# wait for each other's apt (DPkg::Lock::Timeout), and the package lists are refreshed at most once an hour.
debianroot_install() {
    local root=$1
    shift
    [ $# -gt 0 ] || return 0
    # shellcheck disable=SC2016
    debianroot_enter "$root" -- bash -c '
        set -e
        apt=(apt-get -o DPkg::Lock::Timeout=600 -y -q)
        if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name "*_Packages*" -mmin -60 2>/dev/null | head -1)" ]; then
            "${apt[@]}" update -qq
        fi
        DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -qq --no-install-recommends "$@"
    ' debianroot "$@" || debianroot_fail "could not install into $root: $*"
}

# debianroot_main NAME RELEASE ARGUMENT...: the command line of a working root (see tools/debian13).
debianroot_main() {
    local name=$1 release=$2 root
    shift 2
    local command=${1:-help}
    [ $# -eq 0 ] || shift
    case $command in
    path)
        debianroot_ensure "$name" "$release"
        ;;
    run | shell)
        local binds=()
        while [ "${1:-}" = --bind ]; do
            [ -d "${2:-}" ] || debianroot_fail "--bind needs a folder: ${2:-}"
            binds+=("$2")
            shift 2
        done
        if [ ${#binds[@]} = 0 ]; then
            local top common
            top=$(git -C "$PWD" rev-parse --show-toplevel 2>/dev/null || pwd)
            binds=("$top")
            # A worktree's Git data lives in its main checkout: mount that too, so Git works inside.
            common=$(git -C "$top" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
            case $common in "" | "$top"/*) ;; *) binds+=("$common") ;; esac
        fi
        [ "$command" = shell ] && set -- bash
        [ $# -gt 0 ] || debianroot_fail "run what? $0 run COMMAND..."
        # tools/check builds in a folder of the root's own, beside the machine's build/.
        export ZARNAVIA_BUILD_DIR=${ZARNAVIA_BUILD_DIR:-build/$name}
        # What runs inside knows which root it is in.
        export ZARNAVIA_DEBIAN_ROOT=$name
        root=$(debianroot_ensure "$name" "$release") || exit 1
        (
            debianroot_lock "$(debianroot_cache)/$name.lock" -s
            debianroot_healthy "$root" || debianroot_fail "the $release root $root broke while waiting for it"
            debianroot_enter "$root" "${binds[@]}" -- "$@"
        )
        ;;
    install)
        root=$(debianroot_ensure "$name" "$release") || exit 1
        (
            debianroot_lock "$(debianroot_cache)/$name.lock" -s
            debianroot_install "$root" "$@"
        )
        ;;
    rebuild)
        root=$(debianroot_cache)/$name
        (
            debianroot_lock "$(debianroot_cache)/$name.lock" -x
            rm -rf "$root"
        )
        debianroot_ensure "$name" "$release"
        ;;
    *)
        cat >&2 <<EOF
Usage: $0 COMMAND
  run [--bind DIR]... CMD...  runs CMD as root inside the $release root, in DIR (default: this checkout,
                              mounted at the same path inside); exits with CMD's status
  shell [--bind DIR]...       an interactive shell there
  install PKG...              installs Debian packages there, without recommends
  path                        makes the root if needed and prints its path
  rebuild                     makes the root again from the pristine minbase copy
The root is $(debianroot_cache)/$name, made once with mmdebstrap --variant=minbase $release.
EOF
        [ "$command" = help ] || exit 2
        ;;
    esac
}
