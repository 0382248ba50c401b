#!/usr/bin/env bash
# The core's and the converter's tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (the asan preset).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset asan -DBRELVO_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" > /dev/null
cmake --build --preset asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/run-ctest.sh" build-asan --timeout 300
