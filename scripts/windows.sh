#!/usr/bin/env bash
# Makes the Windows zip of Slidix: installs what is missing, cross-builds the
# libraries the game links (once: they are kept in build-windows/ for later
# runs), builds slidix.exe with CMake and MinGW-w64, and packs
# build-windows/slidix-<version>-windows-x86_64.zip.
#
# SDL_image 1.2.12 and SDL_ttf 2.0.11 come from their release archives, taken
# from the folder that SLIDIX_SOURCES names, else from ../shared/sources beside
# the repository, else downloaded from the SDL project, and checked against the
# hashes that the project knows (packaging/windows/fetch-sources.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/setup.sh"

out="$root/build-windows"
jobs=$(($(nproc) < 2 ? 1 : 2))
export SLIDIX_JOBS=$jobs

# Before any update of the package lists: the libraries' sources come from
# Debian's source packages.
need_source_lists
# gcc: FreeType's build runs a small tool of its own on the build machine.
need_packages gcc make cmake pkg-config file dpkg-dev zip g++-mingw-w64-x86-64 gcc-mingw-w64-x86-64 \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev curl ca-certificates

# The release archives of SDL_image and SDL_ttf, checked, in build-windows/sources.
sources="$out/sources"
"$root/packaging/windows/fetch-sources.sh" "$sources"

# The cross stack, kept under a key made of its recipe, the compiler, the two
# archives and the versions of Debian's source packages that the mirror lists:
# a change of any builds it again, in a new folder; older ones are removed.
key=$( {
    cat "$root/packaging/windows/build-stack.sh"
    (cd "$sources" && sha256sum SDL_image-1.2.12.tar.gz SDL_ttf-2.0.11.tar.gz)
    x86_64-w64-mingw32-gcc --version | head -n 1
    x86_64-w64-mingw32-gcc -v 2>&1 | grep '^Thread model'
    apt-cache showsrc zlib libpng1.6 freetype libsdl1.2 | grep -E '^(Package|Version):' | sort -u
} | sha256sum | cut -c1-16)
# SLIDIX_WINDOWS_STACKS names another folder to keep them in (the release
# test lends its clones the run's own).
stacks=${SLIDIX_WINDOWS_STACKS:-$out}
stack="$stacks/stack-$key"
if [ -f "$stack/complete" ]; then
    echo "Cross-built libraries: $stack (kept from an earlier run)"
else
    update_package_lists  # once a run: apt-get source needs the lists of now
    for old in "$stacks"/stack-*; do [ -e "$old" ] && rm -rf "$old"; done
    echo "Cross-building the libraries into $stack"
    started=$(date +%s)
    "$root/packaging/windows/build-stack.sh" "$stack/prefix" "$stack/work" "$sources"
    rm -rf "$stack/work"
    echo "$(($(date +%s) - started))" >"$stack/complete"
    echo "Cross-built the libraries in $(cat "$stack/complete") s"
fi

# The game, with the toolchain file; the test programs come with it (they are
# not packed). CMake keeps the toolchain and the libraries' paths it found:
# a new stack or a changed toolchain file needs a new build folder.
started=$(date +%s)
toolchain="$root/packaging/windows/x86_64-w64-mingw32.cmake"
game_key="$key $(sha256sum <"$toolchain" | cut -c1-16)"
[ "$(cat "$out/game/keys" 2>/dev/null)" = "$game_key" ] || rm -rf "$out/game"
cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DSLIDIX_WINDOWS_PREFIX="$stack/prefix" -DBUILD_TESTING=OFF -DSLIDIX_WINDOWS_TEST_PROGRAMS=ON >/dev/null
echo "$game_key" >"$out/game/keys"
cmake --build "$out/game" -j "$jobs"
echo "Built slidix.exe in $(($(date +%s) - started)) s"

# The zip: the game and its data files in one folder, with every licence and
# the versions of the libraries built in. Its bytes depend on the commit alone
# (make_zip).
version=$(sed -n 's/^project(Slidix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "windows.sh: no version in CMakeLists.txt" >&2; exit 1; }
name="slidix-$version-windows-x86_64"
stage="$out/stage"
rm -rf "$stage" "$out/$name.zip"
cmake --install "$out/game" --prefix "$stage/tmp" --strip >/dev/null
mkdir -p "$stage/$name/licenses"
mv "$stage/tmp/bin"/* "$stage/$name/"
rm -rf "$stage/tmp"
cp "$root/LICENSE" "$stage/$name/LICENSE.txt"
cp -r "$stack/prefix/licenses"/* "$stage/$name/licenses/"
mkdir -p "$stage/$name/licenses/mingw-w64"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/$name/licenses/mingw-w64/copyright"
{
    cat "$root/packaging/windows/LICENSES.txt"
    echo
    echo "The versions built into this slidix.exe (Debian's source packages by"
    echo "their Debian versions):"
    echo
    sed 's/^/  /' "$stack/prefix/licenses/versions.txt"
} >"$stage/$name/licenses/README.txt"
rm -f "$stage/$name/licenses/versions.txt"
make_zip "$out/$name.zip" "$stage" "$name"
echo "Made $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
