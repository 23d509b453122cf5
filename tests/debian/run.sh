#!/usr/bin/env bash
# The Debian source package (debian/), proven as a distribution proves it:
# scripts/debian.sh --again makes it from the commit's tarball, builds it with
# sbuild in a clean bookworm chroot for this machine twice (the second time
# with the nocheck profile) and cross for arm64, and runs its autopkgtest (the installed game played under Xvfb) in
# the chroot; then, here: lintian on the source and on each build, the two
# builds the same bytes, each build's game hardened (tests/tools/hardening.sh,
# with the switches read from its debug symbols package), and the package the
# same files, Depends and Recommends as CPack's from the build folder given
# (build/ by default), which the release is made of.
#
#   tests/debian/run.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
. "$root/scripts/setup.sh"

# The source package is made of a commit: the sources of a release, unpacked, have none.
if [ ! -e "$root/.git" ]; then
    echo "== Not a git clone: the source package has no commit to be made of here, and its tests are skipped"
    exit 0
fi

started=$(date +%s)
"$root/scripts/debian.sh" --again
need_packages lintian devscripts
. "$root/tests/release/lib.sh"
out=$root/build-debian
version=$(sed -n 's/^project(Slidix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
debian_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
tmp=$(mktemp -d /tmp/slidix-debian-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# Debian's checker, with its pedantic tags: no error and no warning, but for
# those that a first upload of upstream's own packaging cannot help (its
# maintainer adds the bug that it closes, and the changes of the distribution):
#   initial-upload-closes-no-bugs   a first upload closes the bug that asks
#                                   for the package, which the distribution files
#   no-debian-changes               the packaging is upstream's own, in the
#                                   tarball that the release publishes
accepted=initial-upload-closes-no-bugs,no-debian-changes
# (The binary packages are checked alone: the .changes of a build for
# bookworm names that suite, where debian/changelog names unstable.)
for package in "$out/slidix_${debian_version}_source.changes" "$out/$arch"/*.deb "$out/arm64"/*.deb; do
    status=0
    lintian --pedantic --display-info --fail-on error,warning --suppress-tags "$accepted" "$package" >"$tmp/lintian.log" 2>&1 || status=$?
    grep -v '^running with root privileges' "$tmp/lintian.log" | sed 's/^/   /' || true
    check "lintian --pedantic: no error or warning in $(basename "$package")" \
        eval '[ $status -eq 0 ] && ! grep -q "^[EW]: " "$tmp/lintian.log"'
done

deb=$out/$arch/slidix_${debian_version}_$arch.deb
check "the package is the same bytes from two builds in clean chroots, the second with the nocheck profile" \
    cmp "$deb" "$out/$arch-again/slidix_${debian_version}_$arch.deb"
check "its debug symbols too" \
    cmp "$out/$arch/slidix-dbgsym_${debian_version}_$arch.deb" "$out/$arch-again/slidix-dbgsym_${debian_version}_$arch.deb"
check "the autopkgtest passed" grep -qE '^play +PASS' "$out/autopkgtest/summary"

# Each build's game, hardened: the program as packaged, and its debug file
# from the debug symbols package.
for build_arch in "$arch" arm64; do
    dir=$tmp/$build_arch
    dpkg-deb -x "$out/$build_arch/slidix_${debian_version}_$build_arch.deb" "$dir"
    dpkg-deb -x "$out/$build_arch/slidix-dbgsym_${debian_version}_$build_arch.ddeb" "$dir" 2>/dev/null ||
        dpkg-deb -x "$out/$build_arch/slidix-dbgsym_${debian_version}_$build_arch.deb" "$dir"
    debug=$(find "$dir/usr/lib/debug" -name '*.debug' | head -n 1)
    if "$root/tests/tools/hardening.sh" "$dir/usr/libexec/slidix/slidix" "$debug" >"$tmp/hardening.log" 2>&1; then
        check "the $build_arch package's game is hardened" true
    else
        sed 's/^/   /' "$tmp/hardening.log"
        check "the $build_arch package's game is hardened" false
    fi
done

# The same package as CPack's, which the release's packages are: the same
# files (debhelper adds the Debian changelog, and dpkg-deb the entry of the
# root folder, which CPack leaves out), the same modes, and the same
# Depends and Recommends.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; exit 1; }
cpack_deb=$tmp/cpack/slidix_${version}_$arch.deb
listing() { dpkg-deb -c "$1" | awk '$6 != "./" { print $1, $6 }' | grep -v ' \./usr/share/doc/slidix/changelog\.Debian\.gz$' | LC_ALL=C sort; }
diff <(listing "$cpack_deb") <(listing "$deb") >"$tmp/files.diff" || true
sed 's/^/   /' "$tmp/files.diff"
check "the same files and modes as CPack's package" test ! -s "$tmp/files.diff"
# (The listing read whole: grep -q would close the pipe early, and pipefail
# take dpkg-deb's broken pipe for a no.)
check "and a Debian changelog beside them" \
    eval '[ -n "$(dpkg-deb -c "$deb" | grep " \./usr/share/doc/slidix/changelog\.Debian\.gz$")" ]'
for field in Depends Recommends; do
    names() { dpkg-deb -f "$1" "$field" | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | grep . | LC_ALL=C sort -u; }
    check "the same $field as CPack's package: $(names "$deb" | tr '\n' ' ')" \
        eval '[ -n "$(names "$deb")" ] && [ "$(names "$deb")" = "$(names "$cpack_deb")" ]'
done

echo "   the Debian package's tests took $(($(date +%s) - started)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
