#!/usr/bin/env bash
# Cross-builds Slidix for ARM Linux on this machine and packs its Debian
# package, then makes a root to play it in under qemu:
#
#   ./scripts/arm.sh [--package] [arm64|armhf]     (arm64 when not given;
#                                                   --package: the package only)
#
# What it leaves, for ARCH (arm64 or armhf; the game's paths are the package's,
# packaging/install.cmake):
#
#   build-ARCH/slidix_<version>_ARCH.deb    the Debian package
#   build-ARCH/root/                        the package's Depends and what they
#                                           depend on, unpacked, with the
#                                           package itself unpacked in it
#   build-ARCH/root/usr/libexec/slidix/slidix   the game (an ARCH program)
#   build-ARCH/root/usr/share/slidix/       its data directory (the game reads
#                                           its pictures and font from the
#                                           directory it is started in)
#   build-ARCH/run-slidix [PROGRAM [ARG...]]
#                                           runs PROGRAM, an ARCH program given
#                                           by its path on this machine, under
#                                           qemu-user-static with the root as
#                                           its / for libraries (qemu -L); with
#                                           no PROGRAM, the game in its data
#                                           directory. The environment passes
#                                           through (LD_PRELOAD must name ARCH
#                                           libraries); a program, not a script
#                                           (packaging/arm/run.c).
#   build-ARCH/slidix [ARG...]              the game under qemu as run-slidix
#                                           runs it, in the current directory,
#                                           as a native build's slidix runs
#   build-ARCH/game/                        the CMake build folder; without
#                                           --package it also holds the ARCH
#                                           libraries that the window tests and
#                                           benchmarks preload, where a native
#                                           build has them: tests/libfixed_rand.so,
#                                           benchmarks/libcount_frames.so, ...
#                                           (packaging/arm/test-programs.cmake)
#
# It installs what is missing: the cross compiler, qemu-user-static and
# mmdebstrap, and the ARCH run-time packages of the libraries the game links,
# beside the machine's own (dpkg --add-architecture), which dpkg-shlibdeps reads
# to work out the package's Depends. The compiler's libraries and headers come
# from a sysroot of Debian's ARCH packages, unpacked without emulation
# (mmdebstrap), in build-ARCH/sysroot-ARCH, or in the folder that
# SLIDIX_ARM_SYSROOTS names. The sysroot and the root are kept between runs
# and made again when their package lists change (and the sysroot when the
# versions of its packages do). qemu falls back to this machine's files for a
# file the root lacks: the roots are made with /lib merged into /usr/lib, as
# the game's loader looks for them, and the script stops if a library that
# the game links is not in the root.
#
# Another architecture: see docs/arm.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/setup.sh"

package_only=false
arch=arm64
for argument in "$@"; do
    case $argument in
    --package) package_only=true ;;
    arm64 | armhf) arch=$argument ;;
    *) echo "usage: $0 [--package] [arm64|armhf]" >&2; exit 2 ;;
    esac
done
case $arch in
arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64-static ;;
armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm-static ;;
esac

