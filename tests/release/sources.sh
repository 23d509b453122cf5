#!/usr/bin/env bash
# The Windows build's source archives (packaging/windows/fetch-sources.sh):
# where each is taken from, in order, and that an archive with an unknown hash
# is refused with one line, wherever it came from, and never built. The
# downloads go to servers of this test's own on 127.0.0.1: one that serves the
# archives as released, one that serves them tampered, a closed port (no
# network) and one that never answers.
#
# usage: sources.sh GOOD-DIR   (a folder holding the two archives, sound)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
good=$(cd "$1" && pwd)
archives=(SDL_image-1.2.12.tar.gz SDL_ttf-2.0.11.tar.gz)

tmp=$(mktemp -d /tmp/slidix-sources-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# A scratch copy of the scripts, with no ../shared/sources beside it unless a
# case puts one there.
mkdir -p "$tmp/repo/packaging/windows"
cp "$root"/packaging/windows/{fetch-sources.sh,build-stack.sh,sources.sha256} "$tmp/repo/packaging/windows/"
fetch=$tmp/repo/packaging/windows/fetch-sources.sh

# The good archives, and the same with one byte changed, in folders and on the
# server, laid out as the SDL project's release address lays them out.
mkdir -p "$tmp/bad"
for archive in "${archives[@]}"; do
    cp "$good/$archive" "$tmp/bad/$archive"
    printf 'x' | dd of="$tmp/bad/$archive" bs=1 seek=100 conv=notrunc status=none
    library=${archive%-*}
    for kind in good bad; do
        mkdir -p "$tmp/www/$kind/$library/release"
        cp "$( [ $kind = good ] && echo "$good" || echo "$tmp/bad")/$archive" "$tmp/www/$kind/$library/release/"
    done
done

# The servers: a static one, a closed port and one that takes connections and
# never answers.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$tmp/www" >"$tmp/server.log" 2>&1 &
pids+=($!)
python3 -u -c '
import socket, sys, time
silent = socket.socket(); silent.bind(("127.0.0.1", 0)); silent.listen(8)
closed = socket.socket(); closed.bind(("127.0.0.1", 0)); port = closed.getsockname()[1]; closed.close()
print(silent.getsockname()[1], port)
time.sleep(3600)
' >"$tmp/ports" &
pids+=($!)
limit=$((SECONDS + 60))  # two Python servers starting, beside other tests
while [ "$SECONDS" -le "$limit" ]; do
    grep -q 'port' "$tmp/server.log" 2>/dev/null && [ -s "$tmp/ports" ] && break
    sleep 0.1
done
server=http://127.0.0.1:$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$tmp/server.log")
read -r silent closed <"$tmp/ports"

. "$root/tests/release/lib.sh"
on_failure() { sed 's/^/    stderr: /' "$tmp/err"; }
one_line() { [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -qF -- "$1" "$tmp/err"; }
holds_good() {
    local archive
    for archive in "${archives[@]}"; do cmp -s "$good/$archive" "$1/$archive" || return 1; done
}
empty() { [ -z "$(ls -A "$1" 2>/dev/null)" ]; }

# run NAME [VAR=VALUE...]: fetches into a new DEST/NAME with the environment
# given (and nothing of the caller's), leaving the status in $status.
run() {
    local name=$1
    shift
    dest=$tmp/dest/$name
    status=0
    env -u SLIDIX_SOURCES -u SLIDIX_SOURCES_URL SLIDIX_DOWNLOAD_TIMEOUT=20 "$@" \
        "$fetch" "$dest" >"$tmp/out" 2>"$tmp/err" || status=$?
}

# Where each archive is taken from, in order.
run download SLIDIX_SOURCES_URL="$server/good"
check "downloaded from the release address: both archives, sound, nothing said" \
    eval '[ $status -eq 0 ] && holds_good "$dest" && [ ! -s "$tmp/err" ]'
check "the download asks for the release address's path" \
    grep -q 'GET /good/SDL_ttf/release/SDL_ttf-2.0.11.tar.gz' "$tmp/server.log"

run folder SLIDIX_SOURCES="$good" SLIDIX_SOURCES_URL="http://127.0.0.1:$closed"
check "SLIDIX_SOURCES is read first, with no network" eval '[ $status -eq 0 ] && holds_good "$dest"'

mkdir -p "$tmp/shared/sources"
cp "$tmp/bad"/* "$tmp/shared/sources/"
run folder-first SLIDIX_SOURCES="$good" SLIDIX_SOURCES_URL="http://127.0.0.1:$closed"
check "SLIDIX_SOURCES comes before ../shared/sources" eval '[ $status -eq 0 ] && holds_good "$dest"'

run shared-tampered SLIDIX_SOURCES_URL="$server/good"
check "a tampered archive in ../shared/sources is refused in one line, and no other source is tried" \
    eval '[ $status -eq 1 ] && one_line "refused $tmp/repo/../shared/sources/SDL_image-1.2.12.tar.gz: its SHA-256" && empty "$dest"'
cp "$good"/* "$tmp/shared/sources/"
run shared SLIDIX_SOURCES_URL="http://127.0.0.1:$closed"
check "../shared/sources comes before the network" eval '[ $status -eq 0 ] && holds_good "$dest"'
rm -rf "$tmp/shared"

run kept SLIDIX_SOURCES_URL="$server/good"
cp "$tmp/bad/SDL_ttf-2.0.11.tar.gz" "$dest/"
run kept SLIDIX_SOURCES_URL="http://127.0.0.1:$closed"
check "a sound copy of an earlier run is kept, an unsound one dropped and fetched anew" \
    eval '[ $status -eq 1 ] && one_line "could not download" && [ -f "$dest/SDL_image-1.2.12.tar.gz" ] && [ ! -e "$dest/SDL_ttf-2.0.11.tar.gz" ]'

# Refusals: one line naming the archive, and nothing in DEST.
run tampered-download SLIDIX_SOURCES_URL="$server/bad"
check "a tampered download is refused in one line naming its address, and not kept" \
    eval '[ $status -eq 1 ] && one_line "refused $server/bad/SDL_image/release/SDL_image-1.2.12.tar.gz: its SHA-256, $(sha256sum <"$tmp/bad/SDL_image-1.2.12.tar.gz" | cut -c1-64)," && empty "$dest"'

run tampered-folder SLIDIX_SOURCES="$tmp/bad" SLIDIX_SOURCES_URL="$server/good"
check "a tampered archive in SLIDIX_SOURCES is refused in one line naming it" \
    eval '[ $status -eq 1 ] && one_line "refused $tmp/bad/SDL_image-1.2.12.tar.gz" && empty "$dest"'

run no-network SLIDIX_SOURCES_URL="http://127.0.0.1:$closed"
check "with no archive and no network, one line says where to put the archives" \
    eval '[ $status -eq 1 ] && one_line "without a network, put SDL_image-1.2.12.tar.gz in a folder named by SLIDIX_SOURCES, or in ../shared/sources beside the repository" && empty "$dest"'

started=$(date +%s)
run silent SLIDIX_SOURCES_URL="http://127.0.0.1:$silent" SLIDIX_DOWNLOAD_TIMEOUT=3
took=$(($(date +%s) - started))
check "a server that never answers is given up after the time allowed (${took} s for 3)" \
    eval '[ $status -eq 1 ] && [ $took -le 10 ] && one_line "could not download" && empty "$dest"'

# The recipe checks the archives it is given before building anything.
status=0
"$tmp/repo/packaging/windows/build-stack.sh" "$tmp/stack/prefix" "$tmp/stack/work" "$tmp/bad" \
    >"$tmp/out" 2>"$tmp/err" || status=$?
check "build-stack.sh refuses tampered archives in one line and builds nothing" \
    eval '[ $status -eq 1 ] && one_line "refused $tmp/bad/SDL_image-1.2.12.tar.gz" && [ ! -e "$tmp/stack" ]'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
