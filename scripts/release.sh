#!/usr/bin/env bash
# Makes every artifact of a release of this commit in dist/, with the version
# of project() in CMakeLists.txt:
#
#   slidix_<version>_amd64.deb              the Debian package
#   slidix_<version>_arm64.deb              the Debian packages for ARM Linux,
#   slidix_<version>_armhf.deb              cross-built (scripts/arm.sh)
#   slidix-<version>-windows-x86_64.zip     the game for Windows
#   slidix-<version>-web.zip                the page, ready for any static host
#   slidix-<version>.tar.gz                 the sources of the commit
#   SHA256SUMS                              their hashes, for sha256sum -c
#
# The same commit gives the same bytes, wherever and whenever it is built: the
# release's time is the commit's (SOURCE_DATE_EPOCH), archives list their files
# in one order with fixed times and modes, and no build path is kept.
#
#   ./scripts/release.sh                  refuses a tree with uncommitted changes
#   ./scripts/release.sh --allow-dirty    builds the tree as it is (the source
#                                         archive then holds the changes to
#                                         tracked files; the time stays the commit's)
#
# It installs what is missing, as the other commands do, and reuses the builds
# of scripts/windows.sh, scripts/arm.sh and scripts/web.sh (the cross-built
# libraries and the ARM sysroots are kept).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

allow_dirty=false
case "${1:-}" in
"") ;;
--allow-dirty) allow_dirty=true ;;
*) echo "usage: $0 [--allow-dirty]" >&2; exit 2 ;;
esac

cd "$root"
git rev-parse --verify -q HEAD >/dev/null || {
    echo "release.sh: $root is not a git clone with a commit; a release is made of a commit" >&2
    exit 1
}
tree=HEAD
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    if ! $allow_dirty; then
        echo "release.sh: the tree has uncommitted changes; commit them, or pass --allow-dirty to build it as it is" >&2
        exit 1
    fi
    # A commit of the tracked files as they are, kept nowhere, for git archive.
    tree=$(git stash create)
fi

# The release's time is its commit's, whatever the clock says.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
. "$root/scripts/setup.sh"

version=$(sed -n 's/^project(Slidix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"
started=$(date +%s)

# The Debian package, from a build of its own (no tests).
need_packages "${build_packages[@]}" dpkg-dev file zip
build_game "$root/build-release" -DBUILD_TESTING=OFF
rm -f "$root/build-release"/slidix_*.deb
(cd "$root/build-release" && cpack -G DEB >/dev/null)
cp "$root/build-release/slidix_${version}_amd64.deb" "$dist/"

# The ARM packages, cross-built against sysroots kept between runs.
for arch in arm64 armhf; do
    "$root/scripts/arm.sh" --package "$arch"
    cp "$root/build-$arch/slidix_${version}_$arch.deb" "$dist/"
done

# The Windows zip.
"$root/scripts/windows.sh"
cp "$root/build-windows/slidix-$version-windows-x86_64.zip" "$dist/"

# The page: build-web/ in a folder of the zip's name.
"$root/scripts/web.sh" --page
stage=$root/build-release/web-stage
rm -rf "$stage"
mkdir -p "$stage"
cp -r "$root/build-web" "$stage/slidix-$version-web"
make_zip "$dist/slidix-$version-web.zip" "$stage" "slidix-$version-web"

# The sources, as git archive gives them, compressed without a name or time.
git archive --format=tar --prefix="slidix-$version/" "$tree" | gzip -9n >"$dist/slidix-$version.tar.gz"

(cd "$dist" && sha256sum "slidix_${version}_amd64.deb" "slidix_${version}_arm64.deb" \
    "slidix_${version}_armhf.deb" "slidix-$version-windows-x86_64.zip" \
    "slidix-$version-web.zip" "slidix-$version.tar.gz" >SHA256SUMS)
echo "Release $version of $(git rev-parse --short HEAD)$([ "$tree" = HEAD ] || echo ' with uncommitted changes')," \
    "made in $(($(date +%s) - started)) s, in $dist:"
(cd "$dist" && ls -l --time-style=+ | sed 1d)
