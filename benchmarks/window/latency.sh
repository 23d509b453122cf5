#!/usr/bin/env bash
# Key-to-screen latency under Xvfb: from a key press, typed through the X
# server's input, to the end of the flip of the frame that answers it. The
# game (a key that plays no turn, so every press is the same full redraw) next
# to its floor, a minimal SDL program that sleeps on the display connection as
# the game does and redraws on each event, and to the same program waiting with
# plain SDL_WaitEvent. Medians; prints figures, asserts nothing.
#
# usage: benchmarks/window/latency.sh [BUILD-DIR [PRESSES]]   (defaults: build, 200)
# SLIDIX_SDL=sdl12-compat measures on sdl12-compat (see common.sh).
set -u
. "$(dirname "$0")/common.sh" "${1:-}"
presses=${2:-200}
count_lib="$build/benchmarks/libcount_frames.so"
key_latency="$build/benchmarks/key_latency"
minimal="$build/benchmarks/minimal_sdl"
need "$SLIDIX" "$XCLOSE" "$count_lib" "$key_latency" "$minimal"

start_x
dir=$(new_workdir latency)

# measure NAME CAPTION PROGRAM...: starts PROGRAM with count_frames, waits for
# its window, lets its start-up settle, times the presses, closes it.
measure() {
    local name=$1 caption=$2 id result marked
    shift 2
    with_mark LD_PRELOAD="$count_lib" FRAME_COUNT_FILE="$tmp/frames" "$@"
    (cd "$dir" && exec env "${marked[@]}" >/dev/null 2>&1) &
    game_pid=$!
    id=$(wait_window "$caption") || { echo "  $name: no window"; return; }
    sleep 1
    result=$("$key_latency" "$id" "$tmp/frames" "$presses" 2>&1)
    printf '  %-44s %s\n' "$name:" "$result"
    repeat_until_gone close_window "$id"
    wait_exit 10
    echo "$result" | sed -n 's/^median \([0-9.]*\) us.*/\1/p' >"$tmp/$name.median"
}

echo "key press to the end of the answering flip, $presses presses each:"
measure "game" '^Slidix' "$SLIDIX"
measure "floor: minimal, asleep on the connection" '^Minimal SDL$' "$minimal" --wait-on-connection
measure "minimal, SDL_WaitEvent" '^Minimal SDL$' "$minimal"
game=$(cat "$tmp/game.median" 2>/dev/null)
floor=$(cat "$tmp/floor: minimal, asleep on the connection.median" 2>/dev/null)
wait_event=$(cat "$tmp/minimal, SDL_WaitEvent.median" 2>/dev/null)
if [ -n "$game" ] && [ -n "$floor" ] && [ -n "$wait_event" ]; then
    awk -v g="$game" -v f="$floor" -v w="$wait_event" 'BEGIN {
        printf "  game / floor: %.2f; game / SDL_WaitEvent: %.2f\n", g / f, g / w }'
fi
