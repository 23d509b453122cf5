# Shared set-up of the window benchmarks, sourced with the build directory as
# its argument (default build/): the game and data that tests/window/lib.sh
# drives, a check that the build made what a benchmark needs, and lib.sh itself.
#
# A game of another architecture (scripts/arm.sh): its build folder as the
# argument, for the libraries preloaded into the game, with SLIDIX_GAME naming
# the command that runs it and XCLOSE this machine's xclose, for example
#   SLIDIX_GAME=build-arm64/slidix XCLOSE=build/tests/xclose \
#     benchmarks/window/memory.sh build-arm64/game 2000
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 1
export SLIDIX="$build/slidix" XCLOSE="${XCLOSE:-$build/tests/xclose}" WAIT_MARK="$build/tests/libwait_mark.so"
export DATA_DIR="${SLIDIX_DATA_DIR:-$root/data}"
if [ -n "${SLIDIX_GAME:-}" ]; then
    # The games start in scratch folders: the command by its full path.
    SLIDIX="$(cd "$(dirname "$SLIDIX_GAME")" && pwd)/$(basename "$SLIDIX_GAME")" || exit 1
fi

# need FILE...: stops unless the build has made each file.
need() {
    local file
    for file in "$@"; do
        [ -e "$file" ] || { echo "no $file: build first (cmake --build $build)"; exit 1; }
    done
}

# SLIDIX_SDL=sdl12-compat measures on SDL 1.2's interface over SDL 2, which
# Debian keeps beside the classic library (package libsdl1.2-compat).
case ${SLIDIX_SDL:-classic} in
classic) ;;
sdl12-compat)
    compat_dir=/usr/lib/$(gcc -print-multiarch 2>/dev/null)/sdl12-compat
    [ -e "$compat_dir/libSDL-1.2.so.0" ] || { echo "no sdl12-compat in $compat_dir: install libsdl1.2-compat"; exit 1; }
    export LD_LIBRARY_PATH="$compat_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    ;;
*) echo "SLIDIX_SDL is classic or sdl12-compat, not ${SLIDIX_SDL}"; exit 1 ;;
esac
echo "SDL 1.2: ${SLIDIX_SDL:-classic}${SDL_RENDER_DRIVER:+ (SDL 2 renderer: $SDL_RENDER_DRIVER)}"

# shellcheck source=../../tests/window/lib.sh
. "$root/tests/window/lib.sh"
