#!/usr/bin/env bash
# Takes the README's picture of the window, docs/images/window.png, again: the
# game built in build/ (./scripts/play.sh or cmake --build build), run under a
# private Xvfb on fixed draws (tests/tools/fixed_rand.c, preloaded), one turn
# to the left, the window cut from the screen. The same build gives the same
# bytes. Installs what it needs that is missing (Xvfb, xdotool, ImageMagick),
# as the two commands do.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/setup.sh"
need_packages gcc xvfb xdotool imagemagick
game=${SLIDIX:-$root/build/slidix}
out=${1:-$root/docs/images/window.png}
[ -x "$game" ] || { echo "screenshot.sh: no game at $game: build it first (./scripts/play.sh, or cmake -S . -B build && cmake --build build)" >&2; exit 1; }

tmp=$(mktemp -d /tmp/slidix-screenshot-XXXXXX)
xvfb_pid="" game_pid=""
cleanup() {
    # The game first, so that it does not see its display go away.
    [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; }
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$tmp/fixed_rand.so" "$root/tests/tools/fixed_rand.c"
# The first board, cell by cell (one draw a cell, and one more for each tile:
# 0 for a 4, 1 for a 2); no tile after it.
#   2 2 . .
#   4 4 . 2
#   . . 2 .
#   4 . . 2
echo "0 1 0 1 1 1  0 0 0 0 1 0 1  1 1 0 1 1  0 0 1 1 0 1" >"$tmp/draws"

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 300); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")" SDL_VIDEODRIVER=x11

(cd "$root/data" && exec env LD_PRELOAD="$tmp/fixed_rand.so" FIXED_RAND_FILE="$tmp/draws" "$game") &
game_pid=$!
id=""
for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name '^Slidix' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "screenshot.sh: no window" >&2; exit 1; }

# window SHOT: the window cut from the whole screen.
window() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
# settled SHOT: waits until two shots a little apart are the same picture.
settled() {
    window "$tmp/a.png"
    for _ in $(seq 100); do
        sleep 0.2
        window "$1"
        [ "$(compare -metric AE "$tmp/a.png" "$1" null: 2>&1)" = 0 ] && return 0
        cp "$1" "$tmp/a.png"
    done
    echo "screenshot.sh: the window never settled" >&2
    exit 1
}
settled "$tmp/first.png"
xdotool windowfocus "$id"
xdotool key --delay 60 Left
# The turn is played once the window differs from the first board.
for _ in $(seq 100); do
    window "$tmp/now.png"
    [ "$(compare -metric AE "$tmp/first.png" "$tmp/now.png" null: 2>&1)" != 0 ] && break
    sleep 0.2
done
settled "$tmp/turn.png"
mkdir -p "$(dirname "$out")"
convert "$tmp/turn.png" -strip -define 'png:exclude-chunks=date,time' +set date:create +set date:modify "$out"
echo "screenshot.sh: wrote $out ($(identify -format '%wx%h' "$out"), $(stat -c %s "$out") bytes)"
