#!/usr/bin/env bash
# Builds Slidix's Debian source package (debian/) from the commit checked out,
# and its binary packages as a distribution builds them, in clean chroots:
#
#   ./scripts/debian.sh [--again]
#
# What it leaves in build-debian/:
#
#   slidix_<version>.orig.tar.gz      the commit's sources, made as
#                                     scripts/release.sh makes its tarball
#   slidix_<version>-<revision>.dsc   the source package (dpkg-buildpackage -S),
#   ...debian.tar.xz                  with its .debian.tar.xz
#   chroot/bookworm-amd64.tar         a clean bookworm chroot (mmdebstrap
#                                     --variant=buildd) with the package's
#                                     Build-Depends; kept between runs, made
#                                     again when its recipe or the package
#                                     lists of this machine's Debian archive
#                                     change
#   amd64/                            sbuild's amd64 build in that chroot
#                                     (the in-process tests run in it), its
#                                     .debs, .changes and log
#   arm64/                            sbuild's arm64 cross build (the cross
#                                     and nocheck profiles), the same
#   amd64-again/                      with --again: a second amd64 build, with
#                                     the nocheck profile, for comparing bytes
#   autopkgtest/                      the package's tests (debian/tests) run
#                                     on the amd64 package installed in the
#                                     chroot
#
# sbuild and autopkgtest run the chroot in a user namespace (their unshare
# mode), which needs a range of subordinate ids for the user who runs them:
# one is added to /etc/subuid and /etc/subgid when the user has none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

again=false
case "${1:-}" in
"") ;;
--again) again=true ;;
*) echo "usage: $0 [--again]" >&2; exit 2 ;;
esac

cd "$root"
git rev-parse --verify -q HEAD >/dev/null || {
    echo "debian.sh: $root is not a git clone with a commit; the source package is made of a commit" >&2
    exit 1
}
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022
. "$root/scripts/setup.sh"

need_packages dpkg-dev debhelper devscripts fakeroot sbuild mmdebstrap autopkgtest uidmap lintian git

out=$root/build-debian
mkdir -p "$out"
version=$(sed -n 's/^project(Slidix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
debian_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "${debian_version%-*}" = "$version" ] || {
    echo "debian.sh: debian/changelog gives $debian_version, CMakeLists.txt $version" >&2
    exit 1
}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || { echo "debian.sh: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
arch=$(dpkg --print-architecture)

# step NAME: prints what is done, and the time since the last step.
step_started=$(date +%s)
step() {
    echo "== $* ($(date +%T))"
}
took() { echo "   $1 in $(($(date +%s) - step_started)) s"; step_started=$(date +%s); }

# A subordinate id range for this user, the first free one past those given.
need_subordinate_ids() {
    local user file sudo="" start
    user=$(id -un)
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for file in /etc/subuid /etc/subgid; do
        grep -qs "^$user:" "$file" && continue
        start=$(awk -F: '{ end = $2 + $3; if (end > max) max = end } END { print (max > 100000 ? max : 100000) }' "$file" 2>/dev/null || echo 100000)
        echo "Giving $user the subordinate ids $start-$((start + 65535)) in $file"
        echo "$user:$start:65536" | $sudo tee -a "$file" >/dev/null
    done
}
need_subordinate_ids

# The source package, from the commit's tarball.
step "The source package"
rm -rf "$out/source" "$out"/slidix_*
mkdir -p "$out/source"
git archive --format=tar --prefix="slidix-$version/" HEAD | gzip -9n >"$out/slidix_$version.orig.tar.gz"
tar -xzf "$out/slidix_$version.orig.tar.gz" -C "$out/source"
ln -s ../"slidix_$version.orig.tar.gz" "$out/source/"
(cd "$out/source/slidix-$version" && dpkg-buildpackage -S -us -uc -d >"$out/source.log" 2>&1) || {
    cat "$out/source.log"
    exit 1
}
mv "$out/source/slidix_$debian_version".* "$out/source/slidix_${debian_version}_source."* "$out/"
rm -rf "$out/source"
dsc=$out/slidix_$debian_version.dsc
took "slidix_$debian_version.dsc"

# The chroot: the package's Build-Depends by name (debhelper-compat is
# debhelper's), in a buildd chroot of this release of Debian.
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/p' debian/control | sed '$d; s/^Build-Depends://' |
    tr ',' '\n' | sed 's/[(<\[].*//; s/[[:space:]]//g; s/^debhelper-compat$/debhelper/' | grep . | LC_ALL=C sort -u)
