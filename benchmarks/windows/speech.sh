#!/usr/bin/env bash
# What a sentence for the voice costs the game's thread on Windows, under Wine:
# benchmarks/windows/speech_post.cpp posts sentences as the game does, while
# the speech thread hands them to a voice of the tests' own
# (tests/windows/sapi_log.c, registered in this benchmark's own Wine prefix):
# one that returns at once, and one whose Speak never returns. Wine's own voice
# says nothing (its Speak is not written), so a real voice's time is not
# measured here; it is the speech thread's, never the game's. Prints figures;
# asserts nothing.
#
# usage: benchmarks/windows/speech.sh [BUILD-WINDOWS-DIR]   (default: build-windows)
# After scripts/windows.sh, which builds speech_post.exe and sapi_log.dll.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$(cd "${1:-$root/build-windows}" && pwd) || exit 1
export SLIDIX_EXE="$out/game/slidix.exe" DRAWS_EXE="$out/game/slidix_draws.exe" XCLOSE=true DATA_DIR="$root/data"
export WINEPREFIX="$out/speech-benchmark-prefix"
for file in "$out/game/speech_post.exe" "$out/game/sapi_log.dll"; do
    [ -e "$file" ] || { echo "no $file: run scripts/windows.sh first"; exit 1; }
done
# shellcheck source=../../tests/windows/lib.sh
. "$root/tests/windows/lib.sh"

start_x
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix $WINEPREFIX"
    timeout 180 wineboot --init >/dev/null 2>&1
    timeout 60 wineserver -w
fi
dll=$out/game/sapi_log.dll
key='HKLM\Software\Classes\CLSID\{96749377-3391-11D2-9EE3-00C04F797396}\InprocServer32'
timeout 60 wine reg add "$key" /ve /d "Z:${dll//\//\\}" /f >/dev/null 2>&1
timeout 60 wine reg add "$key" /v ThreadingModel /d Both /f >/dev/null 2>&1
wineserver -p
for stall in none speak; do
    echo "voice: $([ "$stall" = none ] && echo "each Speak returns at once" || echo "the first Speak never returns")"
    (cd "$tmp" && timeout 300 env SLIDIX_SPEECH=on SDL_STDIO_REDIRECT=0 SAPI_LOG_FILE='Z:\dev\null' \
        SAPI_LOG_STALL=$stall wine "$out/game/speech_post.exe" 2>&1 | tr -d '\r' | sed 's/^/  /')
done
