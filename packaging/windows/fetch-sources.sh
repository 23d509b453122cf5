#!/usr/bin/env bash
# Gathers the release archives of SDL_image 1.2.12 and SDL_ttf 2.0.11, which
# the Windows build compiles, into one folder, each checked against the hashes
# of sources.sha256 before anything unpacks it.
#
# usage: fetch-sources.sh DEST      fetch what DEST lacks, then check DEST
#        fetch-sources.sh --check DIR   only check the archives in DIR
#
# Each archive is taken from the first of:
#   1. the folder that SLIDIX_SOURCES names;
#   2. ../shared/sources beside the repository, when it is there;
#   3. the SDL project's release archives, https://www.libsdl.org/projects
#      (SLIDIX_SOURCES_URL replaces that address; the tests serve their own).
# A download gives up after SLIDIX_DOWNLOAD_TIMEOUT seconds (default 300).
# An archive with an unknown hash is refused, with one line on standard error,
# and never copied to DEST; so is a failed download, whose line says where to
# put the archives on a machine without a network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
known=$here/sources.sha256
me=fetch-sources.sh

# Where each archive lies below the release address.
paths=(SDL_image/release/SDL_image-1.2.12.tar.gz SDL_ttf/release/SDL_ttf-2.0.11.tar.gz)

# known_archive NAME FILE: whether FILE's hash is one that the project knows for NAME.
known_archive() {
    local hash
    hash=$(sha256sum <"$2" | cut -c1-64)
    grep -qxF "$hash  $1" "$known"
}
# refuse NAME FILE [ORIGIN]: the one line of an archive with an unknown hash
# (ORIGIN names where FILE came from, FILE itself by default); stops.
refuse() {
    echo "$me: refused ${3:-$2}: its SHA-256, $(sha256sum <"$2" | cut -c1-64)," \
        "is not one that packaging/windows/sources.sha256 knows for $1" >&2
    [ -z "$dest" ] || rm -f "$dest/$1.part"
    exit 1
}

dest=""
if [ "${1:-}" = --check ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --check DIR" >&2; exit 2; }
    for path in "${paths[@]}"; do
        name=${path##*/}
        [ -f "$2/$name" ] || { echo "$me: no $name in $2" >&2; exit 1; }
        known_archive "$name" "$2/$name" || refuse "$name" "$2/$name"
    done
    exit 0
fi
[ $# -eq 1 ] || { echo "usage: $0 DEST | --check DIR" >&2; exit 2; }
dest=$1
mkdir -p "$dest"
url=${SLIDIX_SOURCES_URL:-https://www.libsdl.org/projects}
timeout=${SLIDIX_DOWNLOAD_TIMEOUT:-300}

for path in "${paths[@]}"; do
    name=${path##*/}
    # A copy kept from an earlier run is used again if it is still sound.
    if [ -f "$dest/$name" ]; then
        known_archive "$name" "$dest/$name" && continue
        rm -f "$dest/$name"
    fi
    from=""
    for folder in ${SLIDIX_SOURCES:+"$SLIDIX_SOURCES"} "$root/../shared/sources"; do
        if [ -f "$folder/$name" ]; then
            from=$folder/$name
            break
        fi
    done
    if [ -n "$from" ]; then
        known_archive "$name" "$from" || refuse "$name" "$from"
        cp "$from" "$dest/$name.part"
    else
        status=0
        curl --fail --silent --location --proto '=http,https' --connect-timeout 30 --max-time "$timeout" \
            --output "$dest/$name.part" "$url/$path" || status=$?
        if [ "$status" -ne 0 ]; then
            rm -f "$dest/$name.part"
            echo "$me: could not download $url/$path (curl status $status); without a network, put $name" \
                "in a folder named by SLIDIX_SOURCES, or in ../shared/sources beside the repository" >&2
            exit 1
        fi
        known_archive "$name" "$dest/$name.part" || refuse "$name" "$dest/$name.part" "$url/$path"
    fi
    mv "$dest/$name.part" "$dest/$name"
done
