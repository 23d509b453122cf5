# Shared by the release tests: check DESCRIPTION COMMAND... runs COMMAND and
# prints one line, ok or FAIL; on a failure it also runs the caller's
# on_failure, when it has one. passed and failed count them. Sourced, not run.
passed=0 failed=0
check() {
    local description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $description"
    else
        failed=$((failed + 1))
        echo "FAIL: $description"
        if declare -F on_failure >/dev/null; then on_failure; fi
    fi
}
