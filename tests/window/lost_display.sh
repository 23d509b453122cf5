# The display going away under the game: the X server killed while the game
# waits in its turn loop, on its end screen and in its final wait, and while it
# draws. Each time the game ends within a second, with one line on standard
# error and status 1, using no processor meanwhile, and keeps what it wrote on
# standard output. Each case has an X server of its own, killed under the game.
. "$(dirname "$0")/lib.sh"

hz=$(getconf CLK_TCK)
# ticks PID: user + system clock ticks of the whole process so far; empty once
# it has ended (the shell reaps its children at once).
ticks() {
    sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'
}

# ends_within_a_second WHERE TICKS-BEFORE: follows the game for at most a
# second, in steps of 20 ms, once its display has gone, then checks how it ended.
ends_within_a_second() {
    local where=$1 before=${2:-0} last=${2:-0} now i
    for i in $(seq 50); do
        now=$(ticks "$game_pid")
        [ -n "$now" ] || break
        last=$now
        sleep 0.02
    done
    running && fail "$where: the game still runs a second after its display went" ||
        pass "$where: the game ended within a second"
    # A spinning process would burn most of that second; a few ticks cover a
    # busy machine.
    if [ $((last - before)) -le 5 ]; then
        pass "$where: no processor used meanwhile ($((last - before)) ticks of $((1000 / hz)) ms)"
    else
        fail "$where: $((last - before)) ticks of $((1000 / hz)) ms used after the display went"
    fi
    wait_exit 5
    check "$where: status 1" 1 "$status"
    check "$where: one line on standard error" "Lost the connection to the display $DISPLAY" "$(cat "$dir/err")"
}

# lose_display WHERE: kills the X server under the waiting game.
lose_display() {
    local before
    before=$(ticks "$game_pid")
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    ends_within_a_second "$1" "${before:-0}"
}

dir=$(new_workdir lost)
rm "$dir/alphabox.png"  # a message on standard output, which must not be lost
message=$'\nImpossible de charger " alphabox.png "'

# play_to WHERE: a new X server and a new game on it, brought to WHERE: its
# turn loop, its end screen or its final wait. Every draw 0 fills the board
# with 4s, and one slide loses.
play_to() {
    start_x
    start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_AFTER=0
    id=$(wait_window) || fail "$1: no window"
    wait_board "$id" "$tmp/board.png" || fail "$1: the board never appeared"
    [ "$1" = "turn loop" ] && return
    press "$id" Left
    shot_until "$tmp/end.png" covered || fail "$1: the end picture never appeared"
    [ "$1" = "end screen" ] && return
    inputs 2 click "$id"
    running && pass "$1: the click left the game waiting" || fail "$1: the game ended on the click"
}

for where in "turn loop" "end screen" "final wait"; do
    play_to "$where"
    wait_idle "$(taken)" || fail "$where: the game does not wait"
    lose_display "$where"
    check "$where: standard output kept" "${message}x" "$(cat "$dir/out"; echo x)"
done

# While drawing: the X server is killed inside the game's second flip, before
# that flip reaches the display. The events that the window's opening brings
# may lead to it (sdl12-compat posts more of them than classic SDL); else
# pointer motions over the window do.
start_x
start_game "$dir" LD_PRELOAD="$KILL_IN_FLIP" KILL_IN_FLIP_PID="$xvfb_pid" KILL_IN_FLIP_AT=2
limit=$((SECONDS + $(bound 60)))
i=0
while [ "$SECONDS" -le "$limit" ]; do
    i=$((i + 1))
    kill -0 "$xvfb_pid" 2>/dev/null || break
    id=$(xdotool search --name '^Slidix' 2>/dev/null | head -n 1)
    [ -n "$id" ] && move_mouse "$id" $((100 + i % 300)) 100
    sleep 0.1
done
kill -0 "$xvfb_pid" 2>/dev/null && fail "drawing: the game never drew a second frame"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
ends_within_a_second "drawing" "$(ticks "$game_pid")"

finish
