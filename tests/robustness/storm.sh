#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server under a storm of random input: presses of every mouse button on
# the flags, the buttons and the board, moves and releases inside and beyond the window, and the game's
# keys. The game must live through it and end with status 0: by "X" whenever the storm presses it (the
# game then starts again for the rest of the storm), and by the close box once the storm is over.
# ZARNAVIA_STORM_SEED repeats a storm; ZARNAVIA_STORM_ACTIONS sets its length.
set -euo pipefail
game=$1
seed=${ZARNAVIA_STORM_SEED:-$(($(date +%s%N) % 1000000))}
actions=${ZARNAVIA_STORM_ACTIONS:-400}
RANDOM=$seed
. "$(dirname "$0")/../e2e/xsession.sh"
xsession_private_bus "$@"
# The storm ends games right after they start, before Qt's own start-up is done with the session bus. Under
# the sanitizers their allocations keep whole stacks, so that LeakSanitizer's suppressions can name Qt's
# frames (tests/lsan.supp): the fast unwinder stops inside Qt's libraries, which keep no frame pointers.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
xsession_start 1280 1024
fail() { xsession_fail "$* (storm seed $seed; repeat with ZARNAVIA_STORM_SEED=$seed)"; }
echo "Storm seed $seed, $actions actions"

buttons=(1 1 1 1 2 3 8 9)
keys=(Escape Tab shift+Tab space Return KP_Enter)
card_keys=(Escape space Return)
done_actions=0
restarts=0
read -r x_left x_top _ x_height <<<"$XSESSION_BUTTON_X_RECT"

start_game() {
    # The pointer away from where the window opens: a button under it would open with its hover face, and
    # the storm may have left it over "X".
    xdotool mousemove 0 0
    xsession_start_game 60 "$game" || fail "the window did not appear"
    pid=$XSESSION_GAME win=$XSESSION_WINDOW
    xsession_wait_ready "$win"
    read -r cx cy _ < <(xsession_client "$win")
    # Where a flag probably stands: the start stack, then wherever one was carried to.
    grips=("${XSESSION_POINT[blue_flag]}" "${XSESSION_POINT[green_flag]}" "${XSESSION_POINT[yellow_red_flag]}")
    held=()
}

release_held() {
    local b
    for b in "${held[@]}"; do
        xdotool mouseup "$b" 2>/dev/null || true
    done
    held=()
}

# The cards shown now: their titles are the square numbers, "Finish!" and "Справка".
cards() {
    xdotool search --all --onlyvisible --pid "$pid" --name '^([0-9]+|Finish!|Справка)$' 2>/dev/null || true
}
card_open() {
    [ -n "$(cards)" ]
}

# The game may end at any moment by "X", with status 0; it then starts again for the rest of the storm.
check_alive() {
    xsession_wait_exit "$pid" 0 || return 0
    [ "$XSESSION_STATUS" = 0 ] || fail "the game died with status $XSESSION_STATUS after $done_actions actions"
    restarts=$((restarts + 1))
    release_held
    start_game
}

