#!/usr/bin/env bash
# brelvo-convert.exe replacing files under Wine: killed at points spread over and past
# conversions, with and without backups, of writable and read-only files; a second conversion
# of a file that is being converted; a file another program holds for a moment; a power cut
# right after exit 0 (as root, on a loop-mounted ext4 image). The file's name must hold the
# original, or the converted file with the original as its backup when one is wanted; a
# read-only file and its backup stay read-only; the first retry must convert.
# Usage: replace.sh BRELVO_CONVERT_EXE HOLD_FILE_EXE (with WINEPREFIX set up by the caller).
set -u
exe=${1:?path to brelvo-convert.exe}
hold_file=${2:?path to hold_file.exe}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
converter_command=("$wine" "$exe")
source "$(dirname "$0")/../files/replace_helpers.sh"

awk 'BEGIN { for (i = 0; i < 250000; i++) printf "mat%d\r\n\tspc ( 1 1 1 )\r\n\topt ( smooth 1 )\r\n}\r\n", i }' \
    > "$scratch/original.atr"
cp "$scratch/original.atr" "$scratch/converted.atr"
convert "$scratch/converted.atr" || give_up "the reference conversion failed"

kills_spread 14 ""
kills_spread 14 --keep-backup
kills_spread 14 --keep-backup read-only

# A second conversion while the first is stopped half-way: it stops at once, touching nothing.
before=$failures
cp "$scratch/original.atr" "$scratch/w.atr"
"$wine" "$exe" "$scratch/w.atr" 2> /dev/null &
first=$!
writing() { compgen -G "$scratch/.w.atr~brelvo.*.tmp" > /dev/null; }
within 20 writing && kill -STOP $first
status=0
convert "$scratch/w.atr" 2> "$scratch/err" || status=$?
# Redirected, the converter writes in the code page of Wine's locale: Japanese, 932.
iconv -f CP932 -t UTF-8 < "$scratch/err" | tr -d '\r' > "$scratch/err.txt"
[ $status -eq 1 ] || fail "second conversion: exit $status"
grep -q 'このファイルは別の変換で処理中です' "$scratch/err.txt" || fail "second conversion: message '$(cat "$scratch/err.txt")'"
cmp -s "$scratch/w.atr" "$scratch/original.atr" || fail "second conversion: the file changed"
kill -CONT $first
wait $first || fail "second conversion: the first failed"
cmp -s "$scratch/w.atr" "$scratch/converted.atr" || fail "second conversion: the first did not convert"
[ $failures -eq $before ] && ok "a second conversion of a file being converted: refused, the first converts"

# Ended however it ends (killed here, as Windows ends a program whose closing console it has
# waited for long enough), a conversion leaves no temporary file: the system removes it.
# Large enough to be still at work when killed.
awk 'BEGIN { for (i = 0; i < 5000000; i++) printf "mat%d\r\n\tspc ( 1 1 1 )\r\n}\r\n", i }' > "$scratch/g.atr"
cp "$scratch/g.atr" "$scratch/g.orig"
"$wine" "$exe" "$scratch/g.atr" 2> /dev/null &
pid=$!
writing() { compgen -G "$scratch/.g.atr~brelvo.*.tmp" > /dev/null; }
gone() { ! writing; }
if ! within 20 writing; then
    fail "killed conversion: it never began writing"
else
    kill -KILL $pid || fail "killed conversion: it ended before it could be killed"
    wait $pid 2> /dev/null
    within 20 gone || fail "killed conversion: its temporary file stayed"
    cmp -s "$scratch/g.atr" "$scratch/g.orig" || fail "killed conversion: the file changed"
    ok "a conversion killed while it writes: the file as it was, its temporary file removed by the system"
fi
rm -f "$scratch"/g.*

# Another program (a virus scanner, the indexer) holds the file without letting it be replaced,
# from before the conversion starts until a little after it is to take the file's name (a
# conversion's time, measured, and 400 ms): the conversion waits for it.
cp "$scratch/original.atr" "$scratch/h.atr"
start=$(now_us)
convert "$scratch/h.atr"
hold_ms=$((($(now_us) - start) / 1000 + 400))
cp "$scratch/original.atr" "$scratch/h.atr"
"$wine" "$hold_file" "$scratch/h.atr" $hold_ms > "$scratch/held" 2>&1 &
holder=$!
within 20 grep -q held "$scratch/held" || fail "the holder did not hold the file"
status=0
convert --keep-backup "$scratch/h.atr" 2> "$scratch/err" || status=$?
wait $holder
if [ $status -ne 0 ]; then
    fail "a file held for a moment: exit $status: $(tr -d '\r' < "$scratch/err")"
elif ! cmp -s "$scratch/h.atr" "$scratch/converted.atr" || ! cmp -s "$scratch/h.BAK" "$scratch/original.atr"; then
    fail "a file held for a moment: not converted with its backup"
else
    ok "a file another program holds for $hold_ms ms: converted once it let go"
fi
no_leftover "$scratch" "a file held for a moment"

# Wine takes a file's Unix permissions from the access list it is created with, and gives the
# group the owner's rights: the converted file (and its backup) may give no one else anything
# the original did not, and nobody the right to run it.
before=$failures
for mode in 600 640 644 664 444 400; do
    rm -f "$scratch"/m.*
    printf 'material m\r\n}\r\n' > "$scratch/m.atr"
    chmod $mode "$scratch/m.atr"
    convert --keep-backup "$scratch/m.atr" || fail "permissions $mode: the conversion failed"
    for file in m.atr m.BAK; do
        now=$(stat -c %a "$scratch/$file")
        [ $((0$now & ~0$mode & 0707)) -eq 0 ] || fail "permissions $mode: $file became $now"
    done
done
[ $failures -eq $before ] && ok "permissions on the Linux side: no wider than the original's but for Wine's group"

power_cut

checks_passed
