# The window tests' steps for a Windows game (SLIDIX names a .exe): the game
# under Wine. Sourced by tests/window/lib.sh last, over its Linux steps; the
# Windows tests (tests/windows/lib.sh) and the window tests run against the
# Windows build (tests/windows/CMakeLists.txt) both come through here.
#
# Needs WINEPREFIX, a Wine prefix made ready by tests/windows/wineboot.sh.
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
# slidix_draws.exe writes the state of its event wait to $tmp/mark (mark).
start_wine() {
    local dir=$1 exe=$2
    shift 2
    rm -f "$tmp/mark"
    (cd "$dir" && exec env -u SDL_VIDEODRIVER "$@" "WAIT_MARK_FILE=$tmp/mark" wine "$exe" >"$dir/out" 2>"$dir/err") &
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

# The game is a Windows program that Wine runs: wine in front of it.
launcher=(wine)
game=(wine "$SLIDIX")

# No preloading reaches a Windows program: the Windows test game
# (slidix_draws.exe) has fixed_rand.c and wait_mark.c linked in, which read
# FIXED_RAND_FILE and FIXED_RAND_AFTER, and write WAIT_MARK_FILE. with_mark
# drops LD_PRELOAD, names the mark's file, lets SDL choose its video driver,
# and keeps the game's messages on Wine's standard output (SDL_STDIO_REDIRECT=0)
# rather than in stdout.txt beside the executable.
with_mark() {
    marked=()
    while [ "${1:-}" = -u ]; do
        marked+=("$1" "$2")
        shift 2
    done
    marked+=(-u SDL_VIDEODRIVER SDL_STDIO_REDIRECT=0 "WAIT_MARK_FILE=$tmp/mark")
    rm -f "$tmp/mark"
    local argument
    for argument in "$@"; do
        case $argument in
        LD_PRELOAD=*) ;;
        *) marked+=("$argument") ;;
        esac
    done
}

# mark: the state the game wrote to its mark's file; a word before its first
# wait, nothing once it has ended.
mark() {
    kill -0 "$game_pid" 2>/dev/null || return 1
    tr -d '\r' <"$tmp/mark" 2>/dev/null || echo starting
}

# text FILE: the game's output, its line ends as on Linux (the C library of
# Windows writes CR-LF; tests/windows/stdio.sh checks those).
text() { tr -d '\r' <"$1"; }

# Wine runs the game as the prefix's owner: no other user.
no_other_user="the Wine prefix belongs to root: the game cannot run as another user in it"
