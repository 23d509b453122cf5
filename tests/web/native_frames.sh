# The desktop game's frames that the browser test compares the page with: the
# real binary under Xvfb, with the same random draws (fixed_rand) and the same
# keys as the page will get. Each frame is written as raw RGB, 640 x 480.
#
# Usage: bash native_frames.sh OUTDIR
# Needs SLIDIX, XCLOSE, FIXED_RAND, PLAN_WIN and DATA_DIR, as the window tests do.
# Writes into OUTDIR:
#   two.draws                 a first board of two 2s (row 0, columns 1 and 3)
#   two.first.rgb             that board
#   two.left.rgb              after Left: one 4 in the corner
#   lost.first.rgb            sixteen 4s (every draw 0)
#   lost.end.rgb              after Left: the loss picture over the last board
#   won.draws, won.keys       a won game, planned with the game's own rules
#   won.end.rgb               the win picture over the winning board
#   *.bare.rgb                the same boards without the font: no text at all,
#                             to tell the text from the pictures beneath it
. "$(dirname "$0")/../window/lib.sh"

out=$1
mkdir -p "$out"
start_x

# frame NAME: the window's 640 x 480 from the screenshot NAME.png, as raw RGB.
frame() {
    convert "$tmp/$1.png" -crop 640x480+0+0 +repage -depth 8 "rgb:$out/$1.rgb"
}

# A first board of two 2s and no tile after it, as tests/window/play.sh has it.
draws=""
for cell in . 2 . 2 . . . . . . . . . . . .; do
    case $cell in 2) draws+="0 1 " ;; *) draws+="1 " ;; esac
done
echo "$draws" >"$out/two.draws"

for font in with bare; do
    suffix=""
    [ "$font" = bare ] && suffix=.bare
    dir=$(new_workdir "game-$font")
    [ "$font" = bare ] && rm "$dir/times.ttf"

    start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$out/two.draws"
    id=$(wait_window) || fail "no window"
    wait_board "$id" "$tmp/two.first$suffix.png" || fail "the first board never appeared"
    frame "two.first$suffix"
    press "$id" Left
    shot_until "$tmp/two.left$suffix.png" board_is "T..............." || fail "Left did not merge the 2s"
    frame "two.left$suffix"
    repeat_until_gone close_window "$id"
    wait_exit

    start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_AFTER=0
    id=$(wait_window) || fail "no window"
    wait_board "$id" "$tmp/lost.first$suffix.png" || fail "the full board never appeared"
    frame "lost.first$suffix"
    press "$id" Left
    shot_until "$tmp/lost.end$suffix.png" covered || fail "no loss picture"
    # The picture seen whole: the game waits again once it has drawn it.
    wait_idle "$(taken)" || fail "the game does not wait after the loss"
    shot "$tmp/lost.end$suffix.png"
    frame "lost.end$suffix"
    repeat_until_gone close_window "$id"
    wait_exit
done

"$PLAN_WIN" "$out/won.draws" "$out/won.keys" >"$tmp/plan.log" 2>&1 || fail "no plan for a won game: $(cat "$tmp/plan.log")"
dir=$(new_workdir won)
start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$out/won.draws"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/won.first.png" || fail "the board never appeared"
# shellcheck disable=SC2046
press "$id" $(cat "$out/won.keys")
shot_until "$tmp/won.end.png" covered || fail "no win picture"
wait_idle "$(taken)" || fail "the game does not wait after the win"
shot "$tmp/won.end.png"
frame won.end
repeat_until_gone close_window "$id"
wait_exit

finish
