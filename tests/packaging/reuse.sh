#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `reuse lint` on the source tree: every file has its copyright and licence, and every licence its text in
# LICENSES/. reuse leaves out what Git ignores; outside a Git checkout it would read the build folder as
# well, so a build folder inside such a tree makes the check impossible (exit 77, skipped).
set -euo pipefail
source=$1 build=$2
command -v reuse >/dev/null || { echo "FAIL: reuse is not installed (Debian package reuse)" >&2; exit 1; }
if ! git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    case $(realpath "$build")/ in
    "$(realpath "$source")"/*)
        echo "$source is no Git checkout and holds the build folder $build, whose files carry no licence"
        exit 77
        ;;
    esac
fi
reuse --root "$source" lint
