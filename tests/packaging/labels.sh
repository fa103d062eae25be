#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test has exactly one label, unit (no display), e2e (an X server or a Wayland compositor) or
# packaging, so that `ctest -L unit` runs everything that needs no display.
set -euo pipefail
build=$1
ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, sys
wrong = []
for test in json.load(sys.stdin)["tests"]:
    labels = next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"), [])
    if len(labels) != 1 or labels[0] not in ("unit", "e2e", "packaging"):
        wrong.append("%s: %s" % (test["name"], labels or "no label"))
if wrong:
    sys.exit("FAIL: tests without exactly one of unit, e2e, packaging:\n" + "\n".join(wrong))
print("every test has one label")
'
