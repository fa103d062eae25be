# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The game as Windows users receive it. Source it inside the Debian root, then call
# `windows_package BUILD QT VERSION SOURCE_URL`: it makes BUILD/zarnavia-VERSION (the portable folder),
# BUILD/zarnavia-VERSION-windows-x64.zip and BUILD/zarnavia-VERSION-setup.exe.
#
# The folder holds the program, the DLLs it loads and what they load in turn (Qt, the MinGW runtime),
# found by reading their imports, so nothing is shipped that is not used; Qt's Windows platform and
# style plugins; Qt's Russian translation, for the cards' buttons; a qt.conf that points Qt at them; and
# the licences with where the sources are.
#
# Signed where a certificate is given: ZARNAVIA_SIGN_PKCS12 names a PKCS#12 file (.pfx, .p12) with the
# code-signing certificate and its key, ZARNAVIA_SIGN_PASSWORD_FILE a file whose first line is its password,
# and ZARNAVIA_SIGN_TIMESTAMP, if set, a time-stamping server's URL. osslsigncode then signs the program,
# the uninstaller before it is packed into the installer, and the installer; unsigned otherwise.

windows_package_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The MinGW runtime's folders, where libstdc++, libgcc and winpthreads are.
windows_package_runtime_dirs() {
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libgcc_s_seh-1.dll)"
    echo /usr/x86_64-w64-mingw32/lib
}

# windows_package_imports FILE: the DLL names FILE imports, in lower case.
windows_package_imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]'
}

