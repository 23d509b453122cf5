# Shared set-up of the window benchmarks, sourced with the build directory as
# its argument (default build/): the game and data that tests/window/lib.sh
# drives, a check that the build made what a benchmark needs, and lib.sh itself.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 1
export SLIDIX="$build/slidix" XCLOSE="$build/tests/xclose" WAIT_MARK="$build/tests/libwait_mark.so" DATA_DIR="${SLIDIX_DATA_DIR:-$root/data}"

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
