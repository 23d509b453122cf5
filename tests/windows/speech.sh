# What slidix.exe asks the system's voice to say, under Wine: Wine's own SAPI
# voice says nothing, so the test registers a voice of its own
# (tests/windows/sapi_log.c, which logs every Speak) in its own Wine prefix,
# and plays games with chosen draws (slidix_draws.exe) by real key presses.
# Speech off by default; on through SLIDIX_SPEECH=on and through the desktop's
# screen-reader flag, which SLIDIX_SPEECH=off overrides; every turn heard in
# order and agreeing with the board; the reading keys; a lost game left by
# Enter, and the last wait; the flags of every Speak; no voice, and a voice
# that never answers, leave the game playing.
. "$(dirname "$0")/lib.sh"

[ -f "${SAPI_LOG_DLL:-}" ] || { echo "FAIL: no sapi_log.dll at [${SAPI_LOG_DLL:-}]"; exit 1; }

# The test's own prefix, made from the run's: the system's files linked (Wine
# only reads them), every other file copied, so that what the test writes to
# its registry stays in it; where the test's folder lies on another file
# system, all copied. The clean-up (tests/windows/wine.sh) ends its
# wineserver and removes it with the test's folder.
own=$tmp/prefix
cp -al "$WINEPREFIX" "$own" 2>/dev/null || { rm -rf "$own"; cp -a "$WINEPREFIX" "$own"; } ||
    { echo "FAIL: the prefix could not be copied"; exit 1; }
find "$own" -type f ! -path '*/windows/system32/*' ! -path '*/windows/syswow64/*' ! -path '*/windows/winsxs/*' \
    -print0 | while IFS= read -r -d '' file; do
    cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file"
done
export WINEPREFIX=$own

# windows_path FILE: FILE as the game under Wine names it.
windows_path() { echo "Z:${1//\//\\}"; }

# The voice's class: the logging voice, or a DLL that is not there.
voice_key='HKLM\Software\Classes\CLSID\{96749377-3391-11D2-9EE3-00C04F797396}\InprocServer32'
register_voice() {
    timeout 120 wine reg add "$voice_key" /ve /d "$(windows_path "$1")" /f >/dev/null 2>&1 &&
        timeout 120 wine reg add "$voice_key" /v ThreadingModel /d Both /f >/dev/null 2>&1
}
# screen_reader 1|0: the flag that SPI_GETSCREENREADER reads.
screen_reader() {
    timeout 120 wine reg add 'HKCU\Control Panel\Accessibility\Blind Access' /v On /d "$1" /f >/dev/null 2>&1
}

start_x
register_voice "$SAPI_LOG_DLL" || fail "the logging voice could not be registered"

