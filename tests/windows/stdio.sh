# Where the game's messages go on Windows: SDL's entry redirects standard output
# and standard error to stdout.txt and stderr.txt beside the executable (not in
# the working directory), in text mode, and removes them again when they stayed
# empty; SDL_STDIO_REDIRECT=0 leaves the streams alone. Exit statuses come
# through Wine unchanged.
. "$(dirname "$0")/lib.sh"

start_x
box_message=$'\r\nImpossible de charger " box.png "'

# box.png missing: its French message in stdout.txt, status 1, no stderr.txt.
dir=$(new_game_dir without-box)
rm "$dir/box.png"
start_game "$dir"
wait_exit 120
check "without box.png the status is 1" 1 "$status"
check "the message in stdout.txt, with a CR-LF line end" "${box_message}x" "$(cat "$dir/stdout.txt"; echo x)"
[ -e "$dir/stderr.txt" ] && fail "an empty stderr.txt was left" || pass "no stderr.txt"
check "nothing on Wine's standard output" "" "$(cat "$dir/out")"

# The same with SDL_STDIO_REDIRECT=0: the message on Wine's standard output,
# no file.
dir=$(new_game_dir no-redirect)
rm "$dir/box.png"
start_game "$dir" SDL_STDIO_REDIRECT=0
wait_exit 120
check "without box.png and without redirection the status is 1" 1 "$status"
check "the message on Wine's standard output" "${box_message}x" "$(cat "$dir/out"; echo x)"
check "no stdout.txt or stderr.txt" "" "$(cd "$dir" && ls stdout.txt stderr.txt 2>/dev/null)"

# SDL reads the variable as a number (atoi): whatever reads as 0 leaves the
# streams alone, any other number redirects them.
for case in "00 console" "no console" "off console" "1 file" "7 file"; do
    value=${case% *}
    dir=$(new_game_dir "redirect-$value")
    rm "$dir/box.png"
    start_game "$dir" SDL_STDIO_REDIRECT="$value"
    wait_exit 120
    if [ "${case#* }" = console ]; then
        where="$(cat "$dir/out"; echo x) $(cd "$dir" && ls stdout.txt 2>/dev/null)"
        check "SDL_STDIO_REDIRECT=$value: the message on Wine's standard output" "${box_message}x " "$where"
    else
        where="$(cat "$dir/stdout.txt" 2>/dev/null; echo x) $(cat "$dir/out")"
        check "SDL_STDIO_REDIRECT=$value: the message in stdout.txt" "${box_message}x " "$where"
    fi
    check "SDL_STDIO_REDIRECT=$value: status 1" 1 "$status"
done

# The files lie beside the executable, whatever the working directory: the
# game runs from a data folder without box.png, the executable lies elsewhere.
exe_dir="$tmp/program"
mkdir -p "$exe_dir"
cp "$SLIDIX_EXE" "$exe_dir/slidix.exe"
dir=$(new_workdir data-only)
rm "$dir/box.png"
start_wine "$dir" "$exe_dir/slidix.exe"
wait_exit 120
check "started from another folder, the status is 1" 1 "$status"
check "stdout.txt beside the executable" "${box_message}x" "$(cat "$exe_dir/stdout.txt" 2>&1; echo x)"
check "none in the working directory" "" "$(cd "$dir" && ls stdout.txt stderr.txt 2>/dev/null)"

# A missing font: the game plays on, its message is in stdout.txt while it
# runs (written as it is printed, not at the end), and stays there after a
# normal end.
dir=$(new_game_dir without-font)
rm "$dir/times.ttf"
start_game "$dir"
id=$(wait_window) || fail "no window without times.ttf"
check "while the game runs, its message is in stdout.txt" $'\r\nImpossible de charger times.ttf...x' \
    "$(cat "$dir/stdout.txt" 2>&1; echo x)"
repeat_until_gone close_window "$id"
wait_exit 120
check "without times.ttf a close request ends it with status 0" 0 "$status"
check "its message in stdout.txt" $'\r\nImpossible de charger times.ttf...x' "$(cat "$dir/stdout.txt"; echo x)"
[ -e "$dir/stderr.txt" ] && fail "an empty stderr.txt was left" || pass "no stderr.txt"

# No display: SDL cannot start, its English message is in stderr.txt and the
# status is 2; the empty stdout.txt is removed.
dir=$(new_game_dir no-display)
start_game "$dir" -u DISPLAY
wait_exit 120
check "without a display the status is 2" 2 "$status"
case $(cat "$dir/stderr.txt" 2>&1) in
'Unable to init SDL: '*$'\r') pass "the init message in stderr.txt" ;;
*) fail "the init message: $(cat "$dir/stderr.txt" 2>&1)" ;;
esac
[ -e "$dir/stdout.txt" ] && fail "an empty stdout.txt was left" || pass "no stdout.txt"

finish
