#!/usr/bin/env bash
# The core's and the converter's tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (the asan preset), then the unit tests and the
# converter's end-to-end test with ThreadSanitizer into build-tsan/ (the tsan preset): the flush
# thread, and stops that arrive while it flushes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset asan -DBRELVO_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" > /dev/null
cmake --build --preset asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/run-ctest.sh" build-asan --timeout 300

cmake --preset tsan -DBRELVO_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" > /dev/null
cmake --build --preset tsan --parallel "$(nproc)"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# The scripts that trace the converter with strace or mount file systems add nothing a thread
# checker sees, and take long under it.
"$root/scripts/run-ctest.sh" build-tsan --timeout 300 -E '^files\.|^format$|^scripts\.'
