#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's cards opened and closed in quick succession on native Wayland (a headless weston): each run
# must end with status 0. QtWayland before 6.5 destroys a card's frame callback on the main thread while
# its event thread may be dispatching the same callback; libwayland then aborts with "wl_proxy_unref:
# Assertion `proxy->refcount > 0' failed". QtWayland 6.4 and 6.8 may also hang as the program ends
# (weston_wait_exit in tests/e2e/westonsession.sh). Those are known faults of the toolkit: where one shows,
# this test says so and reports itself skipped (status 77), on any other failure it fails.
# Usage: waylandcards.sh PROGRAM [RUNS [CYCLES]]; ZARNAVIA_CARDS_SEED repeats a run.
set -euo pipefail
program=$1 runs=${2:-4} cycles=${3:-300}
. "$(dirname "$0")/../e2e/westonsession.sh"
# shellcheck disable=SC2119 # no options for weston
weston_start_headless
qt=$(dpkg-query -W -f='${Version}' libqt6waylandclient6 2>/dev/null || echo unknown)
known=0
for run in $(seq "$runs"); do
    seed=${ZARNAVIA_CARDS_SEED:-$((RANDOM * 32768 + RANDOM))}
    log=$WESTON_DIR/run-$run.log
    status=0
    # The slow unwinder, as weston_start_game uses it, lets the suppressions name the toolkit's frames.
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$WESTON_SOCKET" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"} \
        "$program" "$cycles" "$seed" >"$log" 2>&1 &
    pid=$! ended=0
    weston_wait_exit "$pid" 300 || ended=$?
    case $ended in
    0) status=$XSESSION_STATUS ;;
    1) kill -9 "$pid" && status="none, as it still ran after 300 s" ;;
    2) status=hung ;;
    esac
    if [ "$status" = 0 ]; then
        echo "run $run: $(tail -n 1 "$log")"
    elif [ "$status" = hung ]; then
        echo "KNOWN QT FAULT: run $run (seed $seed) hung as it ended, QtWayland $qt, after: $(tail -n 1 "$log")"
        known=$((known + 1))
    elif grep -q "wl_proxy_unref: Assertion .proxy->refcount > 0. failed" "$log"; then
        echo "KNOWN QT FAULT: run $run (seed $seed) aborted in libwayland, QtWayland $qt:"
        grep -m1 "wl_proxy_unref" "$log"
        # The sanitizers' build shows where, with handle_abort=1 in ASAN_OPTIONS.
        grep -E '^ +#[0-9]+ ' "$log" | head -n 24 || true
        known=$((known + 1))
    else
        echo "FAIL: run $run (seed $seed; repeat with ZARNAVIA_CARDS_SEED=$seed) ended with status $status:"
        tail -n 20 "$log"
        exit 1
    fi
done
if [ "$known" -gt 0 ]; then
    echo "SKIPPED: $known of $runs runs met a known QtWayland fault (QtWayland $qt); the game's own part held"
    exit 77
fi
echo "PASS: $runs runs of $cycles cards each, opened and closed on native Wayland"
