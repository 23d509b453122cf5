#!/usr/bin/env bash
# The web tests: builds the page (scripts/web.sh), makes the desktop game's
# frames of the same boards (native_frames.sh, under Xvfb), and plays the page
# against them in each browser engine (play_test.js, through engines.js):
# headless Chromium and Firefox, and WebKitGTK's MiniBrowser on an Xvfb of its
# own; then as a screen reader hears it, through the accessibility bus, in the
# three engines (access_test.py); then on an emulated phone in Chromium
# (phone_test.js). Fails if any check fails.
#
# Uses the desktop build in build/ (the game, xclose, fixed_rand, plan_win, slide_board), as
# ./scripts/test.sh leaves it, and builds what is missing of it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/setup.sh"

# The desktop build's benchmarks need XTEST; firefox-esr and webkit2gtk-driver
# (WebKitWebDriver and the MiniBrowser) are the other engines (scripts/web.sh
# installs Chromium).
# The accessibility test plays the page through the accessibility bus
# (at-spi2-core, read by python3-gi and gir1.2-atspi-2.0) with the screen reader
# Orca, on a session bus of its own (dbus), speaking through a speech-dispatcher
# of its own. The Nu HTML Checker (npm's vnu-jar) runs on Java.
need_packages "${build_packages[@]}" libgtest-dev libbenchmark-dev xvfb xdotool imagemagick libxtst-dev \
    firefox-esr webkit2gtk-driver at-spi2-core dbus orca speech-dispatcher python3-gi gir1.2-atspi-2.0 \
    default-jre-headless
"$root/scripts/web.sh"

build=$root/build
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j 2 --target slidix xclose fixed_rand wait_mark plan_win slide_board >/dev/null

frames=$(mktemp -d /tmp/slidix-web-frames-XXXXXX)
trap 'rm -rf "$frames"' EXIT
echo "The desktop game's frames of the boards the page will show:"
SLIDIX=$build/slidix XCLOSE=$build/tests/xclose FIXED_RAND=$build/tests/libfixed_rand.so WAIT_MARK=$build/tests/libwait_mark.so \
    PLAN_WIN=$build/tests/plan_win DATA_DIR=$root/data bash "$root/tests/web/native_frames.sh" "$frames"
node "$root/tests/web/play_test.js" "$frames"
# The page as a screen reader hears it, in each engine (Debian's Python: its gi).
status=0
/usr/bin/python3 "$root/tests/web/access_test.py" "$build/tests" || status=$?
if [ "$status" = 77 ]; then
    echo "the accessibility test was skipped"
elif [ "$status" != 0 ]; then
    exit "$status"
fi
# The published page on an emulated phone: fit, touches, installed and offline,
# a new build, a failed load, the page's life, another game after the end.
# Its screenshots go to SLIDIX_PHONE_SHOTS, or to a new folder in /tmp that it names.
node "$root/tests/web/phone_test.js" "${SLIDIX_PHONE_SHOTS:-}"
