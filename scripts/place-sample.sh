#!/usr/bin/env bash
# place-sample.sh FOLDER: gives FOLDER/temp/_temp.atr a fresh copy of the sample scene, so that
# the first RUN in FOLDER converts something, but only over the sample or a conversion of it: a
# file of the user's own there (and its backup) stays as it is, and the script says so. A backup
# holding the sample, an earlier run's, goes with it, and the script says that too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sample=$root/data/sample.atr
working=$1/temp/_temp.atr
backup=$1/temp/_temp.BAK

# The lines a conversion keeps: all but the specular and option lines, without line ends.
kept_lines() { tr -d '\r' < "$1" | grep -v -e $'^[ \t]*spc (' -e $'^[ \t]*opt (' || true; }
# Whether the file is the sample, or the sample converted with any settings.
from_sample() { [ -f "$1" ] && [ ! -L "$1" ] && [ "$(kept_lines "$1")" = "$(kept_lines "$sample")" ]; }

mkdir -p "$1/temp"
if [ -e "$working" ] && ! from_sample "$working"; then
    echo "Left as it is: $working is not the sample scene (your own file?); RUN converts it."
    echo "For a fresh copy of the sample, move it away and start again."
    exit 0
fi
cp "$sample" "$working"
if [ -e "$backup" ] && from_sample "$backup"; then
    rm -f "$backup"
    echo "Removed $backup: the sample's backup from an earlier run (the sample is in place again)."
fi
