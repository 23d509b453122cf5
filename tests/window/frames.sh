# The frames of a build of another machine (or of this machine's game on
# sdl12-compat), pixel for pixel those of this machine's game on classic SDL (the reference: REFERENCE_SLIDIX, with its own
# REFERENCE_FIXED_RAND and REFERENCE_WAIT_MARK) with the same draws: a whole
# won game, its first board, the board after each key, and the win picture.
# Both games play in copies of the same data directory (DATA_DIR).
. "$(dirname "$0")/lib.sh"

[ -n "${REFERENCE_SLIDIX:-}" ] || skip "no reference game to compare with (REFERENCE_SLIDIX)"
[ -n "${SLIDIX_LAUNCHER:-}" ] || [ "$(realpath "$SLIDIX")" != "$(realpath "$REFERENCE_SLIDIX")" ] ||
    [ "$sdl_library" != classic ] || skip "this game on classic SDL is the reference itself"

start_x
"$PLAN_WIN" "$tmp/draws" "$tmp/keys" >"$tmp/plan.log" 2>&1 || { fail "no plan for a won game: $(cat "$tmp/plan.log")"; finish; }
read -r -a keys <"$tmp/keys"

# The reference first, on this machine's classic SDL whatever the test's
# library path: its frames after each key, once it waits again.
tested=("${game[@]}") tested_mark=$WAIT_MARK tested_rand=$FIXED_RAND
game=("$REFERENCE_SLIDIX") WAIT_MARK=$REFERENCE_WAIT_MARK
dir=$(new_workdir reference)
start_game "$dir" -u LD_LIBRARY_PATH LD_PRELOAD="$REFERENCE_FIXED_RAND" FIXED_RAND_FILE="$tmp/draws"
id=$(wait_window) || { fail "the reference game opened no window"; finish; }
shot "$tmp/reference-0.png"
for i in "${!keys[@]}"; do
    inputs 2 press "$id" "${keys[i]}" || fail "the reference game did not take ${keys[i]}"
    shot "$tmp/reference-$((i + 1)).png"
done
covered "$tmp/reference-${#keys[@]}.png" && pass "the reference game is won, its picture up" ||
    fail "the reference game ended without its win picture"
repeat_until_gone close_window "$id"
wait_exit
check "the reference game ends with status 0" 0 "$status"

# The game under test, frame by frame: each frame must come to equal the
# reference's (a busy machine may draw late).
game=("${tested[@]}") WAIT_MARK=$tested_mark
dir=$(new_workdir tested)
start_game "$dir" LD_PRELOAD="$tested_rand" FIXED_RAND_FILE="$tmp/draws"
id=$(wait_window) || { fail "no window"; finish; }
differing=()
shot_until "$tmp/tested-0.png" same_picture "$tmp/reference-0.png" || differing+=(first)
# near_picture A B: identical but for a rounding of each colour channel.
near_picture() { [ "$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1)" = 0 ]; }
for i in "${!keys[@]}"; do
    press "$id" "${keys[i]}"
    reference="$tmp/reference-$((i + 1)).png"
    equal=same_picture
    # SDL 2 under sdl12-compat blends the translucent end picture with a
    # rounding of its own: there that frame need only be near the reference's.
    [ "$sdl_library" = sdl12-compat ] && covered "$reference" && equal=near_picture
    shot_until "$tmp/tested-$((i + 1)).png" "$equal" "$reference" ||
        { differing+=("$((i + 1)):${keys[i]}"); break; }
done
check "the first board and the frame after each of the ${#keys[@]} keys equal the reference's" "" "${differing[*]}"
[ -n "${KEEP_SHOTS:-}" ] && cp "$tmp"/*.png "$KEEP_SHOTS"/
repeat_until_gone close_window "$id"
wait_exit
check "a window close ends it with status 0" 0 "$status"

finish
