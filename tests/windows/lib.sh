# Shared steps of the Windows tests: the real slidix.exe under Wine on a private
# Xvfb. Built on the Linux window tests' steps (tests/window/lib.sh: Xvfb, waits,
# screenshots, the board read from them); what differs under Wine is here.
#
# Needs in the environment, as tests/windows/CMakeLists.txt sets them:
#   SLIDIX_EXE   the slidix.exe under test
#   DRAWS_EXE    the same game with tests/tools/fixed_rand.c linked in
#   XCLOSE       tests/tools/xclose;  DATA_DIR  data/
#   WINEPREFIX   a Wine prefix made ready by tests/windows/wineboot.sh
# Every wait is bounded.
export SLIDIX="$SLIDIX_EXE"
# shellcheck source=../window/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"
export WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko prompt: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The Linux steps end the game; here the prefix's wineserver and the helper
# processes it started end too, before their X server goes.
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    timeout 20 wineserver -k 2>/dev/null
    timeout 20 wineserver -w 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}

# new_game_dir NAME [EXE]: a folder holding the data files and EXE (default
# SLIDIX_EXE) as slidix.exe, as the zip unpacks.
new_game_dir() {
    local dir
    dir=$(new_workdir "$1")
    cp "${2:-$SLIDIX_EXE}" "$dir/slidix.exe"
    echo "$dir"
}

# start_wine DIR EXE [ENV-ARGUMENTS ...]: runs EXE under Wine, in DIR, under
# env with these arguments; Wine's own output goes to DIR/out and DIR/err.
# SDL's video driver is its own choice here (the Linux steps ask for x11).
start_wine() {
    local dir=$1 exe=$2
    shift 2
    (cd "$dir" && exec env -u SDL_VIDEODRIVER "$@" wine "$exe" >"$dir/out" 2>"$dir/err") &
    game_pid=$!
}

# start_game DIR [ENV-ARGUMENTS ...]: runs DIR/slidix.exe so.
start_game() {
    local dir=$1
    shift
    start_wine "$dir" slidix.exe "$@"
}

# wait_window [WIDTHxHEIGHT]: prints the game window's id once it is mapped
# at its final size (Wine maps it at 640 x 480 first, then sizes it to the
# background), empty after 120 s or once the game has ended: a Wine process
# starts slower than a Linux one, and slower still beside another test.
# WIDTHxHEIGHT names the size to wait for (default: back.png's).
wait_window() {
    local size=${1:-$(image_size "$DATA_DIR/back.png")} id limit
    limit=$((SECONDS + $(bound 120)))
    while [ "$SECONDS" -le "$limit" ]; do
        id=$(xdotool search --onlyvisible --name '^Slidix' 2>/dev/null | head -n 1)
        if [ -n "$id" ] && [ "$(window_size "$id")" = "$size" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# With no window manager the keyboard follows the pointer: keys reach the
# window only while the pointer lies inside it. press ID KEY...: key presses
# and releases through the X test extension, 60 ms apart, with the pointer in
# the window.
press() {
    local id=$1
    shift
    xdotool mousemove --window "$id" 320 240 2>/dev/null
    xdotool key --delay 60 "$@" 2>/dev/null
}
