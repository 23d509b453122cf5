#!/usr/bin/env bash
# The libraries that slidix.exe links, cross-built for x86_64-w64-mingw32 as
# static libraries into one prefix: zlib, libpng 1.6, FreeType and SDL 1.2 from
# Debian's source packages (apt-get source, so deb-src entries are needed), and
# SDL_image 1.2.12 and SDL_ttf 2.0.11 from their release archives.
#
# usage: build-stack.sh PREFIX WORK-DIR ARCHIVE-DIR
#   PREFIX       where the libraries, headers, pkg-config files and licences go
#   WORK-DIR     scratch space for the sources (emptied first)
#   ARCHIVE-DIR  holds SDL_image-1.2.12.tar.gz and SDL_ttf-2.0.11.tar.gz
#
# scripts/windows.sh runs it and keys its cache on this file: any change here
# rebuilds the stack. The libraries' licences are copied to PREFIX/licenses,
# and PREFIX/licenses/versions.txt names the version of each library built.
set -euo pipefail

prefix=$1
work=$2
archives=$3
host=x86_64-w64-mingw32
jobs=${SLIDIX_JOBS:-2}

# The two release archives, checked against the hashes that the project
# knows before anything is built: any other copy is refused.
"$(dirname "$0")/fetch-sources.sh" --check "$archives"

rm -rf "$work"
mkdir -p "$work" "$prefix/licenses"

# Only the prefix is searched: never the host's Linux libraries.
export PATH="$prefix/bin:$PATH"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
export CPPFLAGS="-I$prefix/include"
export LDFLAGS="-L$prefix/lib"
export CFLAGS="-O2"
configure_flags=(--host="$host" --prefix="$prefix" --disable-shared --enable-static)

# debian_source PACKAGE: unpacks Debian's source package of PACKAGE in the work
# folder, notes its version in versions.txt and prints its directory. The
# mirror may list versions whose files it does not serve (the newest security
# uploads, at times): the newest version that can be fetched is taken, trying
# one after another from the newest down.
debian_source() {
    local package=$1 dir version
    dir="$work/$package"
    for version in $(newest_first $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u)); do
        rm -rf "$dir" && mkdir -p "$dir"
        if (cd "$dir" && apt-get source -q "$package=$version" >>"$dir-source.log" 2>&1); then
            echo "$package $version" >>"$prefix/licenses/versions.txt"
            echo "  $package $version" >&2
            find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
            return 0
        fi
        echo "  $package $version is listed but not served; trying the version before it" >&2
    done
    cat "$dir-source.log" >&2
    echo "build-stack.sh: no version of $package could be fetched" >&2
    exit 1
}

# newest_first VERSION...: the Debian versions, newest first.
newest_first() {
    local -a versions=("$@")
    local i j swap
    for ((i = 0; i < ${#versions[@]}; i++)); do
        for ((j = i + 1; j < ${#versions[@]}; j++)); do
            if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
                swap=${versions[i]}
                versions[i]=${versions[j]}
                versions[j]=$swap
            fi
        done
    done
    echo "${versions[@]}"
}

# quietly NAME COMMAND...: runs COMMAND with its output in WORK-DIR/NAME.log;
# on a failure shows the end of that log and stops.
quietly() {
    local log="$work/$1.log"
    shift
    "$@" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "build-stack.sh: failed: $* (in $PWD; whole log: $log)" >&2
        exit 1
    }
}

# licence NAME FILE...: keeps a library's licence texts under licenses/NAME/.
licence() {
    local name=$1
    shift
    mkdir -p "$prefix/licenses/$name"
    cp "$@" "$prefix/licenses/$name/"
}

step() { echo "== $* ($(date +%T))"; }

step zlib
src=$(debian_source zlib)
cd "$src"
quietly zlib env CHOST="$host" ./configure --static --prefix="$prefix"
quietly zlib make -j"$jobs" libz.a
quietly zlib make install
licence zlib LICENSE debian/copyright

step libpng
src=$(debian_source libpng1.6)
cd "$src"
quietly libpng ./configure "${configure_flags[@]}"
quietly libpng make -j"$jobs"
quietly libpng make install
licence libpng LICENSE debian/copyright

step FreeType
src=$(debian_source freetype)
cd "$src"
# Only what the font needs: zlib (the prefix's) for compressed fonts; no PNG
# glyphs, no bzip2, no shaping.
quietly freetype ./configure "${configure_flags[@]}" --enable-freetype-config --with-zlib=yes --with-bzip2=no \
    --with-png=no --with-harfbuzz=no --with-brotli=no
quietly freetype make -j"$jobs"
quietly freetype make install
licence freetype LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT debian/copyright

step SDL 1.2
src=$(debian_source libsdl1.2)
cd "$src"
# The GDI video driver (windib, SDL's default on Windows). SDLmain is built
# too: its WinMain is the process entry and redirects stdout and stderr.
quietly sdl ./configure "${configure_flags[@]}" --disable-directx
quietly sdl make -j"$jobs"
quietly sdl make install
licence sdl COPYING debian/copyright

# SDL_image and SDL_ttf: release archives, configured against the prefix.
unpack() {
    tar -xzf "$archives/$1.tar.gz" -C "$work"
    echo "$work/$1"
}

step SDL_image 1.2.12
src=$(unpack SDL_image-1.2.12)
cd "$src"
# PNG is linked in, not loaded at run time; the formats that need a library
# of their own (JPEG, TIFF, WebP) are left out, the built-in ones stay.
quietly sdl_image ./configure "${configure_flags[@]}" --with-sdl-prefix="$prefix" \
    --enable-png --disable-png-shared --disable-jpg --disable-tif --disable-webp
quietly sdl_image make -j"$jobs" libSDL_image.la
quietly sdl_image make install-libLTLIBRARIES install-libSDL_imageincludeHEADERS install-pkgconfigDATA
licence sdl_image COPYING
echo "SDL_image 1.2.12 (release archive)" >>"$prefix/licenses/versions.txt"
# The release's SDL_image.pc names only the library; a static link also needs libpng.
echo "Requires.private: libpng" >>"$prefix/lib/pkgconfig/SDL_image.pc"

step SDL_ttf 2.0.11
src=$(unpack SDL_ttf-2.0.11)
cd "$src"
quietly sdl_ttf ./configure "${configure_flags[@]}" --with-sdl-prefix="$prefix" --with-freetype-prefix="$prefix" \
    --without-x
quietly sdl_ttf make -j"$jobs" libSDL_ttf.la
quietly sdl_ttf make install-libLTLIBRARIES install-libSDL_ttfincludeHEADERS install-pkgconfigDATA
licence sdl_ttf COPYING
echo "SDL_ttf 2.0.11 (release archive)" >>"$prefix/licenses/versions.txt"
# As for SDL_image: a static link also needs FreeType.
echo "Requires.private: freetype2" >>"$prefix/lib/pkgconfig/SDL_ttf.pc"

step done
