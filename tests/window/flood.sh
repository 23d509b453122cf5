# Floods and long play in the real game: ten thousand queued events of every kind
# with no growth of the resident size and no change to the board, and a game
# under valgrind whose lost memory does not grow with the number of frames.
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

# Under valgrind: the same game, once with 30 frames and once with 300; the
# memory lost at the end must be the same.
if ! command -v valgrind >/dev/null; then
    echo "SKIPPED valgrind: not installed"
    finish
fi
# lost LOG: definitely and indirectly lost bytes, from the leak summary of the
# game's own log; "none" without one (the game did not end under valgrind).
lost() {
    local definitely indirectly
    grep -q 'LEAK SUMMARY\|All heap blocks were freed' "$1" 2>/dev/null || { echo none; return; }
    definitely=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$1" | tr -d ,)
    indirectly=$(sed -n 's/.*indirectly lost: \([0-9,]*\) bytes.*/\1/p' "$1" | tr -d ,)
    echo "$((${definitely:-0} + ${indirectly:-0}))"
}
for frames in 30 300; do
    start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/draws" \
        valgrind --leak-check=full --errors-for-leak-kinds=none --log-file="$tmp/valgrind-$frames.%p.log" \
        --suppressions="$(dirname "$0")/valgrind.supp"
    # start_game runs "$SLIDIX" after the environment: valgrind takes it as its
    # program. Its start-up takes minutes beside another test.
    pid=$game_pid
    started=$SECONDS
    id=$(wait_window '^Slidix' 900) || { fail "valgrind: no window"; break; }
    echo "valgrind, $frames frames: the game waited for its first event after $((SECONDS - started)) s"
    args=()
    for i in $(seq "$frames"); do args+=(mousemove --window "$id" $((20 + i % 600)) 200); done
    xdotool "${args[@]}" 2>/dev/null
    # The close request comes after the motions: the game draws them first.
    repeat_until_gone close_window "$id"
    wait_exit 900
    check "valgrind, $frames frames: status 0" 0 "$status"
    # One log a process: SDL 2 (under sdl12-compat) forks helpers of its own,
    # whose summaries must not mix with the game's.
    mv "$tmp/valgrind-$frames.$pid.log" "$tmp/valgrind-$frames.log" 2>/dev/null
    grep -q 'ERROR SUMMARY: 0 errors' "$tmp/valgrind-$frames.log" && pass "valgrind, $frames frames: no error" ||
        fail "valgrind, $frames frames: $(grep 'ERROR SUMMARY' "$tmp/valgrind-$frames.log")"
done
echo "lost at the end: $(lost "$tmp/valgrind-30.log") bytes after 30 frames, $(lost "$tmp/valgrind-300.log") after 300"
[ "$(lost "$tmp/valgrind-30.log")" != none ] && pass "valgrind: a leak summary of the game" || fail "valgrind: no leak summary in the game's log"
check "the memory lost does not grow with the frames" "$(lost "$tmp/valgrind-30.log")" "$(lost "$tmp/valgrind-300.log")"

finish
