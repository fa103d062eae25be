# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The Qt that the Windows build uses: qtbase and qtsvg from Debian's own sources of the same release as the
# native Qt whose moc, rcc and uic run here (QT_HOST_PATH=/usr), cross-compiled once with MinGW-w64 and kept
# outside the checkout. Source it inside the Debian root (tools/windows does), then call
# `windows_qt_prefix CACHE`: it prints the prefix, building it first when it is missing, broken or made from
# anything else. The prefix's name holds a hash of what went into it: the Debian source versions, the cross
# compiler and the runtime it links, CMake, this recipe and the toolchain file.
#
# Only what the game needs is built: Core, Gui, Widgets, Test, the Windows and offscreen platforms, the
# Windows style and Svg; no examples, tests, tools, SQL, network, D-Bus, OpenGL or ICU. There is no
# patch to the sources. One option differs from Qt's defaults beyond leaving things out:
#   PCRE2_DISABLE_JIT  QRegularExpression keeps a thread_local JIT stack whose destructor runs at thread exit.
#                      Under MinGW-w64 the thread_local lives in GCC's emulated TLS, which winpthreads can free
#                      before the C runtime runs that destructor, so a thread that ever matched a regular
#                      expression crashed in pcre2_jit_stack_free_16 now and then as it ended. With the JIT
#                      left out, freeing the stack does nothing and matching is interpreted.
# Two more follow from Debian's tarball: wintab is removed from it, so no tablet events; and the offscreen
# platform, on which the tests draw, needs Qt's own FreeType.

# debianroot_mirror: the mirror that apt here uses, read as every tool here reads it.
. "$(dirname "${BASH_SOURCE[0]}")/debianroot.sh"

windows_qt_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The source packages, pinned to the versions of the native Qt packages installed here.
windows_qt_sources() {
    local base svg
    base=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) || windows_qt_fail "qt6-base-dev is not installed"
    svg=$(dpkg-query -W -f='${source:Version}' qt6-svg-dev 2>/dev/null) || windows_qt_fail "qt6-svg-dev is not installed"
    echo "qt6-base=$base qt6-svg=$svg"
}

windows_qt_configure_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_TOOLS_BY_DEFAULT=OFF
    -DQT_GENERATE_SBOM=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_icu=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_freetype=ON -DINPUT_freetype=qt -DFEATURE_system_freetype=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
    -DCMAKE_C_FLAGS=-DPCRE2_DISABLE_JIT
)

# The files whose absence makes a prefix broken, beside the checksums it keeps of all its files.
windows_qt_required=(
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Svg.dll bin/Qt6Test.dll
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll plugins/styles/qmodernwindowsstyle.dll
    lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6Svg/Qt6SvgConfig.cmake lib/cmake/Qt6Test/Qt6TestConfig.cmake
)

windows_qt_key() {
    local here
    here=$(dirname "${BASH_SOURCE[0]}")
    {
        windows_qt_sources
        dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev cmake ninja-build
        printf '%s\n' "${windows_qt_configure_options[@]}"
        cat "${BASH_SOURCE[0]}" "$here/../cmake/mingw-w64.cmake"
    } | sha256sum | cut -c1-16
}

# windows_qt_healthy PREFIX: whether PREFIX was finished and is unchanged since.
windows_qt_healthy() {
    local prefix=$1 file
    [ -s "$prefix/.complete" ] || return 1
    for file in "${windows_qt_required[@]}"; do
        [ -s "$prefix/$file" ] || return 1
    done
    (cd "$prefix" && sha256sum --quiet --strict -c .complete >/dev/null 2>&1)
}

