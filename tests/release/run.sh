#!/usr/bin/env bash
# The release tests: the Windows build's source archives (sources.sh), then
# scripts/release.sh run on this commit in two clones, one after the other,
# whose dist/ folders must be the same bytes; then one release checked as its
# users meet it: SHA256SUMS, the Debian packages of each architecture, the
# source archive built with the README's lines, and the web zip unpacked,
# served and played to its first board.
#
# Uses what ./scripts/test.sh built before it: the cross-built libraries and
# the source archives in build-windows/, the ARM sysroots of scripts/arm.sh
# (lent to the clones, which would build the same), and the web tests' npm
# packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/setup.sh"

echo "== The source archives of the Windows build"
"$root/tests/release/sources.sh" "$root/build-windows/sources"

# A release is made of a commit: the sources of a release, unpacked, have none.
if [ ! -e "$root/.git" ]; then
    echo "== Not a git clone: release.sh has no commit to release here, and its tests are skipped"
    exit 0
fi

tmp=$(mktemp -d /tmp/slidix-release-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
commit=$(git -C "$root" rev-parse HEAD)
version=$(sed -n 's/^project(Slidix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# Two clones of the commit, in folders of other names and depths, each made
# ready and released in turn: the second starts well after the first.
clones=("$tmp/one" "$tmp/second/clone")
for clone in "${clones[@]}"; do
    git clone -q --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q "$commit"
    mkdir -p "$clone/build-windows"
    cp -r "$root/build-windows/sources" "$clone/build-windows/"
    # The ARM sysroots, as hard links (copies across file systems): this
    # tree's, else the first clone's once it has made them. The first clone
    # keeps them in its tree (build-ARCH/), the second in a folder outside
    # (SLIDIX_ARM_SYSROOTS): the packages must not keep where they lay.
    arm_sysroots=$([ "$clone" = "${clones[0]}" ] || echo "$tmp/arm-sysroots")
    for arch in arm64 armhf; do
        dest=${arm_sysroots:-$clone/build-$arch}
        for lender in "${SLIDIX_ARM_SYSROOTS:-$root/build-$arch}" "${clones[0]}/build-$arch"; do
            if [ "$lender" != "$dest" ] && [ -f "$lender/sysroot-$arch/.key" ]; then
                mkdir -p "$dest"
                cp -al "$lender/sysroot-$arch" "$dest/" 2>/dev/null ||
                    { rm -rf "$dest/sysroot-$arch" && cp -a "$lender/sysroot-$arch" "$dest/"; }
                break
            fi
        done
    done
    echo "== release.sh in $clone ($(date +%T))"
    started=$(date +%s)
    (cd "$clone" && SLIDIX_WINDOWS_STACKS="$root/build-windows" SLIDIX_ARM_SYSROOTS="$arm_sysroots" ./scripts/release.sh >"$clone.log" 2>&1) || {
        tail -n 40 "$clone.log"
        echo "FAIL: release.sh in $clone"
        exit 1
    }
    echo "   made in $(($(date +%s) - started)) s: $(cd "$clone/dist" && ls | tr '\n' ' ')"
done

. "$root/tests/release/lib.sh"
need_packages devscripts  # hardening-check

one=${clones[0]}/dist two=${clones[1]}/dist
artifacts=("slidix_${version}_amd64.deb" "slidix_${version}_arm64.deb" "slidix_${version}_armhf.deb"
    "slidix-$version-windows-x86_64.zip" "slidix-$version-web.zip" "slidix-$version.tar.gz" SHA256SUMS)
check "dist/ holds the six artifacts and SHA256SUMS, and nothing else" \
    eval '[ "$(cd "$one" && ls | LC_ALL=C sort)" = "$(printf "%s\n" "${artifacts[@]}" | LC_ALL=C sort)" ]'
for artifact in "${artifacts[@]}"; do
    if cmp -s "$one/$artifact" "$two/$artifact"; then
        check "$artifact is the same bytes in both builds" true
    else
        check "$artifact is the same bytes in both builds" false
        # What differs, as diffoscope tells it (installed only when needed).
        need_packages diffoscope-minimal >/dev/null
        diffoscope --text - --max-text-report-size 20000 "$one/$artifact" "$two/$artifact" | head -n 200 || true
    fi
done

# A tree with uncommitted changes is refused, in one line, before anything is built.
echo "# changed" >>"${clones[0]}/README.md"
status=0
(cd "${clones[0]}" && ./scripts/release.sh >"$tmp/dirty.out" 2>"$tmp/dirty.err") || status=$?
check "release.sh refuses a tree with uncommitted changes, in one line" \
    eval '[ $status -eq 1 ] && [ "$(wc -l <"$tmp/dirty.err")" -eq 1 ] && grep -q "uncommitted changes" "$tmp/dirty.err" && [ ! -s "$tmp/dirty.out" ] && [ -f "$one/SHA256SUMS" ]'
git -C "${clones[0]}" checkout -q README.md

check "sha256sum -c SHA256SUMS passes in dist/" eval '(cd "$one" && sha256sum --check --strict --quiet SHA256SUMS)'

# The Debian packages. Each: its architecture, its programs of that
# architecture alone, a Depends naming a package for each library its game
# links (as this machine's packages of that architecture say: scripts/arm.sh
# installs the ARM ones), and Debian's checker silent. The ARM packages hold
# the amd64 package's files otherwise, whose installation tests/window/package.sh
# tests. file(1) names each architecture's processor as below.
declare -A elf_machine=([amd64]="x86-64" [arm64]="ARM aarch64" [armhf]="ARM, EABI5")
declare -A multiarch=([amd64]=x86_64-linux-gnu [arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
# depends_names DEB: the packages its Depends name, one a line, sorted.
depends_names() { dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | grep . | LC_ALL=C sort -u; }
# listing DEB: its entries' modes, owners and paths (and link targets).
listing() { dpkg-deb -c "$1" | awk '{ $3 = $4 = $5 = ""; print }'; }
for arch in amd64 arm64 armhf; do
    deb=$one/slidix_${version}_$arch.deb
    files=$tmp/deb-$arch
    dpkg-deb -x "$deb" "$files"
    check "$arch package: Architecture $arch" eval '[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ]'
    (cd "$files" && find . -type f -exec file {} + | grep ': *ELF ') >"$tmp/elf-$arch" || true
    check "$arch package: its game is an ELF program, and every ELF file is for ${elf_machine[$arch]}" \
        eval 'grep -q "^./usr/libexec/slidix/slidix: .*${elf_machine[$arch]}" "$tmp/elf-$arch" && ! grep -v "${elf_machine[$arch]}" "$tmp/elf-$arch"'
    unmet=""
    for library in $(readelf -d "$files/usr/libexec/slidix/slidix" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        owners=$( (dpkg -S "*/${multiarch[$arch]}/$library" 2>/dev/null || true) | grep -v '^diversion' |
            sed 's/: [^:]*$//' | tr ',' '\n' | sed 's/:.*//; s/ //g')
        [ -n "$(LC_ALL=C comm -12 <(sort -u <<<"$owners") <(depends_names "$deb"))" ] || unmet+="$library "
    done
    check "$arch package: Depends name the package of each library its game links${unmet:+ (not of: $unmet)}" \
        eval '[ -z "$unmet" ] && [ -n "$(depends_names "$deb")" ]'
    lintian_status=0
    lintian --fail-on error,warning "$deb" >"$tmp/lintian-$arch.log" 2>&1 || lintian_status=$?
    grep -E '^[EW]: ' "$tmp/lintian-$arch.log" | sed 's/^/    lintian: /' || true
    check "$arch package: lintian reports no error and no warning" \
        eval '[ "$lintian_status" = 0 ] && ! grep -qE "^[EW]: " "$tmp/lintian-$arch.log"'
    # Hardened as Debian's programs are, with the switches read from the
    # clone's unstripped build of the same game.
    unstripped=${clones[0]}/$([ "$arch" = amd64 ] && echo build-release || echo "build-$arch/game")/slidix
    if "$root/tests/tools/hardening.sh" "$files/usr/libexec/slidix/slidix" "$unstripped" >"$tmp/hardening-$arch.log" 2>&1; then
        check "$arch package: its game is hardened (hardening-check, and the switches of each source)" true
    else
        sed 's/^/    /' "$tmp/hardening-$arch.log"
        check "$arch package: its game is hardened (hardening-check, and the switches of each source)" false
    fi
    [ "$arch" = amd64 ] && continue
    amd64_deb=$one/slidix_${version}_amd64.deb
    check "$arch package: the amd64 package's entries (paths, modes, owners)" \
        eval '[ "$(listing "$deb")" = "$(listing "$amd64_deb")" ]'
    differing=$(cd "$tmp/deb-amd64" && find . -type f | while read -r file; do
        grep -qF "$file: " "$tmp/elf-amd64" || cmp -s "$file" "$files/$file" || echo "$file"
    done)
    check "$arch package: the amd64 package's data files, byte for byte${differing:+ (not: $differing)}" \
        eval '[ -z "$differing" ]'
    check "$arch package: the amd64 package's Depends, by name" \
        eval '[ "$(depends_names "$deb")" = "$(depends_names "$amd64_deb")" ]'
done

# The source archive: one top folder, and the README's build lines work in it.
tar -xzf "$one/slidix-$version.tar.gz" -C "$tmp"
check "the source archive unpacks into slidix-$version/ alone" \
    eval '[ "$(tar -tzf "$one/slidix-$version.tar.gz" | cut -d/ -f1 | sort -u)" = "slidix-$version" ]'
check "the source archive holds the commit's files" \
    eval '[ "$(cd "$tmp/slidix-$version" && find . -type f | sed "s|^\./||" | LC_ALL=C sort)" = "$(git -C "$root" ls-tree -r --name-only "$commit" | LC_ALL=C sort)" ]'
echo "== The README's build lines in the unpacked sources"
(cd "$tmp/slidix-$version" && export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) &&
    cmake -S . -B build >"$tmp/build.log" 2>&1 && cmake --build build >>"$tmp/build.log" 2>&1) || tail -n 30 "$tmp/build.log"
check "the unpacked sources build the game with the README's lines" test -x "$tmp/slidix-$version/build/slidix"

# The web zip, as a static host would serve it.
mkdir -p "$tmp/web"
unzip -q "$one/slidix-$version-web.zip" -d "$tmp/web"
check "the web zip holds the page in slidix-$version-web/" test -f "$tmp/web/slidix-$version-web/index.html"
colour() { convert "$root/data/$1" -format '%[fx:int(255*p{6,50}.r)],%[fx:int(255*p{6,50}.g)],%[fx:int(255*p{6,50}.b)]' info:; }
if node "$root/tests/release/web_zip.js" "$tmp/web/slidix-$version-web" "$(colour box.png)" "$(colour alphabox.png)"; then
    check "the web zip's page, served, draws its first board" true
else
    check "the web zip's page, served, draws its first board" false
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
