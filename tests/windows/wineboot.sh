# Makes the tests' Wine prefix anew, once a run (the first start of a prefix is
# slow: every later start of Wine in it is quick). Its X server goes away with
# this script, so no Wine process is left running in the prefix.
. "$(dirname "$0")/lib.sh"

[ -n "${WINEPREFIX:-}" ] || { echo "FAIL: WINEPREFIX is not set"; exit 1; }
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
start_x
started=$(date +%s)
timeout 600 wineboot --init >"$tmp/wineboot.log" 2>&1
check "wineboot makes the prefix" 0 "$?"
timeout 300 wineserver -w
[ -f "$WINEPREFIX/system.reg" ] && pass "the prefix holds its registry" ||
    fail "no registry in $WINEPREFIX: $(tail -n 5 "$tmp/wineboot.log")"
echo "wineboot took $(($(date +%s) - started)) s"
finish
