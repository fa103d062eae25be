#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Signing as a distributor does it: with a self-signed code-signing certificate given to tools/windows-package.sh,
# the program, the uninstaller packed in the installer and the installer carry signatures that osslsigncode
# verifies over the whole of each file, and the signed installer still installs and uninstalls silently.
# Usage: signing.sh BUILD
# The package is made in a subshell, whose variables stay its own.
# shellcheck disable=SC2030,SC2031
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$(dirname "$0")/../..")
. "$(dirname "$0")/winesession.sh"
tmp=$(mktemp -d)
WINESESSION_TMP=$tmp
command -v osslsigncode >/dev/null || winesession_fail "osslsigncode is missing (Debian package osslsigncode)"

# The certificate, its key and its password: a PKCS#12 file as a certificate authority's would be.
head -c 24 /dev/urandom | base64 >"$tmp/password.txt"
openssl req -x509 -newkey rsa:3072 -nodes -keyout "$tmp/key.pem" -out "$tmp/cert.pem" -days 2 \
    -subj '/CN=Zarnavia test signer' -addext extendedKeyUsage=codeSigning 2>/dev/null
openssl pkcs12 -export -inkey "$tmp/key.pem" -in "$tmp/cert.pem" -out "$tmp/cert.p12" -passout "file:$tmp/password.txt"

# The package made again from this build's program and icon, into a folder of the test's own.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
mkdir -p "$tmp/build/windows"
cp "$build/zarnavia.exe" "$tmp/build/"
cp "$build/windows/zarnavia.ico" "$tmp/build/windows/"
version=$(cache CMAKE_PROJECT_VERSION)
(
    cd "$source"
    . tools/windows-package.sh
    ZARNAVIA_SIGN_PKCS12=$tmp/cert.p12 ZARNAVIA_SIGN_PASSWORD_FILE=$tmp/password.txt \
        windows_package "$tmp/build" "$(cache ZARNAVIA_QT_WINDOWS)" "$version" "$(cache ZARNAVIA_SOURCE_URL)"
) || winesession_fail "the signed package could not be made"
setup=$tmp/build/zarnavia-$version-setup.exe

# verified FILE: signed by the test's certificate, the digest over the file as it is now equal to the signed one.
verified() {
    # shellcheck disable=SC2015 # all three hold, or it fails
    osslsigncode verify -CAfile "$tmp/cert.pem" -in "$1" >"$tmp/verify.txt" 2>&1 &&
        grep -q '^Signature verification: ok' "$tmp/verify.txt" &&
        grep -q 'Subject: /\?CN *= *Zarnavia test signer' "$tmp/verify.txt" || {
        cat "$tmp/verify.txt" >&2
        winesession_fail "$1 is not signed, or its signature does not cover it"
    }
}
verified "$tmp/build/zarnavia-$version/zarnavia.exe"
unzip -q -o "$tmp/build/zarnavia-$version-windows-x64.zip" "zarnavia-$version/zarnavia.exe" -d "$tmp/zip"
verified "$tmp/zip/zarnavia-$version/zarnavia.exe"
verified "$setup"
# A changed byte is caught: the check looks at the file, not only at the signature's presence.
cp "$setup" "$tmp/changed.exe"
printf 'Z' | dd of="$tmp/changed.exe" bs=1 seek=$(($(stat -c %s "$setup") / 2)) conv=notrunc 2>/dev/null
! osslsigncode verify -CAfile "$tmp/cert.pem" -in "$tmp/changed.exe" >/dev/null 2>&1 ||
    winesession_fail "osslsigncode verified an installer with a changed byte"

winesession_start "$build" "$tmp/prefix"
dir='C:\Program Files\Zarnavia'
winesession_probe line "\"$(winesession_win "$setup")\" /S" || winesession_fail "the signed installer failed"
wineserver -w
installed=$WINEPREFIX/drive_c/Program\ Files/Zarnavia
verified "$installed/uninstall.exe"
verified "$installed/zarnavia.exe"
winesession_probe line "\"$dir\\uninstall.exe\" /S" || winesession_fail "the signed uninstaller failed"
wineserver -w
[ ! -e "$installed" ] || winesession_fail "the signed uninstaller left $installed"
echo "PASS: the program, the uninstaller and the installer are signed over their whole files; the signed installer installs and uninstalls"
