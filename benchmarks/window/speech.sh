#!/usr/bin/env bash
# The game's voice: from the flip of a turn's frame to its sentence arriving
# at the speech server (a fake one of the tests, tests/tools/fake_speechd.py,
# on a private socket: the figure includes its own reading), and the wake-ups
# of the idle turn loop with speech off and on. Prints figures; asserts
# nothing. Start-up with speech on is startup.sh's, run with SLIDIX_SPEECH=on
# and SPEECHD_ADDRESS set (docs/performance.md).
#
# usage: benchmarks/window/speech.sh [BUILD-DIR [TURNS [SECONDS]]]   (defaults: build, 40, 5)
set -u
. "$(dirname "$0")/common.sh" "${1:-}"
turns=${2:-40}
seconds=${3:-5}
count_frames="$build/benchmarks/libcount_frames.so"
fake_speechd="$root/tests/tools/fake_speechd.py"
need "$SLIDIX" "$XCLOSE" "$count_frames" "$WAIT_MARK"

export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS SLIDIX_SPEECH

python3 "$fake_speechd" "$tmp/speech.sock" "$tmp/speech.log" --times &
server=$!
trap 'kill $server 2>/dev/null; cleanup' EXIT
for _ in $(seq 100); do [ -S "$tmp/speech.sock" ] && break; sleep 0.05; done

# wakeups PID: voluntary context switches of all its threads so far.
wakeups() {
    cat "/proc/$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
}
sentences() { grep -vc '^# ' "$tmp/speech.log"; }

start_x
dir=$(new_workdir speech)
echo "the idle turn loop over $seconds s (as idle.sh: floor 0):"
for voice in off on; do
    start_game "$dir" SLIDIX_SPEECH=$voice SPEECHD_ADDRESS="unix_socket:$tmp/speech.sock"
    id=$(wait_window) || { echo "the game opened no window"; exit 1; }
    wait_board "$id" "$tmp/board.png" || { echo "the game drew no board"; exit 1; }
    sleep 1
    w0=$(wakeups "$game_pid")
    sleep "$seconds"
    printf '  speech %-3s %5d wake-ups (all threads)\n' "$voice" $(($(wakeups "$game_pid") - w0))
    repeat_until_gone close_window "$id"
    wait_exit
done

# A long game of Left and Right: the speech server is idle before each key.
: >"$tmp/speech.log"
start_game "$dir" SLIDIX_SPEECH=on SPEECHD_ADDRESS="unix_socket:$tmp/speech.sock" \
    LD_PRELOAD="$count_frames" FRAME_COUNT_FILE="$tmp/frames"
id=$(wait_window) || { echo "the game opened no window"; exit 1; }
wait_board "$id" "$tmp/board.png" || { echo "the game drew no board"; exit 1; }
for _ in $(seq 100); do [ "$(sentences)" -ge 1 ] && break; sleep 0.05; done
samples=()
for i in $(seq "$turns"); do
    running || break
    before=$(sentences)
    key=$([ $((i % 2)) = 0 ] && echo Left || echo Right)
    # The press alone: its release redraws too, and would be the latest flip.
    xdotool windowfocus "$id" keydown "$key" 2>/dev/null
    for _ in $(seq 200); do [ "$(sentences)" -gt "$before" ] && break; sleep 0.01; done
    [ "$(sentences)" -gt "$before" ] || { echo "  (turn $i: no sentence)"; continue; }
    flipped=$(od -An -t u8 -j 8 -N 8 "$tmp/frames" | tr -d ' ')
    arrived=$(grep -v '^# ' "$tmp/speech.log" | tail -n 1 | cut -d' ' -f1)
    samples+=($(((arrived - flipped) / 1000)))
    xdotool keyup "$key" 2>/dev/null
    sleep 0.1  # the release is drawn too: the next press meets a game asleep
done
repeat_until_gone close_window "$id"
wait_exit
printf '%s\n' "${samples[@]}" | sort -n | awk -v n="${#samples[@]}" '
    {v[NR] = $1}
    END {
        if (n == 0) { print "no samples"; exit }
        printf "from a turn frame'"'"'s flip to its sentence at the server, %d turns (us): median %d, quartiles %d-%d, range %d-%d\n",
            n, v[int((n + 1) / 2)], v[int((n + 3) / 4)], v[int((3 * n + 1) / 4)], v[1], v[n]
    }'