log=$tmp/said
# heard: the texts of the Speak calls so far, one a line.
heard() { grep -v '^voice$' "$log" 2>/dev/null | cut -d ' ' -f 2-; }
# voices: how many voices the game made.
voices() { grep -c '^voice$' "$log" 2>/dev/null; }
# wait_heard N: waits until N sentences were spoken (at most 60 s).
wait_heard() {
    local limit
    limit=$((SECONDS + $(bound 60)))
    while [ "$SECONDS" -le "$limit" ]; do
        [ "$(heard | wc -l)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# said_now EXPECTED: waits for one more sentence than `count` and checks it.
count=0
said_now() {
    count=$((count + 1))
    wait_heard "$count" || { fail "nothing said for [$1]: $(heard | tail -n 1)"; return; }
    check "said: $1" "$1" "$(heard | sed -n "${count}p")"
}
# board_of_words SENTENCE: the board that the B key's sentence reads, as board
# prints a screenshot's (T a tile, . an empty cell).
board_of_words() {
    sed -e 's/^Score [0-9]*\. //' -e 's/Row [1-4]: //g' -e 's/[.,]//g' <<<"$1" |
        tr ' ' '\n' | sed -e '/^$/d' -e 's/^empty$/./' -e 's/^[0-9]*$/T/' | tr -d '\n'
}
# start_speaking DIR ENV-ARGUMENTS...: the game with the draws' file in DIR,
# its voice's log new.
start_speaking() {
    local dir=$1
    shift
    rm -f "$log"
    count=0
    start_game "$dir" "SAPI_LOG_FILE=$(windows_path "$log")" FIXED_RAND_FILE=draws "$@"
}
# close_game: a close request; checks that the game ends with status 0.
close_game() {
    repeat_until_gone close_window "$1"
    wait_exit 120
    check "$2: a close request ends the game with status 0" 0 "$status"
}

# Draws: the first board holds a 2 in row 1 at columns 2 and 4; the first
# turn's new-tile pass brings a 4 in row 4, column 4; every later draw places
# nothing.
dir=$(new_game_dir play "$DRAWS_EXE")
{
    printf '1 0 1 1 0 1 '
    for i in $(seq 12); do printf '1 '; done
    for i in $(seq 15); do printf '1 '; done
    printf '0 0 '
} >"$dir/draws"

# Speech on through SLIDIX_SPEECH=on, the screen-reader flag off: a game of
# five turns and the reading keys.
start_speaking "$dir" SLIDIX_SPEECH=on
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/start.png" || fail "the board never appeared"
said_now "New game. Tiles: 2 at row 1 column 2, 2 at row 1 column 4. Score 4."
for step in \
    "Left|T..............T|Left. Made 4. New 4 at row 4 column 4. Score 8." \
    "Left|T...........T...|Left. Score 8." \
    "Left|T...........T...|Left: nothing moved. Score 8." \
    "Up|T...............|Up. Made 8. Score 8." \
    "Right|...T............|Right. Score 8."; do
    IFS='|' read -r key shown words <<<"$step"
    inputs 2 press "$id" "$key" || fail "the game did not take $key"
    said_now "$words"
    shot_until "$tmp/turn.png" board_is "$shown"
    check "after $key the screen shows" "$shown" "$(board "$tmp/turn.png")"
done
# The reading keys read the board that the screen shows, and change nothing.
for step in "b|Score 8. Row 1: empty, empty, empty, 8. Row 2: empty, empty, empty, empty. Row 3: empty, empty, empty, empty. Row 4: empty, empty, empty, empty." \
    "s|Score 8." "1|Row 1: empty, empty, empty, 8." "4|Row 4: empty, empty, empty, empty."; do
    inputs 2 press "$id" "${step%%|*}" || fail "the game did not take ${step%%|*}"
    said_now "${step#*|}"
done
shot "$tmp/read.png"
check "the board that B reads is the screen's" "$(board "$tmp/read.png")" "$(board_of_words "$(heard | sed -n 7p)")"
same_picture "$tmp/turn.png" "$tmp/read.png" && pass "the reading keys change nothing on the screen" ||
    fail "a reading key changed the window"
check "one voice made" 1 "$(voices)"
check "every Speak purges what went before and returns at once (flags 1 and 2)" "" \
    "$(grep -v '^voice$' "$log" | while read -r flags text; do
        [ $((0x$flags & 3)) = 3 ] || echo "$flags $text"
    done)"
close_game "$id" "speech on"
check "speech on: nothing on standard error" "" "$(cd "$dir" && cat stderr.txt 2>/dev/null)"

# The loss (every draw 0: sixteen 4s, then a slide to the left that fills the
# board), left by Enter; the last wait says how to close, and a reading key
# there does not end it.
dir=$(new_game_dir lost "$DRAWS_EXE")
: >"$dir/draws"
start_speaking "$dir" SLIDIX_SPEECH=on FIXED_RAND_AFTER=0
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/full.png" || fail "the board never appeared"
all=""
for cell in $(seq 0 15); do all+="${all:+, }4 at row $((cell / 4 + 1)) column $((cell % 4 + 1))"; done
said_now "New game. Tiles: $all. Score 64."
inputs 2 press "$id" Left || fail "the game did not take Left"
fresh=""
for row in 1 2 3 4; do fresh+="${fresh:+, }4 at row $row column 3, 4 at row $row column 4"; done
said_now "Left. Made 8, 8, 8, 8, 8, 8, 8, 8. New $fresh. Game over: the board is full. Final score 96. Click or press Enter to go on."
shot_until "$tmp/lost.png" covered || fail "no end picture"
inputs 2 press "$id" Return || fail "the game did not take Enter"
said_now "Click or press a key to close the game."
inputs 2 press "$id" s || fail "the game did not take S"
said_now "Score 96."
running && pass "a reading key in the last wait does not end the game" || fail "S ended the last wait"
press "$id" x
wait_exit 120
check "another key ends the last wait with status 0" 0 "$status"

# The triggers: the desktop's screen-reader flag turns speech on; SLIDIX_SPEECH=off
# keeps it off then; with neither (the flag as a new prefix sets it, "0", and
# set again), the game makes no voice at all.
dir=$(new_game_dir triggers "$DRAWS_EXE")
cp "$tmp/play/draws" "$dir/draws"
for case in "-|-|silent" "0|-|silent" "1|-|speaks" "1|off|silent" "0|off|silent"; do
    IFS='|' read -r flag choice expected <<<"$case"
    what="screen-reader flag ${flag/-/of a new prefix}, SLIDIX_SPEECH ${choice/-/unset}"
    [ "$flag" = - ] || screen_reader "$flag" || fail "$what: the flag could not be set"
    if [ "$choice" = - ]; then start_speaking "$dir"; else start_speaking "$dir" "SLIDIX_SPEECH=$choice"; fi
    id=$(wait_window) || fail "$what: no window"
    wait_board "$id" "$tmp/trigger.png" || fail "$what: the board never appeared"
    inputs 2 press "$id" Left || fail "$what: the game did not take Left"
    shot_until "$tmp/trigger.png" board_is "T..............T" || fail "$what: the turn was not drawn"
    if [ "$expected" = speaks ]; then
        said_now "New game. Tiles: 2 at row 1 column 2, 2 at row 1 column 4. Score 4."
        said_now "Left. Made 4. New 4 at row 4 column 4. Score 8."
    else
        # A reading key is the game's then: nothing to say, and the game plays on.
        inputs 2 press "$id" b || fail "$what: the game did not take B"
    fi
    close_game "$id" "$what"
    [ "$expected" = silent ] && check "$what: no voice made, nothing said" "" "$(cat "$log" 2>/dev/null)"
done
screen_reader 0

# No voice: its DLL is missing. One line on standard error, and the game plays.
register_voice "$tmp/missing/sapi.dll" || fail "the missing voice could not be registered"
dir=$(new_game_dir missing "$DRAWS_EXE")
cp "$tmp/play/draws" "$dir/draws"
start_speaking "$dir" SLIDIX_SPEECH=on SDL_STDIO_REDIRECT=0
id=$(wait_window) || fail "no voice: no window"
wait_board "$id" "$tmp/missing.png" || fail "no voice: the board never appeared"
inputs 2 press "$id" Left || fail "no voice: the game did not take Left"
shot_until "$tmp/missing.png" board_is "T..............T" && pass "no voice: the turn is played" ||
    fail "no voice: the turn was not drawn"
close_game "$id" "no voice"
check "no voice: one line on standard error" 1 "$(text "$dir/err" | grep -c .)"
grep -q '^Speech: ' "$dir/err" && pass "no voice: the line says that speech failed" ||
    fail "no voice: standard error holds [$(text "$dir/err")]"
register_voice "$SAPI_LOG_DLL" || fail "the logging voice could not be registered again"

# A voice that never answers: when it is made, or at its first Speak. The game
# plays its turns and ends when asked.
for stall in create speak; do
    dir=$(new_game_dir "stall-$stall" "$DRAWS_EXE")
    cp "$tmp/play/draws" "$dir/draws"
    start_speaking "$dir" SLIDIX_SPEECH=on SAPI_LOG_STALL=$stall
    id=$(wait_window) || fail "stalled at $stall: no window"
    wait_board "$id" "$tmp/stall.png" || fail "stalled at $stall: the board never appeared"
    inputs 2 press "$id" Left || fail "stalled at $stall: the game did not take Left"
    inputs 2 press "$id" Left || fail "stalled at $stall: the game did not take the second Left"
    shot_until "$tmp/stall.png" board_is "T...........T..." && pass "stalled at $stall: two turns are played" ||
        fail "stalled at $stall: the turns were not drawn"
    close_game "$id" "stalled at $stall"
done
check "stalled at speak: the first sentence was handed on, and nothing after it" \
    "New game. Tiles: 2 at row 1 column 2, 2 at row 1 column 4. Score 4." "$(heard)"

finish
