# Shared steps of the window tests: a private X server, the real game binary in a
# scratch working directory, key presses, clicks and close requests, screenshots.
#
# The game under test is a parameter: SLIDIX, the game binary, with DATA_DIR
# its data directory, and for a build of another machine SLIDIX_LAUNCHER, the
# words of the command that runs it (such as build-arm64/run-slidix, which
# runs an ARM program under qemu with the package's root as /). The preloaded
# libraries (WAIT_MARK, FIXED_RAND, ...) are then of the game's architecture;
# the tools the scripts run themselves (XCLOSE, PLAN_WIN, MAKE_PNG) are this
# machine's.
#
# Needs SLIDIX (the game), XCLOSE (tests/tools/xclose), WAIT_MARK
# (tests/tools/wait_mark, preloaded into every game started) and DATA_DIR
# (data/) in the environment, as CTest sets them. Each wait is for the state
# that the test checks next (the game waiting for an event, a picture on the
# screen, the process ended), bounded.
set -u

# The SDL 1.2 library under the game, as CTest chooses it through the library
# path: "classic", or "sdl12-compat" (the same interface over SDL 2).
sdl_library=${SLIDIX_SDL:-classic}
if [ -n "${SLIDIX_SDL_MISSING:-}" ]; then
    echo "SKIPPED: sdl12-compat is not installed (Debian package libsdl1.2-compat)"
    exit 77
fi

read -r -a launcher <<<"${SLIDIX_LAUNCHER:-}"
# game: the command that runs the game under test.
game=("${launcher[@]}" "$SLIDIX")

# skip REASON: the whole test cannot run here; says why, with CTest's status
# for a skipped test.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

failures=0
tmp=$(mktemp -d /tmp/slidix-window-XXXXXX)
xvfb_pid=""
game_pid=""

cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

pass() {
    echo "ok: $*"
}

# skipped_on LIBRARY DESCRIPTION REASON: on that library, says that the check
# is skipped there and why, and is true; elsewhere false. For a check that
# cannot hold on one of the two libraries:
#     skipped_on sdl12-compat "the check" "why" || check "the check" ...
skipped_on() {
    [ "$sdl_library" = "$1" ] || return 1
    echo "SKIPPED on $1: $2: $3"
}

# check DESCRIPTION EXPECTED ACTUAL
check() {
    if [ "$2" = "$3" ]; then
        pass "$1"
    else
        fail "$1: expected [$2], got [$3]"
    fi
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# Starts Xvfb on a free display and points DISPLAY at it.
start_x() {
    exec 3>"$tmp/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    local limit
    limit=$((SECONDS + 60))
    while [ "$SECONDS" -le "$limit" ]; do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    [ -s "$tmp/display" ] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n 1 "$tmp/display")"
    # x11 unless a test says otherwise: never a silent fall-back to a text-mode driver.
    export SDL_VIDEODRIVER=x11
}

