#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start after start, the window lands where the start-position formula puts it, with the frame the window
# manager really draws, in each of COUNT starts in a row: under fluxbox, which frames a window only after it
# has been mapped, or under openbox with the game starved of CPU, pinned to one core that two busy loops share
# and at the lowest priority (or at NICE); or under openbox at a fractional or whole scale factor, set by the
# assignment SCALE (such as QT_SCALE_FACTOR=1.75), within a device pixel of the formula in device pixels.
# Usage: placement.sh GAME fluxbox|starved|scaled [COUNT [NICE|SCALE]]
set -euo pipefail
game=$1 how=$2 count=${3:-10} nice=${4:-19}
. "$(dirname "$0")/xsession.sh"
xsession_private_bus "$@"
run=("$game")
case $how in
fluxbox) xsession_start 1280 1024 fluxbox ;;
starved)
    xsession_start 1280 1024 openbox
    for _ in 1 2; do
        taskset -c 0 bash -c 'while :; do :; done' &
        XSESSION_HELPERS="${XSESSION_HELPERS:-} $!"
    done
    run=(taskset -c 0 nice -n "$nice" "$game")
    ;;
scaled)
    # Room for the board at three times its size.
    xsession_start 3000 2000 openbox
    run=(env "$4" "$game")
    ;;
*) xsession_fail "usage: placement.sh GAME fluxbox|starved|scaled [COUNT [NICE|SCALE]]" ;;
esac

misplaced=()
for start in $(seq "$count"); do
    xsession_start_game 120 "${run[@]}" || xsession_fail "start $start: the window did not appear"
    pid=$XSESSION_GAME win=$XSESSION_WINDOW
    xsession_wait_placed "$win" 15 || misplaced+=("start $start: $XSESSION_PLACEMENT")
    wmctrl -i -c "$win"
    xsession_wait_exit "$pid" 60 || xsession_fail "start $start: the game did not end when its window was closed"
done
[ ${#misplaced[@]} = 0 ] || xsession_fail "$how: ${#misplaced[@]} of $count starts misplaced: $(printf '%s; ' "${misplaced[@]}")"
echo "PASS ($how): $count starts in a row, each placed by the formula"
