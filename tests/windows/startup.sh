# slidix.exe under Wine: the window, its caption and size, the first board,
# arrow keys against the rules, other input against nothing, a close request,
# and the files SDL's entry makes and removes beside the executable.
. "$(dirname "$0")/lib.sh"

start_x
caption='Slidix      By Velmorin'

# The shipped game: caption, window at back.png's size, a first board with a
# tile, silence on every output, and a close request ends it with status 0.
dir=$(new_game_dir shipped)
start_game "$dir"
id=$(wait_window) || fail "no window at the background's size"
check "caption" "$caption" "$(xdotool getwindowname "$id")"
check "window size is back.png's" "$(image_size "$DATA_DIR/back.png")" "$(window_size "$id")"
wait_board "$id" "$tmp/first.png" && pass "the first board is drawn" || fail "no board on the screen"
case $(board "$tmp/first.png") in *T*) pass "it holds a tile" ;; *) fail "no tile on the first board" ;; esac
check_near "the background is drawn" "$(rgb "$DATA_DIR/back.png" 600 460)" "$(rgb "$tmp/first.png" 600 460)"
repeat_until_gone close_window "$id"
wait_exit 120
check "a close request ends it" 0 "$status"
check "no stdout.txt or stderr.txt is left" "" "$(cd "$dir" && ls stdout.txt stderr.txt 2>/dev/null)"
check "nothing on Wine's standard output" "" "$(cat "$dir/out")"
check "nothing on Wine's standard error" "" "$(cat "$dir/err")"

# Wine maps the window at 640 x 480 first: it then takes another background's size.
dir=$(new_game_dir large)
convert -size 720x560 xc:'#203040' PNG24:"$dir/back.png"
start_game "$dir"
id=$(wait_window 720x560) && pass "the window follows back.png's size" || fail "the window is not 720x560"
repeat_until_gone close_window "$id"
wait_exit 120
check "closed" 0 "$status"

# The same game with chosen draws (tests/tools/fixed_rand.c linked in): a 2 in
# row 0, columns 1 and 3; afterwards every draw is 1, which never places a tile.
dir=$(new_game_dir draws "$DRAWS_EXE")
printf '1 0 1 1 0 1 ' >"$dir/draws"
for i in $(seq 12); do printf '1 '; done >>"$dir/draws"
start_game "$dir" FIXED_RAND_FILE=draws
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/start.png" || fail "the board never appeared"
check "the chosen first board" ".T.T............" "$(board "$tmp/start.png")"

# Keys and clicks that are not arrows change nothing on the screen.
n=$(taken)
press "$id" a space Escape Return F1
click "$id" 1 50 450
click "$id" 3 600 20
move_mouse "$id" 320 240
wait_idle $((n + 14)) || fail "the game did not take the inputs"
shot "$tmp/after-others.png"
same_picture "$tmp/start.png" "$tmp/after-others.png" && pass "other keys, motion and clicks change nothing" ||
    fail "other keys, motion or clicks changed the window"

# Left merges the two 2s into a 4 in the corner (its label changes too); the
# other arrows carry it round; a slide that moves nothing changes nothing.
for step in "Left T..............." "Left T..............." "Right ...T............" "Down ...............T" \
    "Up ...T............"; do
    key=${step% *}
    press "$id" "$key"
    shot_until "$tmp/$key.png" board_is "${step#* }"
    check "after $key" "${step#* }" "$(board "$tmp/$key.png")"
done
# The cell in row 0, column 3 held a 2 at the start and holds the 4 now.
convert "$tmp/start.png" -crop 100x100+440+30 +repage "$tmp/cell-2.png"
convert "$tmp/Up.png" -crop 100x100+440+30 +repage "$tmp/cell-4.png"
differs_from "$tmp/cell-2.png" "$tmp/cell-4.png" && pass "the merged tile shows another number" ||
    fail "the merged tile shows the same picture as a 2"
repeat_until_gone close_window "$id"
wait_exit 120
check "a close request during play ends the game with status 0" 0 "$status"
check "no stdout.txt or stderr.txt is left" "" "$(cd "$dir" && ls stdout.txt stderr.txt 2>/dev/null)"

finish