# windows_qt_build PREFIX LOG: fetches the sources and builds both modules into PREFIX, which must not exist.
windows_qt_build() {
    local prefix=$1 log=$2 work toolchain jobs sources module
    toolchain=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../cmake/mingw-w64.cmake")
    jobs=$(nproc)
    work=$(mktemp -d "$prefix.build.XXXXXX")
    sources=$(windows_qt_sources)
    echo "Building Qt for Windows once ($sources, $jobs jobs); log in $log" >&2
    # Debian's source index for this release, in an apt configuration of its own.
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    local codename mirror
    # shellcheck disable=SC1091
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(debianroot_mirror) || exit 1
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" >"$work/apt/sources.list"
    cat >"$work/apt/apt.conf" <<CONF
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/none";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt/cache";
CONF
    # shellcheck disable=SC2086 # $sources is a list of package=version words
    {
        APT_CONFIG=$work/apt/apt.conf apt-get -q update &&
            (cd "$work/src" && APT_CONFIG=$work/apt/apt.conf apt-get -q source ${sources})
    } >"$log" 2>&1 || { tail -n 20 "$log" >&2; windows_qt_fail "could not fetch Debian's sources $sources"; }

    for module in qtbase qtsvg; do
        local dir
        dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "qt6-${module#qt}-*" | head -1)
        [ -d "$dir" ] || windows_qt_fail "the unpacked source of $module is missing in $work/src"
        local options=()
        [ "$module" = qtbase ] && options=("${windows_qt_configure_options[@]}")
        {
            echo "== $module: configure" &&
                cmake -S "$dir" -B "$work/build-$module" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
                    -DZARNAVIA_QT_WINDOWS="$prefix.stage" -DQT_HOST_PATH=/usr \
                    -DCMAKE_INSTALL_PREFIX="$prefix.stage" "${options[@]}" &&
                echo "== $module: build" && cmake --build "$work/build-$module" --parallel "$jobs" &&
                echo "== $module: install" && cmake --install "$work/build-$module"
        } >>"$log" 2>&1 || {
            grep -E -m 20 'error|Error|FAILED' "$log" >&2 || true
            tail -n 30 "$log" >&2
            windows_qt_fail "building $module for Windows failed; the whole log is $log"
        }
    done
    # The licences of Qt and of the code it bundles, which go out with every copy of the game.
    mkdir -p "$prefix.stage/share/licenses"
    for module in base svg; do
        local dir
        dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "qt6-$module-*" | head -1)
        cp -r "$dir/LICENSES" "$prefix.stage/share/licenses/qt$module"
        cp "$dir/debian/copyright" "$prefix.stage/share/licenses/qt$module/debian-copyright"
    done
    echo "$sources" >"$prefix.stage/share/licenses/SOURCES"
    # shellcheck disable=SC2094
    (cd "$prefix.stage" && find . -type f ! -name .complete -print0 | sort -z | xargs -0 sha256sum >.complete)
    rm -rf "$work"
    mv "$prefix.stage" "$prefix"
}

# windows_qt_prefix CACHE: the prefix of the Qt for Windows in the folder CACHE, built if need be.
windows_qt_prefix() {
    local cache=$1 key prefix
    key=$(windows_qt_key)
    prefix=$cache/qt-windows-$key
    mkdir -p "$cache"
    (
        exec 8>>"$cache/qt-windows.lock"
        flock 8 || windows_qt_fail "could not take the lock $cache/qt-windows.lock"
        windows_qt_healthy "$prefix" && exit 0
        if [ -e "$prefix" ]; then
            echo "The Qt for Windows in $prefix is incomplete or changed: building it again" >&2
        fi
        rm -rf "$prefix" "$prefix.stage" "$prefix".build.*
        # Prefixes made from anything else are of no more use.
        find "$cache" -mindepth 1 -maxdepth 1 -name 'qt-windows-*' ! -name "qt-windows-$key*" -exec rm -rf {} +
        local started=$SECONDS
        windows_qt_build "$prefix" "$cache/qt-windows-$key.log"
        windows_qt_healthy "$prefix" || windows_qt_fail "the Qt for Windows just built in $prefix is incomplete"
        echo "Qt for Windows built in $((SECONDS - started)) s: $prefix" >&2
    ) || exit 1
    echo "$prefix"
}
