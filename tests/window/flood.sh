# Floods in the real game: ten thousand queued events of every kind with no
# growth of the resident size and no change to the board.
. "$(dirname "$0")/lib.sh"

start_x
dir=$(new_workdir flood)
# A first board with 2s in row 0, columns 1 and 3, and no new tile after it.
printf '1 0 1 1 0 1 %s' "$(yes 1 | head -n 12 | tr '\n' ' ')" >"$tmp/draws"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status"; }
# flood ID ROUNDS: five events a round, in one stream: a motion, a key press and
# release, a button press and release.
flood() {
    local id=$1 i args=()
    for i in $(seq "$2"); do
        args+=(mousemove --window "$id" $((20 + i % 600)) $((20 + i % 440))
            key --window "$id" --delay 0 a
            click --window "$id" --delay 0 1)
    done
    xdotool "${args[@]}" 2>/dev/null
}
# slide_to ID KEY BOARD: presses KEY until the board shows BOARD, at most 60 s.
# The key comes after the flood, so once the board shows it the game has
# taken (or dropped) every event of the flood; a press that meets SDL's queue
# still full of them is dropped like them, and the next one goes through.
slide_to() {
    local limit i
    limit=$((SECONDS + $(bound 60)))
    while [ "$SECONDS" -le "$limit" ]; do
        press "$1" "$2"
        for i in 1 2 3 4; do
            shot "$tmp/slide.png"
            board_is "$3" "$tmp/slide.png" && return 0
            running || return 1
            sleep 0.25
        done
    done
    return 1
}

start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/draws"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/start.png" || fail "no board"
check "the first board" ".T.T............" "$(board "$tmp/start.png")"
# Neither flood moves a tile: each slide after one starts from the board that
# the slide before it left.
flood "$id" 20
slide_to "$id" Left "T..............." && pass "after 100 events the game plays on" ||
    fail "after 100 events a slide to the left never showed"
rss_100=$(rss)
flood "$id" 2000
slide_to "$id" Right "...T............" && pass "after 10,100 events the game plays on" ||
    fail "after 10,100 events a slide to the right never showed"
rss_10000=$(rss)
echo "resident size: $rss_100 kB after 100 events, $rss_10000 kB after 10,100"
[ $((rss_10000 - rss_100)) -le 64 ] && pass "the resident size grows by at most 64 kB" ||
    fail "the resident size grew from $rss_100 kB to $rss_10000 kB"
repeat_until_gone close_window "$id"
wait_exit
check "a window close ends it with status 0" 0 "$status"

finish
