#!/usr/bin/env bash
# Prints the performance table of the README in one run: the converter on 200 MB against the
# least any safe, durable rewrite costs (cat, sync, mv) as the median ratio of interleaved pairs,
# a file of the same size that is one line beside it, peak memory, 1,000 files of 10 KB against
# the least a per-file and a batched durable rewrite cost, the cost per file in folders of 500,
# 2,000 and 6,000 files, and the desktop program through its progress window.
# Usage: bench/run.sh [--many] [BUILD_FOLDER] [MEGABYTES]
#   --many  only the many small files (1,000 against the floors, then the folder sizes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
many=()
if [ "${1:-}" = --many ]; then
    many=(--many)
    shift
fi
build=${1:-$root/build}
"$build/bench/brelvo_bench" "${many[@]}" "$build/src/brelvo-convert" "${2:-200}" "${TMPDIR:-/tmp}" \
    "$build/bench/brelvo_gui_bench"
