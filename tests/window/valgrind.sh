# Long play under valgrind: the game, once with 30 frames and once with 300,
# makes no memory error, and the memory lost at the end is the same.
. "$(dirname "$0")/lib.sh"

command -v valgrind >/dev/null || skip "valgrind is not installed (Debian package valgrind)"
# valgrind runs programs of this machine's own architecture: it cannot follow
# the game inside an emulator.
[ -z "${SLIDIX_LAUNCHER:-}" ] || skip "valgrind cannot follow a game run by $SLIDIX_LAUNCHER"

start_x
dir=$(new_workdir valgrind)
# A first board with 2s in row 0, columns 1 and 3, and no new tile after it.
printf '1 0 1 1 0 1 %s' "$(yes 1 | head -n 12 | tr '\n' ' ')" >"$tmp/draws"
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
