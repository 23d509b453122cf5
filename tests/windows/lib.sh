# Shared steps of the Windows tests: the real slidix.exe under Wine on a private
# Xvfb. The window tests' steps (tests/window/lib.sh: Xvfb, waits, screenshots,
# the board read from them), with what differs under Wine (tests/windows/wine.sh).
#
# Needs in the environment, as tests/windows/CMakeLists.txt sets them:
#   SLIDIX_EXE   the slidix.exe under test
#   DRAWS_EXE    the same game with tests/tools/fixed_rand.c linked in
#   XCLOSE       tests/tools/xclose;  DATA_DIR  data/
#   WINEPREFIX   a Wine prefix made ready by tests/windows/wineboot.sh
# Every wait is bounded.
export SLIDIX="$SLIDIX_EXE"
# shellcheck source=../window/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"
