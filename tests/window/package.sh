# The Debian package: built by CPack, installed with apt-get, started with the command players type, and removed without leaving a file behind.
. "$(dirname "$0")/lib.sh"

[ -z "${SLIDIX_LAUNCHER:-}" ] || skip "a package of another architecture does not install on this machine, and its game would need $SLIDIX_LAUNCHER in front (no binfmt_misc)"

# This test installs into the system itself.
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing a Debian package needs root"
    exit 77
fi
if ! command -v apt-get >/dev/null || ! command -v dpkg >/dev/null; then
    echo "SKIPPED: not a Debian system (no apt-get or dpkg)"
    exit 77
fi
case $(dpkg-query -W -f='${Status}' slidix 2>/dev/null) in
"" | *not-installed | *config-files) ;;
*)
    echo "SKIPPED: a slidix package is already installed here, and this test would remove it"
    exit 77
    ;;
esac

# apt-get, waiting for another install to end rather than failing at once.
apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" </dev/null
}

# Whatever happens, the system is left without the package.
installed=no
remove_package() {
    [ "$installed" = yes ] && apt remove -y -q --purge slidix >/dev/null 2>&1
    cleanup
}
trap remove_package EXIT

# CPack works in a directory of its own, so that neither the source tree nor
# the build tree keeps anything of it.
if ! (cd "$tmp" && "${CPACK:-cpack}" -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    fail "cpack -G DEB"
    finish
fi
debs=("$tmp"/cpack/*.deb)
check "one package" 1 "${#debs[@]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
check "the package's file name" "slidix_${version}_$(dpkg --print-architecture).deb" "$(basename "$deb")"
check "package name" slidix "$(dpkg-deb -f "$deb" Package)"
check "section" games "$(dpkg-deb -f "$deb" Section)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] && pass "a maintainer" || fail "no Maintainer field"
[ -n "$(dpkg-deb -f "$deb" Description)" ] && pass "a description" || fail "no Description field"

# The run-time libraries, worked out by dpkg-shlibdeps from the binary.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl1.2debian libsdl-image1.2 libsdl-ttf2.0-0 libc6; do
    case ", $depends," in
    *", $library "* | *", $library,"*) pass "depends on $library" ;;
    *) fail "no dependency on $library" ;;
    esac
done

# A system that has SDL 1.2 only as sdl12-compat can meet these dependencies:
# its package libsdl1.2-compat-shim stands in for libsdl1.2debian. Asked of
# apt without installing anything.
if apt-cache show libsdl1.2-compat-shim >/dev/null 2>&1; then
    if apt -s install "$deb" libsdl1.2-compat-shim >"$tmp/apt-compat.log" 2>&1 &&
        grep -q '^Inst slidix ' "$tmp/apt-compat.log" && grep -q '^Remv libsdl1.2debian ' "$tmp/apt-compat.log"; then
        pass "the dependencies can be met with sdl12-compat alone (libsdl1.2debian removed)"
    else
        cat "$tmp/apt-compat.log"
        fail "the dependencies cannot be met with sdl12-compat alone"
    fi
else
    echo "SKIPPED: the sdl12-compat shim is not in the package lists: its stand-in for libsdl1.2debian is not checked"
fi

# Debian's own checker: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1
    lintian_status=$?
    tags=$(grep -E '^[EW]: ' "$tmp/lintian.log")
    if [ "$lintian_status" = 0 ] && [ -z "$tags" ]; then
        pass "lintian: no error, no warning"
    else
        fail "lintian (status $lintian_status): $(cat "$tmp/lintian.log")"
    fi
else
    fail "lintian is not installed (Debian package lintian)"
fi
check "a maintainer with an address" 1 "$(dpkg-deb -f "$deb" Maintainer | grep -c '^[^<>]* <[^<>@ ]*@[^<>@ ]*>$')"

# Owned by root, as installed files must be, though no fakeroot was used.
dpkg-deb -c "$deb" >"$tmp/contents"
check "every file in the package belongs to root" "" "$(awk '$2 != "root/root"' "$tmp/contents")"
grep -q '^-rwxr-xr-x .* \./usr/games/slidix$' "$tmp/contents" && pass "the launcher in /usr/games, with Debian's games" || fail "no executable ./usr/games/slidix in the package"
grep -q ' \./usr/bin/' "$tmp/contents" && fail "the package puts something in /usr/bin"
grep -q '^-rw-r--r-- .* \./usr/share/man/man6/slidix\.6\.gz$' "$tmp/contents" && pass "a manual page in section 6" || fail "no ./usr/share/man/man6/slidix.6.gz in the package"
grep -q '^-rw-r--r-- .* \./usr/share/doc/slidix/changelog\.gz$' "$tmp/contents" && pass "a changelog" || fail "no ./usr/share/doc/slidix/changelog.gz in the package"
grep -q '^-rwxr-xr-x .* \./usr/libexec/slidix/slidix$' "$tmp/contents" && pass "the game in /usr/libexec/slidix" || fail "no executable ./usr/libexec/slidix/slidix"

if apt install -y -q --no-install-recommends "$deb" >"$tmp/apt-install.log" 2>&1; then
    installed=yes
    pass "apt-get install"
else
    cat "$tmp/apt-install.log"
    fail "apt-get install"
    finish
fi
dpkg-query -L slidix >"$tmp/files"

# A player's PATH holds /usr/games on Debian; root's does not.
export PATH="$PATH:/usr/games"
check "the command players type" /usr/games/slidix "$(command -v slidix)"
check "it comes from the package" "slidix: /usr/games/slidix" "$(dpkg-query -S /usr/games/slidix 2>&1)"
check "man 6 slidix" "slidix - slide and merge number tiles on a 4 x 4 board" \
    "$(MANWIDTH=100 man 6 slidix 2>/dev/null | grep -m 1 '^ *slidix - ' | sed 's/^ *//')"
file /usr/libexec/slidix/slidix | grep -q ', stripped' && pass "the installed game is stripped" || fail "the installed game keeps its symbols: $(file /usr/libexec/slidix/slidix)"
if out=$(desktop-file-validate /usr/share/applications/slidix.desktop 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate: $out"
fi
if out=$(appstreamcli validate --no-net /usr/share/metainfo/io.github.slidix.Slidix.metainfo.xml 2>&1); then
    pass "appstreamcli validate"
else
    fail "appstreamcli validate: $out"
fi

# As the menu starts it: the command alone, from /.
start_x
start_in / "$tmp/game" slidix
if id=$(wait_window); then
    check "caption" 'Slidix      By Velmorin' "$(xdotool getwindowname "$id")"
    check "window size is the installed back.png's" "$(image_size /usr/share/slidix/back.png)" "$(window_size "$id")"
    check "working directory" /usr/share/slidix "$(readlink "/proc/$game_pid/cwd")"
    # The desktop groups the window under the menu entry by this class.
    wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/slidix.desktop)
    for part in classname class; do
        check "the window's WM_CLASS $part is the menu entry's StartupWMClass ($wm_class)" "$id" \
            "$(xdotool search --"$part" "^$wm_class\$" 2>/dev/null | grep -x "$id")"
    done
    wait_board "$id" "$tmp/board.png" && pass "the board is drawn" || fail "no board on the screen"
    repeat_until_gone close_window "$id"
else
    fail "no window appeared: $(cat "$tmp/game.out" "$tmp/game.err")"
fi
wait_exit
check "a window close ends it" 0 "$status"

if apt remove -y -q --purge slidix >"$tmp/apt-remove.log" 2>&1; then
    installed=no
    pass "apt-get remove --purge"
else
    cat "$tmp/apt-remove.log"
    fail "apt-get remove --purge"
fi
case $(dpkg-query -W -f='${Status}' slidix 2>/dev/null) in
"" | *not-installed) pass "the package is gone" ;;
*) fail "the package is still known: $(dpkg-query -W -f='${Status}' slidix)" ;;
esac

# Of the package's list, only directories that other packages own or fill
# may stay.
left=""
while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ -d "$path" ] && ! [ -L "$path" ]; then
        dpkg-query -S "$path" >/dev/null 2>&1 && continue
        [ -n "$(ls -A "$path")" ] && continue
    fi
    left+="$path "
done <"$tmp/files"
check "nothing of the package left behind" "" "$left"
for dir in /usr/share/slidix /usr/libexec/slidix /usr/share/doc/slidix; do
    grep -qx "$dir" "$tmp/files" || fail "dpkg -L did not list $dir"
    [ -e "$dir" ] && fail "$dir is still there"
done

finish