start_game
while [ "$done_actions" -lt "$actions" ]; do
    check_alive
    roll=$((RANDOM % 100))
    if [ $roll -lt 35 ]; then
        # A press inside the client area only: outside it the window manager's menus and frames would
        # take it. While a card is up, its keys instead, as the board takes no input then.
        if card_open; then
            xdotool key "${card_keys[$((RANDOM % ${#card_keys[@]}))]}" 2>/dev/null || true
        else
            b=${buttons[$((RANDOM % ${#buttons[@]}))]}
            if [ $((RANDOM % 2)) = 0 ]; then
                read -r x y <<<"${grips[$((RANDOM % ${#grips[@]}))]}"
                x=$((x + RANDOM % 7 - 3))
                y=$((y + RANDOM % 7 - 3))
            else
                # Anywhere but on "X", which would end the game too often.
                x=$((RANDOM % XSESSION_CLIENT_WIDTH))
                y=$((RANDOM % XSESSION_CLIENT_HEIGHT))
                [ $x -ge $((x_left - 4)) ] && [ $y -ge $((x_top - 4)) ] && y=$((y - x_height - 15))
            fi
            cmd=(mousemove $((cx + x)) $((cy + y)) mousedown "$b")
            # Carried along the board and let go, mostly; otherwise left held for what follows.
            if [ $((RANDOM % 3)) != 0 ]; then
                for ((m = RANDOM % 4; m > 0; m--)); do
                    cmd+=(mousemove $((cx + RANDOM % 900 - 60)) $((cy + RANDOM % 640 - 60)))
                done
                x=$((RANDOM % 700))
                y=$((RANDOM % XSESSION_CLIENT_HEIGHT))
                cmd+=(mousemove $((cx + x)) $((cy + y)) mouseup "$b")
                grips+=("$x $y")
            else
                held+=("$b")
            fi
            xdotool "${cmd[@]}" 2>/dev/null || true
        fi
    elif [ $roll -lt 55 ]; then
        # Anywhere, the window's edges and beyond included.
        xdotool mousemove $((cx + RANDOM % 1000 - 110)) $((cy + RANDOM % 720 - 100)) 2>/dev/null || true
    elif [ $roll -lt 70 ]; then
        if [ ${#held[@]} -gt 0 ]; then
            i=$((RANDOM % ${#held[@]}))
            xdotool mouseup "${held[$i]}" 2>/dev/null || true
            held=("${held[@]:0:$i}" "${held[@]:$((i + 1))}")
        fi
    elif [ $roll -lt 75 ]; then
        card_open || xdotool mousemove $((cx + RANDOM % XSESSION_CLIENT_WIDTH)) $((cy + RANDOM % XSESSION_CLIENT_HEIGHT)) click $((4 + RANDOM % 2)) \
            2>/dev/null || true
    else
        xdotool key "${keys[$((RANDOM % ${#keys[@]}))]}" 2>/dev/null || true
    fi
    done_actions=$((done_actions + 1))
    [ $((done_actions % 25)) = 0 ] && sleep 0.05
done

# The storm is over: let go of every button, close every card, shown or minimised (a minimised one would keep
# the board blocked), then the close box. A game that is still behind with the storm's input may open a card
# from it after that, and the card then refuses the close box: each round closes the cards again first.
all_cards() {
    xdotool search --all --pid "$pid" --name '^([0-9]+|Finish!|Справка)$' 2>/dev/null || true
}
close_cards() {
    local card
    for _ in $(seq 100); do
        check_alive
        [ -z "$(all_cards)" ] && return 0
        for card in $(all_cards); do
            xdotool windowactivate --sync "$card" key Escape 2>/dev/null || true
        done
        sleep 0.2
    done
    fail "a card stayed open: $(for card in $(all_cards); do xdotool getwindowname "$card"; done | tr '\n' ' ')"
}
release_held
xdotool mousemove $((cx + 400)) $((cy + 250))
for round in $(seq 4); do
    close_cards
    xsession_close "$win"
    xsession_wait_exit "$pid" 10 && break
done
if [ -n "${XSESSION_GAME:-}" ]; then
    shown=$(for w in $(xdotool search --all --pid "$pid" --name . 2>/dev/null); do
        echo "$w \"$(xdotool getwindowname "$w")\" $(xwininfo -id "$w" | sed -n 's/^  Map State: //p')" \
            "$(xprop -id "$w" WM_STATE _NET_WM_STATE _NET_WM_DESKTOP 2>/dev/null | tr -s '\n\t' '  ');"
    done)
    shown="$shown; the current desktop: $(xprop -root _NET_CURRENT_DESKTOP | sed 's/.* = //')"
    kill "$pid"
    fail "the close box did not end the game after the storm, $round times; its windows: ${shown//$'\n'/ }"
fi
[ "$XSESSION_STATUS" = 0 ] || fail "exit status $XSESSION_STATUS after the storm"
echo "PASS: $actions actions, $restarts ends by X on the way, then the close box; status 0 each time"
