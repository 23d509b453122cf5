# Games under Wine to their end: a loss with chosen draws, the keys the end
# picture ignores, the click that dismisses it, the last wait and the key that
# ends it; and the shipped game with msvcrt's own rand, for forty turns. (Won
# games are played by the Linux window tests: the rules and the end screen are
# the same code.)
. "$(dirname "$0")/lib.sh"

start_x

# Every draw is 0: the first board is sixteen 4s, and the first slide to the
# left merges them into 8, 8 on each row and is refilled with 4s: lost.
dir=$(new_game_dir lost "$DRAWS_EXE")
start_game "$dir" FIXED_RAND_AFTER=0
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/full.png" || fail "the board never appeared"
check "a full first board" "TTTTTTTTTTTTTTTT" "$(board "$tmp/full.png")"
press "$id" Left
shot_until "$tmp/lost.png" covered || fail "no end picture"
check_near "the loss picture is up" "$(rgb "$DATA_DIR/loose.png" 320 240)" "$(rgb "$tmp/lost.png" 320 240)"
# Drawn as it is over the last board: where it is translucent, the tiles show through.
convert -size 100x100 "xc:$tile_colour" \( "$DATA_DIR/loose.png" -crop 100x100+110+30 +repage \) \
    -composite "$tmp/veiled-tile.png"
check_near "the last board shows through the picture" "$(rgb "$tmp/veiled-tile.png" 6 50)" "$(rgb "$tmp/lost.png" 116 80)"
inputs 8 press "$id" Left Up space Return || fail "the game did not take the keys"
shot "$tmp/lost-keys.png"
same_picture "$tmp/lost.png" "$tmp/lost-keys.png" && pass "keys leave the loss picture up" ||
    fail "a key changed the loss picture"
running && pass "keys do not end the end screen" || fail "the game ended on a key"
inputs 2 click "$id" 1 320 240
running && pass "after the click the game waits" || fail "the game ended on the click"
press "$id" x
wait_exit 120
check "a key in the last wait ends the game with status 0" 0 "$status"
check "no stdout.txt or stderr.txt is left" "" "$(cd "$dir" && ls stdout.txt stderr.txt 2>/dev/null)"

# The same loss, then a close request on the end picture: status 0.
start_game "$dir" FIXED_RAND_AFTER=0
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/full2.png" || fail "the board never appeared"
press "$id" Left
shot_until "$tmp/lost2.png" covered || fail "no end picture"
repeat_until_gone close_window "$id"
wait_exit 120
check "a close request on the end picture ends the game with status 0" 0 "$status"

# The shipped game with msvcrt's own rand: cycles of left, up, right, down.
# What the rules promise whatever the draws: a slide to the right never brings
# a tile and leaves every row packed against the right edge; the other slides
# do bring tiles now and then.
dir=$(new_game_dir shipped)
start_game "$dir"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/shipped.png" || fail "the board never appeared"
tiles() { local b=${1//./}; echo ${#b}; }
# packed_right FILE: true if every row of the screenshot's board is packed
# against the right edge.
packed_right() { board "$1" | grep -Eq '^((\.{4}|\.{3}T|\.{2}TT|\.TTT|TTTT)){4}$'; }
# settled FILE: a screenshot once two taken 0.2 s apart agree (at most 5 s).
settled() {
    local i
    for i in $(seq 20); do
        shot "$tmp/settle.png"
        sleep 0.2
        shot "$1"
        same_picture "$tmp/settle.png" "$1" && return 0
    done
}
settled "$tmp/turn.png"
before=$(board "$tmp/turn.png")
most=$(tiles "$before")
first=$most
right_ok=yes
for cycle in $(seq 10); do
    for key in Left Up Right Down; do
        press "$id" "$key"
        if [ "$key" = Right ]; then
            shot_until "$tmp/turn.png" packed_right ||
                right_ok="no: the rows of $(board "$tmp/turn.png") are not packed right"
        fi
        settled "$tmp/turn.png"
        after=$(board "$tmp/turn.png")
        case $after in *'?'*) break 2 ;; esac  # an end picture: the game is over
        [ "$key" = Right ] && [ "$(tiles "$after")" -gt "$(tiles "$before")" ] &&
            right_ok="no: $before, then $after after Right"
        [ "$(tiles "$after")" -gt "$most" ] && most=$(tiles "$after")
        before=$after
    done
done
check "a slide to the right brings no tile and packs every row right" yes "$right_ok"
[ "$most" -gt "$first" ] && pass "the other slides bring tiles ($first at first, up to $most)" ||
    fail "no tile ever came: $first at first, $most at most"
running && pass "the game plays on" || fail "the game ended"
repeat_until_gone close_window "$id"
wait_exit 120
check "a close request ends it with status 0" 0 "$status"

finish