out="$root/build-$arch"
mkdir -p "$out"
version=$(sed -n 's/^project(Slidix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "arm.sh: no version in CMakeLists.txt" >&2; exit 1; }
# The Debian release of the packages in the sysroot and the root: this
# machine's, whose ARCH run-time packages give the Depends.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || { echo "arm.sh: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }

# The headers and libraries the game is compiled and linked against, and the
# run-time packages of those libraries, for dpkg-shlibdeps.
sysroot_packages=(libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libx11-dev libstdc++-12-dev)
runtime_packages=(libsdl1.2debian libsdl-image1.2 libsdl-ttf2.0-0 libx11-6 libstdc++6 libgcc-s1 libc6)

need_packages cmake make pkg-config dpkg-dev file "g++-$triplet" qemu-user-static mmdebstrap
need_architecture "$arch"
need_packages "${runtime_packages[@]/%/:$arch}"

# extract_root DIR KEY PACKAGE...: DIR holds PACKAGE... and what they depend
# on, unpacked as Debian's ARCH packages of this release (no package scripts
# run: no emulation needed), /lib merged into /usr/lib. Kept while DIR/.key
# holds KEY; made again, in a new folder moved into place, otherwise.
extract_root() {
    local dir=$1 key=$2 started
    shift 2
    if [ "$(cat "$dir/.key" 2>/dev/null)" = "$key" ]; then
        echo "$(basename "$dir"): kept from an earlier run ($dir)"
        return 0
    fi
    rm -rf "$dir" "$dir.new"
    echo "$(basename "$dir"): unpacking $# $arch packages and their dependencies into $dir"
    started=$(date +%s)
    if ! mmdebstrap --variant=extract --arch="$arch" --hook-dir=/usr/share/mmdebstrap/hooks/merged-usr \
        --include="$(IFS=,; echo "$*")" "$suite" "$dir.new" >"$dir.log" 2>&1; then
        tail -n 30 "$dir.log"
        echo "arm.sh: mmdebstrap failed (all of it in $dir.log)" >&2
        exit 1
    fi
    echo "$key" >"$dir.new/.key"
    mv "$dir.new" "$dir"
    echo "$(basename "$dir"): made in $(($(date +%s) - started)) s ($(du -sh "$dir" | cut -f1))"
}

# The sysroot, keyed on its recipe and on the versions of its packages that
# the package lists give: a new version of one makes it again.
sysroots=${SLIDIX_ARM_SYSROOTS:-$out}
mkdir -p "$sysroots"
sysroot="$(cd "$sysroots" && pwd)/sysroot-$arch"
versions=$(apt-cache show --no-all-versions "${sysroot_packages[@]/%/:$arch}" | sed -n 's/^Version: //p' | tr '\n' ' ')
extract_root "$sysroot" "$arch $suite merged-usr ${sysroot_packages[*]} $versions" "${sysroot_packages[@]}"

# The game, with the toolchain file. CMake keeps the toolchain and the
# libraries' paths it found: another sysroot or a changed toolchain file needs
# a new build folder.
started=$(date +%s)
toolchain="$root/packaging/arm/toolchain.cmake"
game_key="$(cat "$sysroot/.key") $sysroot $(sha256sum <"$toolchain" | cut -c1-16)"
[ "$(cat "$out/game/keys" 2>/dev/null)" = "$game_key" ] || rm -rf "$out/game"
test_programs=$($package_only && echo OFF || echo ON)
cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSLIDIX_ARM_ARCH="$arch" -DSLIDIX_ARM_SYSROOT="$sysroot" \
    -DSLIDIX_ARM_TEST_PROGRAMS="$test_programs" >/dev/null
echo "$game_key" >"$out/game/keys"
cmake --build "$out/game" -j "$(nproc)"

# The package: CPack's file name, in build-ARCH/.
deb="$out/slidix_${version}_$arch.deb"
rm -f "$out/game"/slidix_*.deb "$deb"
(cd "$out/game" && cpack -G DEB >"$out/cpack.log" 2>&1) || {
    cat "$out/cpack.log"
    exit 1
}
mv "$out/game/slidix_${version}_$arch.deb" "$deb"
echo "Built $deb in $(($(date +%s) - started)) s: $(dpkg-deb -f "$deb" Architecture), Depends: $(dpkg-deb -f "$deb" Depends)"
$package_only && exit 0

# The root to play the package in: its Depends, by name (the versions are
# those of this release, as when the Depends were worked out), and the
# package unpacked over them. The files of the package unpacked last time go
# first.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/[|(].*//; s/[[:space:]]//g' | grep . | LC_ALL=C sort -u)
[ -n "$depends" ] || { echo "arm.sh: $deb has no Depends" >&2; exit 1; }
# And what the game loads at run time to speak, for the window tests of its
# voice: the Recommends (speech-dispatcher's client library) and libdbus
# (through which it asks the desktop whether a screen reader runs).
loaded="libspeechd2 libdbus-1-3"
run_root="$out/root"
# shellcheck disable=SC2086 # one package name a word
extract_root "$run_root" "$arch $suite merged-usr ${depends//$'\n'/ } $loaded" $depends $loaded
if [ -f "$run_root/.slidix-files" ]; then
    while IFS= read -r file; do rm -f "$run_root/$file"; done <"$run_root/.slidix-files"
fi
dpkg-deb -x "$deb" "$run_root"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' >"$run_root/.slidix-files"

# Every library that the game links, and those they link, lies in the root:
# for one it lacks, qemu would take this machine's copy without a word.
missing="" seen=" " linked=0 queue=("$run_root/usr/libexec/slidix/slidix")
while [ ${#queue[@]} -gt 0 ]; do
    for library in $(readelf -d "${queue[0]}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        case $seen in *" $library "*) continue ;; esac
        seen+="$library "
        linked=$((linked + 1))
        found=$(find "$run_root/usr/lib" -name "$library" -print -quit)
        if [ -n "$found" ]; then queue+=("$found"); else missing+=" $library"; fi
    done
    queue=("${queue[@]:1}")
done
if [ -n "$missing" ]; then
    echo "arm.sh: the root of the package's Depends lacks$missing: the Depends are not enough" >&2
    exit 1
fi

# The launchers (packaging/arm/run.c), made for this machine.
need_packages gcc libc6-dev
gcc -static -O2 -Wall -DQEMU="\"$qemu\"" -o "$out/run-slidix" "$root/packaging/arm/run.c"
ln -f "$out/run-slidix" "$out/slidix"
echo "Root to play it in: $run_root ($(du -sh "$run_root" | cut -f1); all $linked libraries that the game links lie in it);" \
    "launchers: $out/run-slidix, $out/slidix"
