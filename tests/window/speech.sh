# The game's voice, heard by a speech server of the test's own (a fake one,
# tests/tools/fake_speechd.py, that logs what it is asked to say): off by
# default, with nothing sent and no speech library loaded; on through
# SLIDIX_SPEECH=on and through the desktop's screen-reader switch on a private
# session bus; every turn heard in order and agreeing with the board; a slide
# that moves nothing; a lost game, the Enter that leaves its picture and the
# last wait, where a reading key does not end the program; a missing server
# and a server that never answers, where the game plays on.
#
# The boards are chosen as in play.sh: fixed_rand serves the random draws.
. "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null || skip "python3 is not installed (the fake speech server)"
fake_speechd="$(dirname "$0")/../tools/fake_speechd.py"

# The test's own home and session folders: nothing of the machine's is read or written.
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/home/.config" \
    XDG_CACHE_HOME="$tmp/home/.cache" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SLIDIX_SPEECH SPEECHD_ADDRESS

# The servers this test starts, each ended by its pid (cleanup in lib.sh ends the game and X).
servers=()
end_servers() {
    local pid
    for pid in "${servers[@]}"; do
        # What a server started of its own (the accessibility bus, dconf) first.
        kill $(pgrep -P "$pid") 2>/dev/null
        kill "$pid" 2>/dev/null
    done
    servers=()
}
trap 'end_servers; cleanup' EXIT

# start_speech_server NAME [--silent]: a fake speech server on $tmp/NAME.sock,
# logging to $tmp/NAME.log; waits until it listens.
start_speech_server() {
    local limit
    : >"$tmp/$1.log"
    python3 "$fake_speechd" "$tmp/$1.sock" "$tmp/$1.log" "${@:2}" 2>"$tmp/$1.err" &
    servers+=($!)
    limit=$((SECONDS + $(bound 30)))
    while [ "$SECONDS" -le "$limit" ] && [ ! -S "$tmp/$1.sock" ]; do sleep 0.05; done
    [ -S "$tmp/$1.sock" ] || { fail "the fake speech server $1 did not start: $(cat "$tmp/$1.err")"; finish; }
}

# said LOG: what the server was asked to say, one sentence a line (its log
# without the commands around them).
said() { grep -v '^# ' "$1"; }

