# The zip as a player gets it: its files, the executable's imports and its one
# icon, and the game started from the unzipped folder with nothing else.
. "$(dirname "$0")/lib.sh"

[ -f "${SLIDIX_ZIP:-}" ] || { echo "FAIL: no zip at [${SLIDIX_ZIP:-}]"; exit 1; }
name=$(basename "$SLIDIX_ZIP" .zip)
case $name in
slidix-[0-9]*.[0-9]*.[0-9]*-windows-x86_64) pass "the zip's name: $name.zip" ;;
*) fail "the zip's name: $name.zip" ;;
esac

unzip -q "$SLIDIX_ZIP" -d "$tmp/unzipped"
top="$tmp/unzipped/$name"
for file in slidix.exe times.ttf back.png box.png alphabox.png win.png loose.png LICENSE.txt \
    times.ttf.LICENSE LICENSES.md licenses/README.txt licenses/sdl/COPYING licenses/sdl_image/COPYING \
    licenses/sdl_ttf/COPYING licenses/freetype/FTL.TXT licenses/libpng/LICENSE licenses/zlib/LICENSE \
    licenses/mingw-w64/copyright; do
    [ -s "$top/$file" ] && pass "$file" || fail "$file is missing from the zip"
done
for file in times.ttf back.png box.png alphabox.png win.png loose.png; do
    cmp -s "$DATA_DIR/$file" "$top/$file" || fail "$file differs from data/$file"
done
check "the game's own licence" "$(cat "$DATA_DIR/../LICENSE")" "$(cat "$top/LICENSE.txt")"

# Only system DLLs: the libraries and the C++ run time are linked in; the
# voice is COM's (OLE32.DLL) and SAPI's own registration.
imports=$(x86_64-w64-mingw32-objdump -p "$top/slidix.exe" | awk '/DLL Name:/ { print toupper($3) }' | sort | tr '\n' ' ')
check "the DLLs it imports" "ADVAPI32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL USER32.DLL WINMM.DLL " "$imports"
# Windows places it anywhere in a 64-bit address space (ASLR, high-entropy)
# and runs none of its data (NX).
characteristics=$(x86_64-w64-mingw32-objdump -p "$top/slidix.exe" | sed -n '/^DllCharacteristics/,/^[^[:space:]]/p' |
    awk 'NR > 1 && /^[[:space:]]/ { print $1 }' | sort | tr '\n' ' ')
for characteristic in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    case " $characteristics" in
    *" $characteristic "*) pass "DLL characteristic $characteristic" ;;
    *) fail "no DLL characteristic $characteristic (it has: $characteristics)" ;;
    esac
done
# The stack protector, linked into the program itself (libssp, statically):
# its guard and its failure handler, in the unstripped build of the same program.
if [ -f "${SLIDIX_EXE:-}" ]; then
    protector=$(x86_64-w64-mingw32-nm "$SLIDIX_EXE" | awk '$3 == "__stack_chk_fail" || $3 == "__stack_chk_guard" { print $3 }' | sort | tr '\n' ' ')
    check "the stack protector, linked in" "__stack_chk_fail __stack_chk_guard " "$protector"
else
    fail "no unstripped slidix.exe at [${SLIDIX_EXE:-}]"
fi
x86_64-w64-mingw32-objdump -p "$top/slidix.exe" | grep -q 'Subsystem.*(Windows GUI)' &&
    pass "a Windows program, not a console one" || fail "not a Windows GUI program"

# The resources: exactly one icon (one group with one picture), 100 x 70 at
# 32 bits a pixel.
wrestool -l "$top/slidix.exe" >"$tmp/resources"
check "one icon group" 1 "$(grep -c 'type=group_icon' "$tmp/resources")"
check "one icon picture" 1 "$(grep -c '\[type=icon ' "$tmp/resources")"
wrestool -x -t 14 "$top/slidix.exe" -o "$tmp/slidix.ico" 2>/dev/null
icotool -l "$tmp/slidix.ico" >"$tmp/icon-list" 2>&1
check "the icon's one picture" "--width=100 --height=70 --bit-depth=32" \
    "$(sed -n 's/.*\(--width=[0-9]* --height=[0-9]* --bit-depth=[0-9]*\).*/\1/p' "$tmp/icon-list" | tr '\n' ' ' | sed 's/ $//')"

# Unzipped anywhere, slidix.exe runs from its folder with no other file.
start_x
start_game "$top"
id=$(wait_window) || fail "no window from the unzipped folder"
wait_board "$id" "$tmp/unzipped.png" && pass "the board is drawn" || fail "no board from the unzipped folder"
repeat_until_gone close_window "$id"
wait_exit 120
check "a close request ends it with status 0" 0 "$status"
check "no stdout.txt or stderr.txt is left" "" "$(cd "$top" && ls stdout.txt stderr.txt 2>/dev/null)"
check "nothing on Wine's standard output" "" "$(cat "$top/out" "$top/err")"

finish