# new_workdir NAME: a working directory holding a copy of every data file.
new_workdir() {
    local dir="$tmp/$1"
    mkdir -p "$dir"
    cp "$DATA_DIR"/*.png "$DATA_DIR"/times.ttf "$dir"/
    echo "$dir"
}

# with_mark ARGUMENTS...: sets `marked` to env's ARGUMENTS (-u NAME,
# NAME=VALUE, then a command) with WAIT_MARK (tests/tools/wait_mark.c) added to
# the preloads, so that the waits below can follow the game.
with_mark() {
    marked=()
    while [ "${1:-}" = -u ]; do
        marked+=("$1" "$2")
        shift 2
    done
    [ -n "${WAIT_MARK:-}" ] && marked+=("LD_PRELOAD=$WAIT_MARK")
    local argument
    for argument in "$@"; do
        case $argument in
        LD_PRELOAD=*) [ -n "${WAIT_MARK:-}" ] && argument+=":$WAIT_MARK" ;;
        esac
        marked+=("$argument")
    done
}

# start_game DIR [ENV-ARGUMENTS ...]: runs the game in DIR under env with these
# arguments (-u NAME, NAME=VALUE); its output goes to DIR/out and DIR/err.
start_game() {
    local dir=$1 marked
    shift
    with_mark "$@"
    (cd "$dir" && exec env "${marked[@]}" "${game[@]}" >"$dir/out" 2>"$dir/err") &
    game_pid=$!
}

# start_in DIR OUTPUT COMMAND...: runs COMMAND, such as an installed launcher,
# from the working directory DIR, as start_game runs the game; its output goes
# to OUTPUT.out and OUTPUT.err, so that DIR can be any directory, / included.
# A NAME=VALUE argument LD_PRELOAD=... in COMMAND (after env) keeps WAIT_MARK.
start_in() {
    local dir=$1 output=$2 marked
    shift 2
    with_mark "$@"
    (cd "$dir" && exec env "${marked[@]}" >"$output.out" 2>"$output.err") &
    game_pid=$!
}

# The bounds of the waits below, in seconds: far above the slowest honest
# time seen (CTest runs two window tests at once on two cores; an emulator
# or valgrind under the game multiplies every time), so that only a game that
# really never gets there reaches them. SLIDIX_WAIT_SCALE multiplies them
# (a test of a game run by an emulator sets it).
scale=${SLIDIX_WAIT_SCALE:-1}
bound() { echo $(($1 * scale)); }

# mark: the state that wait_mark gives the game's main thread (w<N> waiting
# for an event, r<N> at work, N events taken so far); another word before its
# first wait, nothing once it has ended.
mark() { cat "/proc/$game_pid/comm" 2>/dev/null; }

# taken: the number of events the game has taken so far.
taken() {
    local state
    state=$(mark)
    case $state in [wr][0-9]*) echo "${state#?}" ;; *) echo 0 ;; esac
}

# wait_idle [EVENTS [SECONDS]]: waits until the game waits for an event having
# taken at least EVENTS events (default 0: it is done setting up and waits
# for its first); false after SECONDS (60) or once the game has ended.
wait_idle() {
    local events=${1:-0} limit state
    [ -n "${WAIT_MARK:-}" ] || { echo "wait_idle: WAIT_MARK names no library: nothing to follow the game by" >&2; return 1; }
    limit=$((SECONDS + $(bound "${2:-60}")))
    while [ "$SECONDS" -le "$limit" ]; do
        state=$(mark) || return 1
        case $state in w[0-9]*) [ "${state#w}" -ge "$events" ] && return 0 ;; esac
        sleep 0.05
    done
    return 1
}

# inputs EVENTS COMMAND...: runs an input command (press, click, ...), then
# waits until the game has taken at least EVENTS more events and waits again
# (wait_idle): a key typed is two events (press and release), a click two,
# a motion one. False if the game ended meanwhile.
inputs() {
    local events=$1 before
    shift
    before=$(taken)
    "$@"
    wait_idle $((before + events))
}

# wait_window [NAME-PATTERN [SECONDS]]: once the game is done setting up and
# waits for its first event (wait_idle), prints the id of its window on view
# (or of the window whose name matches); false after SECONDS (60) or if the
# game ended. Setting up, the game sets its mode twice, and the window takes
# the background's size at the second (sdl12-compat even makes a new window
# there): the id and size read then are the ones that stay.
wait_window() {
    local pattern=${1:-^Slidix} id
    wait_idle 0 "${2:-60}" || return 1
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# wait_exit [SECONDS]: waits for the game to end and sets `status` to its exit
# status ("timeout" if it was still running after SECONDS (30), after which it
# is killed).
wait_exit() {
    local limit
    limit=$((SECONDS + $(bound "${1:-30}")))
    while [ "$SECONDS" -le "$limit" ]; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            game_pid=""
            return 0
        fi
        sleep 0.05
    done
    kill -9 "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
    status=timeout
}

running() {
    [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null
}

# repeat_until_gone COMMAND...: repeats an input until the game ends (at most
# 60 s), for inputs that a window still being set up may lose. Repeats are
# spaced so that SDL does not take a press for the key's auto-repeat.
repeat_until_gone() {
    local limit
    limit=$((SECONDS + $(bound 60)))
    while [ "$SECONDS" -le "$limit" ]; do
        running || return 0
        "$@" >/dev/null 2>&1
        sleep 0.25
    done
}

close_window() { "$XCLOSE" "$1"; }
# press ID KEY...: key presses (and releases), 60 ms apart, typed as a player
# types them: the window is given the keyboard focus (there is no window manager
# to do it), then the keys go through the X server's input (XTEST). Events sent
# to the window directly instead are synthetic, and SDL 2 under sdl12-compat
# drops some of them.
press() {
    local id=$1
    shift
    xdotool windowfocus "$id" 2>/dev/null
    xdotool key --delay 60 "$@" 2>/dev/null
}
# click ID [BUTTON [X Y]]
click() { xdotool mousemove --window "$1" "${3:-320}" "${4:-240}" click "${2:-1}" 2>/dev/null; }
move_mouse() { xdotool mousemove --window "$1" "${2:-300}" "${3:-200}" 2>/dev/null; }

# window_size ID: prints WIDTHxHEIGHT.
window_size() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    echo "${WIDTH}x${HEIGHT}"
}

# image_size FILE: prints WIDTHxHEIGHT of a picture.
image_size() {
    identify -format '%wx%h' "$1"
}

# shot FILE: a screenshot of the game's window as it shows on the screen, cut
# from the whole screen, so that its top-left is the window's. (Classic SDL
# opens the window at the top-left of the screen; sdl12-compat centres it;
# Wine puts it a little off the corner.) The whole screen while the game has
# no window on view.
shot() {
    local id X=0 Y=0 WIDTH HEIGHT
    id=$(xdotool search --onlyvisible --name '^Slidix' 2>/dev/null | head -n 1)
    if [ -n "$id" ] && eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')" &&
        [ -n "${WIDTH:-}" ]; then
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
    else
        import -window root "$1"
    fi
}

# pixel FILE X Y: prints the colour of one pixel, as "srgb(R,G,B)".
pixel() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# The board as a player sees it on the default pictures: 640 x 480 background,
# 100 x 100 cells, the cell in row r and column c at (110c + 110, 110r + 30).
tile_colour=$(pixel "$DATA_DIR/box.png" 6 50)
empty_colour=$(pixel "$DATA_DIR/alphabox.png" 6 50)

# board FILE: prints the 16 cells row by row, T for a tile, . for an empty cell,
# ? for anything else (the board not drawn yet, or covered).
board() {
    local format="" r c
    for r in 0 1 2 3; do
        for c in 0 1 2 3; do
            format+="%[pixel:p{$((110 * c + 116)),$((110 * r + 80))}] "
        done
    done
    local cell out=""
    for cell in $(convert "$1" -format "$format" info:); do
        case $cell in
        "$tile_colour") out+=T ;;
        "$empty_colour") out+=. ;;
        *) out+='?' ;;
        esac
    done
    echo "$out"
}

# wait_board ID FILE: waits (at most 30 s) until the board is on the screen,
# moving the mouse over the window to wake the game if it has drawn nothing yet;
# leaves the screenshot in FILE.
wait_board() {
    local limit i=0
    limit=$((SECONDS + $(bound 30)))
    while [ "$SECONDS" -le "$limit" ]; do
        shot "$2"
        case $(board "$2") in *'?'*) ;; *) return 0 ;; esac
        running || return 1
        i=$((i + 1))
        move_mouse "$1" $((200 + i % 100)) 200
        sleep 0.25
    done
    return 1
}

# rgb FILE X Y: prints "R G B" of one pixel, 0 to 255.
rgb() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# check_near DESCRIPTION "R G B" "R G B": each channel within 3 (SDL's alpha
# blending and ImageMagick's compositing round differently).
check_near() {
    local a=($2) b=($3) i
    for i in 0 1 2; do
        if [ -z "${a[i]:-}" ] || [ -z "${b[i]:-}" ] || [ $(((a[i] - b[i]) * (a[i] - b[i]))) -gt 9 ]; then
            fail "$1: expected about [$2], got [$3]"
            return
        fi
    done
    pass "$1"
}

# shot_until FILE TEST...: takes screenshots into FILE until TEST (a command,
# run with FILE appended) succeeds, at most 30 s: a busy machine may draw late.
shot_until() {
    local file=$1 limit
    shift
    limit=$((SECONDS + $(bound 30)))
    while [ "$SECONDS" -le "$limit" ]; do
        shot "$file"
        "$@" "$file" && return 0
        sleep 0.25
    done
    return 1
}

# draws_for CELLS: the draws of one spawn pass that puts a 2 on each cell marked
# 2 and a 4 on each cell marked 4 in CELLS (16 characters, row by row).
draws_for() {
    local cells=$1 i out=""
    for i in $(seq 0 15); do
        case ${cells:$i:1} in
        2) out+="0 1 " ;;
        4) out+="0 0 " ;;
        *) out+="1 " ;;
        esac
    done
    echo "$out"
}

# board_is EXPECTED FILE: true if the screenshot shows the board EXPECTED.
board_is() { [ "$(board "$2")" = "$1" ]; }

# covered FILE: true if something lies over part of the board (an end picture).
covered() { case $(board "$1") in *'?'*) return 0 ;; *) return 1 ;; esac; }

# differs_from A B: true if the screenshots differ in the window.
differs_from() { ! same_picture "$1" "$2"; }

# same_picture A B: true if the two screenshots are identical in the window.
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# text FILE: what the game wrote to FILE.
text() { cat "$1"; }
# Why no other user can run the game, where none can.
no_other_user=""

# A Windows game: the same steps under Wine.
case $SLIDIX in
*.exe) . "$(dirname "${BASH_SOURCE[0]}")/../windows/wine.sh" ;;
esac