# windows_package_copy_deps STAGE DIR...: copies into STAGE every DLL that a program or DLL in STAGE imports
# and that one of the DIRs holds, until nothing is missing; the rest are Windows' own.
windows_package_copy_deps() {
    local stage=$1 file name dir found
    shift
    local pending=1
    while [ "$pending" = 1 ]; do
        pending=0
        while IFS= read -r -d '' file; do
            for name in $(windows_package_imports "$file"); do
                [ -n "$(find "$stage" -maxdepth 1 -iname "$name" -print -quit)" ] && continue
                found=
                for dir in "$@"; do
                    found=$(find "$dir" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
                    [ -n "$found" ] && break
                done
                [ -n "$found" ] || continue
                cp "$found" "$stage/"
                pending=1
            done
        done < <(find "$stage" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
    done
}

# windows_package_signer SCRIPT URL: writes SCRIPT, which signs the file it is given in place, and prints
# nothing; or, with no certificate given, writes nothing.
windows_package_signer() {
    local script=$1 url=$2
    rm -f "$script"
    [ -n "${ZARNAVIA_SIGN_PKCS12:-}" ] || return 0
    [ -f "$ZARNAVIA_SIGN_PKCS12" ] || windows_package_fail "ZARNAVIA_SIGN_PKCS12: $ZARNAVIA_SIGN_PKCS12 is missing"
    [ -f "${ZARNAVIA_SIGN_PASSWORD_FILE:-}" ] ||
        windows_package_fail "ZARNAVIA_SIGN_PASSWORD_FILE must name the file with the certificate's password"
    command -v osslsigncode >/dev/null || windows_package_fail "osslsigncode is missing (Debian package osslsigncode)"
    local args=(sign -pkcs12 "$(realpath "$ZARNAVIA_SIGN_PKCS12")" -readpass "$(realpath "$ZARNAVIA_SIGN_PASSWORD_FILE")"
                -h sha256 -n Zarnavia -i "$url")
    [ -z "${ZARNAVIA_SIGN_TIMESTAMP:-}" ] || args+=(-ts "$ZARNAVIA_SIGN_TIMESTAMP")
    {
        echo 'set -euo pipefail'
        printf 'osslsigncode'
        printf ' %q' "${args[@]}"
        # shellcheck disable=SC2016 # the arguments of the script written here
        printf ' -in "$1" -out "$1.signed" >/dev/null\n'
        # shellcheck disable=SC2016
        echo 'mv "$1.signed" "$1"'
    } >"$script"
}

windows_package() {
    local build qt=$2 version=$3 url=$4
    # makensis reads paths from the script's own folder: every path here is absolute.
    build=$(realpath "$1")
    local stage=$build/zarnavia-$version zip=$build/zarnavia-$version-windows-x64.zip
    local setup=$build/zarnavia-$version-setup.exe signer=$build/windows/sign.sh
    rm -rf "$stage" "$zip" "$setup"
    mkdir -p "$build/windows"
    windows_package_signer "$signer" "$url"
    mkdir -p "$stage/plugins/platforms" "$stage/plugins/styles" "$stage/translations" "$stage/licences"
    cp "$build/zarnavia.exe" "$stage/"
    cp "$qt/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
    cp "$qt/plugins/styles/qmodernwindowsstyle.dll" "$stage/plugins/styles/"
    cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/" ||
        windows_package_fail "Qt's Russian translation is missing (Debian package qt6-translations-l10n)"
    printf '[Paths]\r\nPrefix = .\r\n' >"$stage/qt.conf"
    local dirs
    mapfile -t dirs < <(windows_package_runtime_dirs)
    windows_package_copy_deps "$stage" "$qt/bin" "${dirs[@]}"
    local dll
    for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Svg.dll libstdc++-6.dll libwinpthread-1.dll; do
        [ -e "$stage/$dll" ] || windows_package_fail "$dll was not found for the portable folder"
    done
    # Qt's DLLs carry their symbol tables, the program its debugging information: none of it is needed to run.
    find "$stage" \( -iname '*.exe' -o -iname '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
    if [ -f "$signer" ]; then
        bash "$signer" "$stage/zarnavia.exe" || windows_package_fail "could not sign zarnavia.exe"
    fi

    # The licences: the game's, Qt's with those of what Qt bundles, and the MinGW runtime's.
    cp LICENSES/GPL-3.0-or-later.txt "$stage/licences/zarnavia-GPL-3.0-or-later.txt"
    cp -r "$qt/share/licenses/qtbase" "$qt/share/licenses/qtsvg" "$stage/licences/"
    mkdir -p "$stage/licences/mingw-w64"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/mingw-w64/gcc-copyright.txt"
    cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64/mingw-w64-copyright.txt"
    local sources
    sources=$(cat "$qt/share/licenses/SOURCES")
    local base=${sources#qt6-base=} svg=${sources#*qt6-svg=}
    base=${base%% *}
    # Read with Notepad: UTF-8 with a byte-order mark, Windows line ends.
    {
        printf '\xef\xbb\xbf'
        cat <<TEXT
Зарнавия $version — свободная программа: её можно распространять и изменять на условиях GNU General
Public License, версии 3 или (по вашему выбору) любой более поздней. Её полный текст — ниже и в файле
licences\\zarnavia-GPL-3.0-or-later.txt. Гарантий нет.
Исходный код игры: $url
Игра использует Qt ${base%%+*} (The Qt Company Ltd. и другие) на условиях GNU LGPL версии 3; тексты её лицензий
и лицензий входящих в неё библиотек — в папках licences\\qtbase и licences\\qtsvg. Исходный код Qt — пакеты
Debian qt6-base $base и qt6-svg $svg: https://sources.debian.org/src/qt6-base/$base/ и
https://sources.debian.org/src/qt6-svg/$svg/. Библиотеки среды выполнения MinGW-w64 — licences\\mingw-w64.

Zarnavia $version is free software: you can redistribute it and/or modify it under the terms of the GNU
General Public License, version 3 or (at your option) any later version; its full text follows and is in
licences\\zarnavia-GPL-3.0-or-later.txt. There is no warranty.
The game's source code: $url
The game uses Qt ${base%%+*} (The Qt Company Ltd. and others) under the GNU LGPL version 3; the texts of its licences
and of the libraries it includes are in licences\\qtbase and licences\\qtsvg. Qt's source code is Debian's
qt6-base $base and qt6-svg $svg: https://sources.debian.org/src/qt6-base/$base/ and
https://sources.debian.org/src/qt6-svg/$svg/. The MinGW-w64 runtime libraries: licences\\mingw-w64.

TEXT
        cat LICENSES/GPL-3.0-or-later.txt
    } | sed 's/$/\r/' >"$stage/LICENCE.txt"

    (cd "$build" && zip -q -r -9 "$(basename "$zip")" "$(basename "$stage")") ||
        windows_package_fail "could not make $zip"

    # The uninstaller removes the files one by one and then the folders, deepest first.
    local files=$build/windows/uninstall-files.nsh
    # shellcheck disable=SC2016 # $INSTDIR is NSIS's
    {
        (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while IFS= read -r f; do
            printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
        done
        (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while IFS= read -r d; do
            printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
        done
    } >"$files"
    local sign=()
    [ ! -f "$signer" ] || sign=(-DSIGN="bash $signer")
    makensis -V2 -INPUTCHARSET UTF8 "${sign[@]}" -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" \
        -DLICENCE="$stage/LICENCE.txt" -DICON="$build/windows/zarnavia.ico" -DSOURCE_URL="$url" \
        -DOUTFILE="$setup" data/windows/zarnavia.nsi >"$build/windows/makensis.log" 2>&1 || {
        cat "$build/windows/makensis.log" >&2
        windows_package_fail "makensis could not make $setup"
    }
}