# wait_said LOG COUNT: waits (at most 30 s) until the server heard COUNT sentences.
wait_said() {
    local limit
    limit=$((SECONDS + $(bound 30)))
    while [ "$SECONDS" -le "$limit" ]; do
        [ "$(said "$1" | wc -l)" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}

# last_said LOG: the latest sentence.
last_said() { said "$1" | tail -n 1; }

# speak_keys LOG KEY...: presses each key, waiting after each for one more sentence.
speak_keys() {
    local log=$1 key count
    shift
    for key in "$@"; do
        count=$(said "$log" | wc -l)
        press "$id" "$key"
        wait_said "$log" $((count + 1)) || fail "no sentence after $key"
    done
}

# loaded: true if the game has speech-dispatcher's client library mapped.
loaded() { grep -q 'libspeechd' "/proc/$game_pid/maps" 2>/dev/null; }
# speech_threads: the number of the game's speech threads (SDL's own threads
# differ between the two libraries).
speech_threads() { cat /proc/"$game_pid"/task/*/comm 2>/dev/null | grep -c '^slidix speech$'; }

# board_of_words SENTENCE: the board that the reading key B read, as board()
# prints a screenshot (T a tile, . empty).
board_of_words() {
    echo "$1" | grep -o 'Row [1-4]: [^.]*' | sed 's/^Row [1-4]: //' | tr -d ' ' | tr ',' '\n' |
        sed 's/^empty$/./; s/^[0-9][0-9]*$/T/' | tr -d '\n'
}

start_x
dir=$(new_workdir game)
draws_for ".2.2............" >"$tmp/two-tiles"

# --- Off by default: a server is there to be found, and nothing reaches it.
start_speech_server quiet
start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/two-tiles" SPEECHD_ADDRESS="unix_socket:$tmp/quiet.sock"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/off-start.png" || fail "the board never appeared"
press "$id" Left b
shot_until "$tmp/off-left.png" board_is "T..............." || fail "Left did not play with speech off"
wait_idle
check "speech off by default: nothing sent to the speech server" "" "$(cat "$tmp/quiet.log")"
loaded && fail "speech off by default: libspeechd is loaded" || pass "speech off by default: libspeechd is not loaded"
check "speech off by default: no speech thread" 0 "$(speech_threads)"
repeat_until_gone close_window "$id"
wait_exit
check "speech off: the game ends with status 0 on a close" 0 "$status"
check "speech off: nothing on standard error" "" "$(cat "$dir/err")"

# --- On through SLIDIX_SPEECH=on: each turn heard, in order, as the board shows it.
start_speech_server voice
log="$tmp/voice.log"
start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/two-tiles" SLIDIX_SPEECH=on \
    SPEECHD_ADDRESS="unix_socket:$tmp/voice.sock"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/on-start.png" || fail "the board never appeared"
wait_said "$log" 1 || fail "the first board was not heard"
check "the first board" "New game. Tiles: 2 at row 1 column 2, 2 at row 1 column 4. Score 4." "$(last_said "$log")"
speak_keys "$log" Left Right Right Down b
shot_until "$tmp/on-end.png" board_is "...............T"
check "every turn heard in order, then the board read" \
    "New game. Tiles: 2 at row 1 column 2, 2 at row 1 column 4. Score 4.
Left. Made 4. Score 4.
Right. Score 4.
Right: nothing moved. Score 4.
Down. Score 4.
Score 4. Row 1: empty, empty, empty, empty. Row 2: empty, empty, empty, empty. Row 3: empty, empty, empty, empty. Row 4: empty, empty, empty, 4." \
    "$(said "$log")"
check "the board read agrees with the screen" "$(board "$tmp/on-end.png")" "$(board_of_words "$(last_said "$log")")"
speak_keys "$log" 4 s 1
check "the reading keys read a row, the score, a row" "Row 4: empty, empty, empty, 4.
Score 4.
Row 1: empty, empty, empty, empty." "$(said "$log" | tail -n 3)"
shot "$tmp/on-read.png"
same_picture "$tmp/on-end.png" "$tmp/on-read.png" && pass "the reading keys change nothing on the screen" ||
    fail "a reading key changed the window"
grep -q '^# CANCEL SELF$' "$log" && pass "each sentence cancels the game's earlier ones" ||
    fail "the game never cancelled its earlier sentences: $(grep '^# ' "$log" | sort -u | tr '\n' ' ')"
check "speech on: one speech thread" 1 "$(speech_threads)"
loaded && pass "speech on: libspeechd is loaded (what the checks of speech off look for)" ||
    fail "speech on: libspeechd is not among the game's mappings"
repeat_until_gone close_window "$id"
wait_exit
check "speech on: the game ends with status 0 on a close" 0 "$status"
check "speech on: nothing on standard error" "" "$(cat "$dir/err")"

# --- A lost game: Enter leaves its picture, and the last wait keeps the reading keys.
start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_AFTER=0 SLIDIX_SPEECH=on SPEECHD_ADDRESS="unix_socket:$tmp/voice.sock"
: >"$log"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/full.png" || fail "the board never appeared"
wait_said "$log" 1 || fail "the first board was not heard"
speak_keys "$log" Left
shot_until "$tmp/lost.png" covered || fail "no loss picture"
check "the loss heard with the final score" \
    "Left. Made 8, 8, 8, 8, 8, 8, 8, 8. New 4 at row 1 column 3, 4 at row 1 column 4, 4 at row 2 column 3, 4 at row 2 column 4, 4 at row 3 column 3, 4 at row 3 column 4, 4 at row 4 column 3, 4 at row 4 column 4. Game over: the board is full. Final score 96. Click or press Enter to go on." \
    "$(last_said "$log")"
speak_keys "$log" 1
check "a reading key on the loss picture" "Row 1: 8, 8, 4, 4." "$(last_said "$log")"
shot "$tmp/lost-read.png"
same_picture "$tmp/lost.png" "$tmp/lost-read.png" && pass "the loss picture stays up after a reading key" ||
    fail "a reading key changed the loss picture"
speak_keys "$log" Return
check "Enter leaves the picture for the last wait" "Click or press a key to close the game." "$(last_said "$log")"
speak_keys "$log" s b
running && pass "reading keys in the last wait do not end the game" || fail "a reading key ended the game"
check "the last wait reads the score" "Score 96." "$(said "$log" | tail -n 2 | head -n 1)"
press "$id" x
wait_exit
check "another key in the last wait ends the game with status 0" 0 "$status"

# --- On through the desktop's screen-reader switch: a private session bus
# with its own accessibility bus launcher, which holds ScreenReaderEnabled.
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
if [ -z "$launcher" ] || ! command -v dbus-daemon >/dev/null || ! command -v dbus-send >/dev/null; then
    echo "SKIPPED: the screen-reader switch: at-spi2-core and dbus-daemon are not installed"
else
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$tmp/session-bus" --print-address=3 \
        3>"$tmp/session-bus.address" 2>"$tmp/session-bus.err" &
    servers+=($!)
    limit=$((SECONDS + $(bound 30)))
    while [ "$SECONDS" -le "$limit" ] && [ ! -s "$tmp/session-bus.address" ]; do sleep 0.05; done
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/session-bus"
    "$launcher" >"$tmp/launcher.log" 2>&1 &
    servers+=($!)
    # switch true|false: sets the property as the desktop's switch does; waits for the launcher.
    switch() {
        local limit
        limit=$((SECONDS + $(bound 30)))
        while [ "$SECONDS" -le "$limit" ]; do
            dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
                string:org.a11y.Status string:ScreenReaderEnabled "variant:boolean:$1" >/dev/null 2>&1 &&
                dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Get \
                    string:org.a11y.Status string:ScreenReaderEnabled 2>/dev/null | grep -q "boolean $1" && return 0
            sleep 0.1
        done
        return 1
    }
    switch false || fail "the accessibility bus launcher did not start: $(cat "$tmp/launcher.log")"
    start_speech_server switch
    # plays_silent WHAT ENV-ARGUMENTS...: a game that plays Left and sends the
    # switch's server nothing, without loading libspeechd; `id` is its window,
    # still open.
    plays_silent() {
        local what=$1
        shift
        start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/two-tiles" "$@" \
            SPEECHD_ADDRESS="unix_socket:$tmp/switch.sock"
        id=$(wait_window) || fail "$what: no window"
        wait_board "$id" "$tmp/silent.png" || fail "$what: the board never appeared"
        press "$id" Left
        shot_until "$tmp/silent-left.png" board_is "T..............." || fail "$what: Left did not play"
        check "$what: nothing sent" "" "$(cat "$tmp/switch.log")"
        loaded && fail "$what: libspeechd is loaded" || pass "$what: libspeechd is not loaded"
    }
    plays_silent "the switch off"
    repeat_until_gone close_window "$id"
    wait_exit

    switch true || fail "the switch could not be turned on"
    start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/two-tiles" SPEECHD_ADDRESS="unix_socket:$tmp/switch.sock"
    id=$(wait_window) || fail "no window"
    wait_board "$id" "$tmp/switch-on.png" || fail "the board never appeared"
    wait_said "$tmp/switch.log" 1 || fail "the switch on: the first board was not heard"
    speak_keys "$tmp/switch.log" Left
    check "the switch on: the game speaks" "New game. Tiles: 2 at row 1 column 2, 2 at row 1 column 4. Score 4.
Left. Made 4. Score 4." "$(said "$tmp/switch.log")"
    repeat_until_gone close_window "$id"
    wait_exit

    : >"$tmp/switch.log"
    plays_silent "SLIDIX_SPEECH=off with the switch on" SLIDIX_SPEECH=off
    check "SLIDIX_SPEECH=off: no speech thread" 0 "$(speech_threads)"
    repeat_until_gone close_window "$id"
    wait_exit
    unset DBUS_SESSION_BUS_ADDRESS
    [ -e "$HOME/.config/dconf/user" ] && pass "the switch's setting stayed in the test's home" ||
        echo "note: the launcher wrote no dconf file"
fi

# --- No server, and a server that never answers: the game plays on.
start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/two-tiles" SLIDIX_SPEECH=on \
    SPEECHD_ADDRESS="unix_socket:$tmp/nobody.sock"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/none.png" || fail "no server: the board never appeared"
press "$id" Left
shot_until "$tmp/none-left.png" board_is "T..............." && pass "no server: the game plays" ||
    fail "no server: Left did not play"
repeat_until_gone close_window "$id"
wait_exit
check "no server: the game ends with status 0 on a close" 0 "$status"
check "no server: one line on standard error" 1 "$(wc -l <"$dir/err")"
grep -q '^Unable to speak: ' "$dir/err" && pass "no server: the line says why" || fail "no server: [$(cat "$dir/err")]"

start_speech_server mute --silent
start_game "$dir" LD_PRELOAD="$FIXED_RAND" FIXED_RAND_FILE="$tmp/two-tiles" SLIDIX_SPEECH=on \
    SPEECHD_ADDRESS="unix_socket:$tmp/mute.sock"
id=$(wait_window) || fail "no window"
wait_board "$id" "$tmp/mute.png" || fail "a server that never answers: the board never appeared"
press "$id" Left
shot_until "$tmp/mute-left.png" board_is "T..............." || fail "a server that never answers: Left did not play"
press "$id" Right
shot_until "$tmp/mute-right.png" board_is "...T............" && pass "a server that never answers: the game plays on" ||
    fail "a server that never answers: Right did not play"
repeat_until_gone close_window "$id"
wait_exit 10
check "a server that never answers: the game ends at once with status 0 on a close" 0 "$status"
check "a server that never answers: nothing on standard error" "" "$(cat "$dir/err")"

finish
