# Sourced by the test scripts: one way to report, and one way to wait.
#
# Each check says "ok   WHAT" or "FAIL WHAT"; a script ends with `checks_passed`, whose status
# is the script's. `skip_test WHY` ends a script that cannot run here (CTest counts status 77 as
# skipped); `give_up WHAT` ends one that cannot go on.
failures=0
ok() { echo "ok   $1 ($SECONDS s)"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
# check DESCRIPTION COMMAND...
check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}
give_up() { fail "$1"; exit 1; }
skip_test() { echo "SKIP: $1"; exit 77; }
checks_passed() { [ "$failures" -eq 0 ]; }

# Microseconds since some fixed point, whatever the locale's decimal separator.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }
# within SECONDS COMMAND...: waits up to so many seconds for a command to succeed, looking
# again every $within_pause seconds. The bound is in time, however slowly a busy machine runs
# the command.
within_pause=0.02
within() {
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    until "$@"; do
        [ "$(now_us)" -lt "$deadline" ] || return 1
        sleep "$within_pause"
    done
}
# Waits up to twenty seconds for a command to succeed.
eventually() { within 20 "$@"; }

# traced STRACE-ARGUMENTS...: strace, without a sanitizer's leak check, which stops the traced
# process to look at it and so fails under a tracer.
traced() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace "$@"
}
can_trace() { traced -f -qq -o /dev/null true 2> /dev/null; }
