#!/usr/bin/env bash
# Prints the performance table of the README in one run: the converter on 200 MB against the
# least any safe, durable rewrite costs (cat, sync, mv) as the median ratio of interleaved pairs,
# a file of the same size that is one line beside it, the same for 1,000 files of 10 KB, peak
# memory, and the desktop program through its progress window.
# Usage: bench/run.sh [BUILD_FOLDER] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$build/bench/brelvo_bench" "$build/src/brelvo-convert" "${2:-200}" "${TMPDIR:-/tmp}" "$build/bench/brelvo_gui_bench"
