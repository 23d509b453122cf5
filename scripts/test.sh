#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/setup.sh"

# The Windows build below fetches Debian's source packages: their entries go in
# first, so that the one update of the package lists covers them too.
need_source_lists
need_packages "${build_packages[@]}" libgtest-dev libbenchmark-dev xvfb xdotool imagemagick \
    desktop-file-utils appstream dpkg-dev file binutils-mingw-w64-x86-64 valgrind zlib1g-dev \
    libsdl1.2-compat lintian libxtst-dev python3 cmark-gfm libspeechd2 dbus-daemon at-spi2-core devscripts
# The arm64 game and its package, with a root made of the package's Depends
# and a launcher that plays it there under qemu (scripts/arm.sh): the window
# tests play it too, as window-arm64.NAME.
"$root/scripts/arm.sh" arm64
build_game "$root/build" -DBUILD_TESTING=ON -DSLIDIX_ARM64_BUILD="$root/build-arm64"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

# The in-process suites once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
build_game "$root/build-sanitize" -DBUILD_TESTING=ON -DSLIDIX_SANITIZE=ON
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)" -L unit

# The web page: builds it with Emscripten (scripts/web.sh) and plays it in
# headless Chromium, comparing it with the desktop game's frames (tests/web/).
"$root/tests/web/run.sh"

# Windows: builds slidix.exe and its zip (scripts/windows.sh; the cross-built
# libraries are kept in build-windows/ for later runs) and runs the Windows
# tests (tests/windows/): the real slidix.exe under Wine, on their own Xvfb.
need_packages wine wine64 icoutils unzip xvfb xdotool imagemagick
"$root/scripts/windows.sh"
cmake -S "$root/tests/windows" -B "$root/build-windows/tests" -DSLIDIX_WINDOWS_BUILD="$root/build-windows" >/dev/null
cmake --build "$root/build-windows/tests"
ctest --test-dir "$root/build-windows/tests" --output-on-failure

# The Debian source package (debian/): built from the commit's tarball, with
# sbuild in a clean bookworm chroot (twice, for the bytes) and cross for
# arm64, its autopkgtest run in the chroot, lintian on each, and the package
# compared with CPack's from build/ (tests/debian/).
"$root/tests/debian/run.sh" "$root/build"

# Releases: the Windows build's source archives, and scripts/release.sh twice
# on this commit in two clones, byte for byte (tests/release/).
need_packages unzip imagemagick
"$root/tests/release/run.sh"
