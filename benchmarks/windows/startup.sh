#!/usr/bin/env bash
# Start-up of slidix.exe under Wine on Xvfb, next to minimal_sdl.exe (the
# minimal SDL program of benchmarks/minimal_sdl.c, cross-built the same way)
# under Wine: from the execve of wine to the window being mapped, and to its
# first frame (a pixel of the window showing what the program paints: the
# background for the game, the grey fill for the minimal program). Medians of
# interleaved runs, with a wineserver kept running between them, as on a
# desktop where Wine is already up. Prints figures; asserts nothing.
#
# usage: benchmarks/windows/startup.sh [BUILD-WINDOWS-DIR [RUNS]]   (defaults: build-windows, 9)
# After scripts/windows.sh, which builds both programs.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$(cd "${1:-$root/build-windows}" && pwd) || exit 1
runs=${2:-9}
export SLIDIX_EXE="$out/game/slidix.exe" DRAWS_EXE="$out/game/slidix_draws.exe" XCLOSE=true DATA_DIR="$root/data"
export WINEPREFIX="$out/benchmark-prefix"
minimal="$out/game/minimal_sdl.exe"
for file in "$SLIDIX_EXE" "$minimal"; do
    [ -e "$file" ] || { echo "no $file: run scripts/windows.sh first"; exit 1; }
done
# shellcheck source=../../tests/windows/lib.sh
. "$root/tests/windows/lib.sh"

cc -O2 -o "$tmp/first_frame" "$root/benchmarks/windows/first_frame.c" -lX11 || exit 1
start_x
unset SDL_VIDEODRIVER
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix $WINEPREFIX"
    timeout 180 wineboot --init >/dev/null 2>&1
    timeout 60 wineserver -w
fi
wineserver -p
dir=$(new_game_dir startup)
cp "$minimal" "$dir/minimal_sdl.exe"
read -r -a background <<<"$(rgb "$DATA_DIR/back.png" 600 460)"

# started PROGRAM: one start; prints "MAPPED-NS FRAME-NS" (nothing if it failed).
started() {
    case $1 in
    slidix) (cd "$dir" && "$tmp/first_frame" Slidix 600 460 "${background[@]}" wine slidix.exe 2>/dev/null) ;;
    minimal) (cd "$dir" && "$tmp/first_frame" 'Minimal SDL' 320 240 250 250 250 wine minimal_sdl.exe 2>/dev/null) ;;
    esac
}

# median COLUMN: of that column of the numbers on standard input, in ms.
median() {
    awk -v c="$1" '{print $c}' | sort -n | awk '{v[NR] = $1} END {
        if (NR == 0) { print "nan"; exit }
        printf "%.0f ms", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1e6 }'
}

# One start of each, not counted: Wine's own files are then in the page cache.
started slidix >/dev/null
started minimal >/dev/null
: >"$tmp/slidix"
: >"$tmp/minimal"
for i in $(seq "$runs"); do
    if [ $((i % 2)) = 1 ]; then
        started slidix >>"$tmp/slidix"
        started minimal >>"$tmp/minimal"
    else
        started minimal >>"$tmp/minimal"
        started slidix >>"$tmp/slidix"
    fi
done
echo "start-up under Wine, median of $(wc -l <"$tmp/slidix") and $(wc -l <"$tmp/minimal") interleaved runs:"
echo "  slidix.exe:      window mapped $(median 1 <"$tmp/slidix"), first frame $(median 2 <"$tmp/slidix")"
echo "  minimal_sdl.exe: window mapped $(median 1 <"$tmp/minimal"), first frame $(median 2 <"$tmp/minimal")"