lists=$(cat /var/lib/apt/lists/*debian*_dists_"$suite"*_InRelease 2>/dev/null | sha256sum | cut -c1-16)
chroot=$out/chroot/$suite-$arch.tar
chroot_key="mmdebstrap buildd $suite $arch lists $lists $(echo $build_depends)"
if [ "$(cat "$chroot.key" 2>/dev/null)" = "$chroot_key" ] && [ -f "$chroot" ]; then
    step "The $suite chroot, kept from an earlier run ($chroot)"
else
    step "The $suite chroot: mmdebstrap, with the Build-Depends"
    mkdir -p "$out/chroot"
    rm -rf "$chroot" "$chroot.new" "$chroot.key"
    if ! mmdebstrap --variant=buildd --mode=unshare --format=tar --arch="$arch" \
        --include="$(echo $build_depends | tr ' ' ,)" "$suite" "$chroot.new" >"$out/chroot.log" 2>&1; then
        tail -n 30 "$out/chroot.log"
        echo "debian.sh: mmdebstrap failed (all of it in $out/chroot.log)" >&2
        exit 1
    fi
    mv "$chroot.new" "$chroot"
    echo "$chroot_key" >"$chroot.key"
    took "$(du -h "$chroot" | cut -f1)"
fi

# sbuild_in DIR SBUILD-OPTION...: the source package built in the chroot, in
# DIR, with sbuild's defaults and these options alone (no ~/.sbuildrc).
printf '# Only the command line of scripts/debian.sh counts.\n1;\n' >"$out/sbuildrc"
sbuild_in() {
    local dir=$1
    shift
    rm -rf "$dir"
    mkdir -p "$dir"
    if ! (cd "$dir" && SBUILD_CONFIG="$out/sbuildrc" sbuild --chroot-mode=unshare --chroot="$chroot" --dist="$suite" \
        --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-apt-upgrade --no-apt-distupgrade \
        --nolog "$@" "$dsc" >"$dir/sbuild.log" 2>&1); then
        tail -n 60 "$dir/sbuild.log"
        echo "debian.sh: sbuild $* failed (all of it in $dir/sbuild.log)" >&2
        exit 1
    fi
    took "$(cd "$dir" && ls ./*.deb | sed 's|^\./||' | tr '\n' ' ')"
}

step "sbuild: $arch"
sbuild_in "$out/$arch" --arch="$arch"
# Again, with the nocheck profile: the tests are neither built nor run, and
# the package must not change for that.
if $again; then
    step "sbuild: $arch again, with the nocheck profile"
    DEB_BUILD_OPTIONS=nocheck sbuild_in "$out/$arch-again" --arch="$arch" --profiles=nocheck
fi
step "sbuild: arm64, cross-built on $arch"
DEB_BUILD_OPTIONS=nocheck sbuild_in "$out/arm64" --build="$arch" --host=arm64 --profiles=cross,nocheck

# The package's tests, on the package installed in the chroot. A buildd
# chroot has no package lists: the first command makes them.
step "autopkgtest: the $arch package in the chroot"
rm -rf "$out/autopkgtest"
if ! autopkgtest --setup-commands='apt-get update' --output-dir="$out/autopkgtest" \
    "$out/$arch"/slidix_"${debian_version}_$arch".deb "$dsc" -- unshare --release "$suite" --arch "$arch" \
    --tarball "$chroot" >"$out/autopkgtest.log" 2>&1; then
    tail -n 60 "$out/autopkgtest.log"
    echo "debian.sh: autopkgtest failed (all of it in $out/autopkgtest.log)" >&2
    exit 1
fi
took "$(sed -n 's/^play *//p' "$out/autopkgtest/summary")"
echo "The source package and its builds, in $out"
