#!/usr/bin/env bash
# brelvo-convert.exe replacing files under Wine: killed at points spread over and past
# conversions, with and without backups; a second conversion of a file that is being converted;
# a power cut right after exit 0 (as root, on a loop-mounted ext4 image). The file's name must
# hold the original, or the converted file with the original as its backup when one is wanted,
# and the retry must convert. Usage: replace.sh BRELVO_CONVERT_EXE (with WINEPREFIX set up by the caller).
set -u
exe=${1:?path to brelvo-convert.exe}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
source "$(dirname "$0")/../files/replace_helpers.sh"
convert() { "$wine" "$exe" "$@"; }

awk 'BEGIN { for (i = 0; i < 250000; i++) printf "mat%d\r\n\tspc ( 1 1 1 )\r\n\topt ( smooth 1 )\r\n}\r\n", i }' \
    > "$scratch/original.atr"
cp "$scratch/original.atr" "$scratch/converted.atr"
convert "$scratch/converted.atr" || { echo "FAIL the reference conversion"; exit 1; }

# whole FILE BACKUP WHAT [KEEP]: the file is the original, or the converted file with the
# original as its backup when backups are kept.
whole() {
    if cmp -s "$1" "$scratch/converted.atr"; then
        [ -z "${4:-}" ] || cmp -s "$2" "$scratch/original.atr" || fail "$3: converted, but the backup is not the original"
    elif ! cmp -s "$1" "$scratch/original.atr"; then
        fail "$3: the file holds neither the original nor the converted content"
    fi
}
retried() {
    local status=0
    convert "$1" 2> "$scratch/err" || status=$?
    [ $status -eq 0 ] || fail "$2: the retry exited $status: $(cat "$scratch/err")"
    cmp -s "$1" "$scratch/converted.atr" || fail "$2: the retry did not give the converted file"
    ! ls -A "$(dirname "$1")" | grep -q brelvo || fail "$2: a temporary file is left"
}

cp "$scratch/original.atr" "$scratch/w.atr"
start=$(date +%s%N)
convert --keep-backup "$scratch/w.atr"
duration=$((($(date +%s%N) - start) / 1000))  # microseconds, Wine's start included
killed=0
for keep in "" --keep-backup; do
    for step in $(seq 1 14); do
        cp "$scratch/original.atr" "$scratch/w.atr"
        printf 'an earlier backup' > "$scratch/w.BAK"
        "$wine" "$exe" $keep "$scratch/w.atr" 2> /dev/null &
        pid=$!
        sleep "$(awk -v us=$((duration * step / 10)) 'BEGIN { printf "%.6f", us / 1e6 }')"
        kill -9 $pid 2> /dev/null && killed=$((killed + 1))
        wait $pid 2> /dev/null
        whole "$scratch/w.atr" "$scratch/w.BAK" "killed at $step/10${keep:+ with backups}" "$keep"
        retried "$scratch/w.atr" "killed at $step/10${keep:+ with backups}"
    done
done
ok "SIGKILL at 28 points up to 1.4 times $((duration / 1000)) ms runs ($killed before they ended): each file whole, each retry converted"

# A second conversion while the first is stopped half-way: it stops at once, touching nothing.
cp "$scratch/original.atr" "$scratch/w.atr"
"$wine" "$exe" "$scratch/w.atr" 2> /dev/null &
first=$!
for _ in $(seq 1 500); do
    compgen -G "$scratch/.w.atr~brelvo.*.tmp" > /dev/null && kill -STOP $first && break
    sleep 0.01
done
status=0
convert "$scratch/w.atr" 2> "$scratch/err" || status=$?
tr -d '\r' < "$scratch/err" > "$scratch/err.txt"
[ $status -eq 1 ] || fail "second conversion: exit $status"
grep -q 'このファイルは別の変換で処理中です' "$scratch/err.txt" || fail "second conversion: message '$(cat "$scratch/err.txt")'"
cmp -s "$scratch/w.atr" "$scratch/original.atr" || fail "second conversion: the file changed"
kill -CONT $first
wait $first || fail "second conversion: the first failed"
cmp -s "$scratch/w.atr" "$scratch/converted.atr" || fail "second conversion: the first did not convert"
ok "a second conversion of a file being converted: refused, the first converts"

power_cut convert

[ $failures -eq 0 ]
