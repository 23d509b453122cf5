#!/usr/bin/env bash
# Builds the game as a web page in build-web/ (and the page the tests drive, in
# build-web-test/), installing what is missing: Debian's Emscripten, Chromium
# for the tests, and the test program's npm packages at the versions that
# tests/web/package-lock.json pins.
#
#   ./scripts/web.sh            build
#   ./scripts/web.sh --serve    build, then serve build-web/ on 127.0.0.1 and print the address
#   ./scripts/web.sh --page     build the published page alone, without what
#                               the tests need (scripts/release.sh)
#
# Any static web server can serve build-web/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/setup.sh"

serve=false
page_only=false
case "${1:-}" in
"") ;;
--serve) serve=true ;;
--page) page_only=true ;;
*) echo "usage: $0 [--serve | --page]" >&2; exit 2 ;;
esac

# fonttools cuts the font down.
need_packages emscripten fonttools cmake make

# Debian's Emscripten comes with its system libraries (libc, SDL, ...) built and
# frozen in its cache: use them as they are, never rebuild them. Its tools run
# on Debian's Python and find their node modules (acorn) where Debian puts them.
export EM_CACHE=/usr/share/emscripten/cache EM_FROZEN_CACHE=1
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs

if ! $page_only; then
    # The tests: chromium and nodejs play the page in a browser, with the test
    # program's packages (puppeteer-core drives Debian's Chromium; no browser
    # is downloaded). npm ci installs exactly the locked versions.
    need_packages chromium nodejs
    command -v npm >/dev/null || need_packages npm
    web_tests=$root/tests/web
    if [ ! -d "$web_tests/node_modules" ] || [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
        (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
fi

emcmake cmake -S "$root" -B "$root/build-emscripten" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DSLIDIX_PYTHON=/usr/bin/python3 \
    -DSLIDIX_WEB_DIR="$root/build-web" -DSLIDIX_WEB_TEST_DIR="$root/build-web-test" >/dev/null
if $page_only; then
    cmake --build "$root/build-emscripten" -j 2 --target slidix
else
    cmake --build "$root/build-emscripten" -j 2
fi

if $serve; then
    # Python's own static server, on Debian's Python (Emscripten runs on it too).
    # PORT chooses the port (default 8000; 0 takes a free one).
    cd "$root/build-web"
    exec /usr/bin/python3 -u -c '
import http.server
import sys

handler = http.server.SimpleHTTPRequestHandler
handler.extensions_map.update({".html": "text/html; charset=utf-8", ".js": "text/javascript",
                               ".webmanifest": "application/manifest+json", ".png": "image/png"})
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler)
print(f"Slidix is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)")
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "${PORT:-8000}"
fi
