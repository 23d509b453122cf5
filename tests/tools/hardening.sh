#!/usr/bin/env bash
# Checks that a Linux build of the game is hardened as Debian's programs are:
#
#   hardening.sh GAME [DEBUG]
#
# GAME is the program as it ships (stripped or not); DEBUG is a file with its
# debugging information (the unstripped build, or its separate debug file),
# GAME itself when not given. Prints one line for each point, ok or FAIL, and
# fails if any fails:
#
# - hardening-check (devscripts) on GAME: position-independent, stack
#   protected, fortified functions, read-only relocations and immediate binding
#   each "yes"; its stack-clash point "yes", or "unknown" where no function has
#   a frame of variable size (the only code it knows to look for, on x86);
# - the compiler's switches recorded in DEBUG for each of its sources: the
#   stack protector, stack-clash protection (on amd64, arm64 and armhf) and, on amd64, control-flow
#   protection (on arm64, branch protection), and optimisation, without which
#   _FORTIFY_SOURCE does nothing. hardening-check's own
#   control-flow point looks at the program's notes, which the linker marks
#   only when every object linked is marked, and Debian 12's C library start
#   files (Scrt1.o, crti.o, crtn.o) are not: it says "no" for every Debian 12
#   program, and is left out here.
set -uo pipefail
game=$1 debug=${2:-$1}
failures=0
check() {
    if [ "$2" = yes ]; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

machine=$(readelf -h "$game" 2>/dev/null | sed -n 's/^ *Machine: *//p')
case $machine in
*X86-64*) switches=(-fstack-protector-strong -fstack-clash-protection -fcf-protection) ;;
*AArch64*) switches=(-fstack-protector-strong -fstack-clash-protection -mbranch-protection=standard) ;;
ARM) switches=(-fstack-protector-strong -fstack-clash-protection) ;;
*) echo "FAIL: $game is not an x86-64 or ARM program (${machine:-not ELF})"; exit 1 ;;
esac

report=$(hardening-check --nocfprotection "$game" 2>&1)
status=$?
for point in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    check "$point: $(sed -n "s/^ *$point: //p" <<<"$report")" \
        "$(grep -q "^ *$point: yes" <<<"$report" && echo yes)"
done
clash=$(sed -n 's/^ *Stack clash protection: //p' <<<"$report")
check "Stack clash protection: $clash" "$(case $clash in yes | unknown*) echo yes ;; esac)"
check "hardening-check's status ($status)" "$([ "$status" = 0 ] && echo yes)"

# The switches that each source was compiled with: DW_AT_producer, one a
# unit (the C library's start files bring no debugging information).
own=$(readelf --debug-dump=info "$debug" 2>/dev/null | sed -n 's/.*DW_AT_producer *: *\(([^)]*): \)\{0,1\}//p' |
    grep -E '^GNU C')
check "the compiler's switches in $debug, for $(grep -c . <<<"$own") units" "$([ -n "$own" ] && echo yes)"
for switch in "${switches[@]}" -O; do
    lacking=$(grep -vc -- " $switch\([ =]\|$\|[123s]\)" <<<"$own")
    check "every unit compiled with $switch$([ "$switch" = -O ] && echo 2 or more)$([ "$lacking" = 0 ] || echo " ($lacking without)")" \
        "$([ -n "$own" ] && [ "$lacking" = 0 ] && echo yes)"
done
exit $((failures > 0))
