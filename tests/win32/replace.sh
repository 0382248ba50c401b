#!/usr/bin/env bash
# brelvo-convert.exe replacing files under Wine: killed at points spread over and past
# conversions, with and without backups; a second conversion of a file that is being converted;
# a power cut right after exit 0 (as root, on a loop-mounted ext4 image). The file's name must hold the original,
# or the converted file with the original as its backup when one is wanted, and the retry must
# convert. Usage: replace.sh BRELVO_CONVERT_EXE (with WINEPREFIX set up by the caller).
set -u
exe=${1:?path to brelvo-convert.exe}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
scratch=$(mktemp -d)
mnt="$scratch/mnt"
cleanup() {
    mountpoint -q "$mnt" 2> /dev/null && umount "$mnt"
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
reported=0
ok() {
    [ $failures -eq $reported ] && echo "ok   $*"
    reported=$failures
}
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
    [ -e "$scratch/.w.atr~brelvo.tmp" ] && kill -STOP $first && break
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

if [ "$(id -u)" -ne 0 ] || ! command -v mkfs.ext4 > /dev/null; then
    echo "SKIP power cut: mounting an ext4 image needs root and e2fsprogs"
else
    mkdir "$mnt" "$scratch/snapshot"
    truncate -s 96M "$scratch/disk.img"
    mkfs.ext4 -q "$scratch/disk.img"
    if ! mount -o loop "$scratch/disk.img" "$mnt" 2> /dev/null; then
        echo "SKIP power cut: this machine does not allow loop mounts"
    else
        for keep in "" --keep-backup; do
            rm -f "$mnt"/p.*
            cp "$scratch/original.atr" "$mnt/p.atr"
            sync
            convert $keep "$mnt/p.atr" || fail "power cut: the conversion failed"
            # What a power cut leaves: the image as the disk holds it, nothing flushed after the exit.
            cp --sparse=always "$scratch/disk.img" "$scratch/cut.img"
            e2fsck -fy "$scratch/cut.img" > /dev/null 2>&1
            [ $? -le 1 ] || fail "power cut: e2fsck found errors it could not mend"
            mount -o loop,ro "$scratch/cut.img" "$scratch/snapshot"
            cmp -s "$scratch/snapshot/p.atr" "$scratch/converted.atr" ||
                fail "power cut${keep:+ with backups}: the file is not the converted file"
            [ -z "$keep" ] || cmp -s "$scratch/snapshot/p.BAK" "$scratch/original.atr" ||
                fail "power cut with backups: the backup is not the original"
            ! ls -A "$scratch/snapshot" | grep -q brelvo || fail "power cut${keep:+ with backups}: a temporary file is left"
            umount "$scratch/snapshot"
            rm -f "$scratch/cut.img"
        done
        ok "power cut right after exit 0: the converted file (and the backup) on the disk"
    fi
fi

[ $failures -eq 0 ]
