#!/usr/bin/env bash
# Conversions stopped part-way: killed at points spread over the run, stopped by the file-size
# limit, and a power cut right after success (as root, on a loop-mounted ext4 image). After
# each, the file's name must hold the complete original or the complete converted file, and
# running the same conversion again must give the converted file with exit 0. Also a program
# appending to the file during a conversion: none of its lines may be lost.
set -u
convert=${1:?path to brelvo-convert}
scratch=$(mktemp -d)
mnt="$scratch/mnt"
cleanup() {
    mountpoint -q "$mnt" 2> /dev/null && umount "$mnt"
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# ok TEXT: says so when nothing failed since the last ok.
reported=0
ok() {
    [ $failures -eq $reported ] && echo "ok   $*"
    reported=$failures
}

# Realistic blocks of 4 to 9 lines, mostly CR LF, about $1 megabytes.
blocks() {
    awk -v bytes=$(($1 * 1000000)) 'BEGIN {
        srand(7)
        while (written < bytes) {
            eol = rand() < 0.1 ? "\n" : "\r\n"
            block = "material mat_" n++ eol
            lines = 3 + int(rand() * 6)
            for (i = 0; i < lines; i++) {
                r = int(rand() * 4)
                if (r == 0) block = block "\tspc ( 0.800 0.800 0.800 )" eol
                else if (r == 1) block = block "\topt ( smooth 1 )" eol
                else block = block "\tdif ( 0.640 0.512 0.333 )" eol
            }
            block = block "}" eol
            printf "%s", block
            written += length(block)
        }
    }'
}

blocks 20 > "$scratch/original.atr"
cp "$scratch/original.atr" "$scratch/converted.atr"
"$convert" "$scratch/converted.atr" || { echo "FAIL the reference conversion"; exit 1; }

# complete FILE WHAT: the file is byte for byte the original or the converted file.
complete() {
    cmp -s "$1" "$scratch/original.atr" || cmp -s "$1" "$scratch/converted.atr" ||
        fail "$2: the file holds neither the original nor the converted content"
}
# retried FILE WHAT: the conversion run again succeeds and leaves no temporary file.
retried() {
    local status=0
    "$convert" "$1" 2> "$scratch/err" || status=$?
    if [ $status -ne 0 ]; then
        fail "$2: the retry exited $status: $(cat "$scratch/err")"
    elif ! cmp -s "$1" "$scratch/converted.atr"; then
        fail "$2: the retry did not give the converted file"
    elif ls -A "$(dirname "$1")" | grep -q brelvo; then
        fail "$2: a temporary file is left"
    fi
}

# How long one conversion takes here, to spread the kills over it.
cp "$scratch/original.atr" "$scratch/w.atr"
start=$(date +%s%N)
"$convert" "$scratch/w.atr"
duration=$((($(date +%s%N) - start) / 1000))  # microseconds
killed=0
for step in $(seq 1 12); do
    cp "$scratch/original.atr" "$scratch/w.atr"
    "$convert" "$scratch/w.atr" 2> /dev/null &
    pid=$!
    sleep "$(awk -v us=$((duration * step / 10)) 'BEGIN { printf "%.6f", us / 1e6 }')"
    kill -9 $pid 2> /dev/null && killed=$((killed + 1))
    wait $pid 2> /dev/null
    complete "$scratch/w.atr" "killed at $step/10 of a run"
    retried "$scratch/w.atr" "killed at $step/10 of a run"
done
ok "SIGKILL at 12 points over a $((duration / 1000)) ms conversion ($killed before it ended): each file complete, each retry converted"

for keep in "" --keep-backup; do
    cp "$scratch/original.atr" "$scratch/w.atr"
    status=0
    { (ulimit -f 4096 && exec "$convert" $keep "$scratch/w.atr"); } 2> /dev/null || status=$?
    [ $status -ne 0 ] || fail "file-size limit${keep:+ with backups}: the conversion did not fail"
    cmp -s "$scratch/w.atr" "$scratch/original.atr" || fail "file-size limit${keep:+ with backups}: the file changed"
    retried "$scratch/w.atr" "file-size limit${keep:+ with backups}"
    rm -f "$scratch/w.BAK"
done
ok "file-size limit: the file unchanged, the retry converted"

# Another program appends lines while the file is converted.
blocks 60 > "$scratch/busy.atr"
cp "$scratch/busy.atr" "$scratch/busy.orig"
"$convert" "$scratch/busy.atr" 2> "$scratch/err" &
pid=$!
sleep 0.02
awk 'BEGIN { for (i = 1; i <= 20000; i++) { print "appended " i >> ARGV[1]; fflush(ARGV[1]) } }' "$scratch/busy.atr"
status=0
wait $pid || status=$?
appended=$(grep -c '^appended ' "$scratch/busy.atr")
if [ "$appended" -ne 20000 ]; then
    fail "concurrent writer: $appended of 20000 appended lines left (exit $status)"
elif [ $status -eq 1 ]; then
    grep -q '変換中に別のプログラムがファイルを変更しました' "$scratch/err" || fail "concurrent writer: message '$(cat "$scratch/err")'"
    head -c "$(stat -c %s "$scratch/busy.orig")" "$scratch/busy.atr" | cmp -s - "$scratch/busy.orig" ||
        fail "concurrent writer: the original content changed"
    ok "concurrent writer: refused with its message, all 20000 lines kept"
else
    ok "concurrent writer: finished before the conversion looked again (exit $status), all 20000 lines kept"
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP power cut: mounting an ext4 image needs root"
elif ! command -v mkfs.ext4 > /dev/null || ! command -v e2fsck > /dev/null; then
    echo "SKIP power cut: e2fsprogs is not installed"
else
    mkdir "$mnt" "$scratch/snapshot"
    truncate -s 160M "$scratch/disk.img"
    mkfs.ext4 -q "$scratch/disk.img"
    if ! mount -o loop "$scratch/disk.img" "$mnt" 2> /dev/null; then
        echo "SKIP power cut: this machine does not allow loop mounts"
    else
        for keep in "" --keep-backup; do
            rm -f "$mnt"/p.*
            cp "$scratch/original.atr" "$mnt/p.atr"
            sync
            "$convert" $keep "$mnt/p.atr" || fail "power cut: the conversion failed"
            # What a power cut leaves: the image as the disk holds it, nothing flushed after the exit.
            cp --sparse=always "$scratch/disk.img" "$scratch/cut.img"
            e2fsck -fy "$scratch/cut.img" > /dev/null 2>&1
            [ $? -le 1 ] || fail "power cut: e2fsck found errors it could not mend"
            mount -o loop,ro "$scratch/cut.img" "$scratch/snapshot"
            cmp -s "$scratch/snapshot/p.atr" "$scratch/converted.atr" ||
                fail "power cut${keep:+ with backups}: the file is not the converted file"
            if [ -n "$keep" ] && ! cmp -s "$scratch/snapshot/p.BAK" "$scratch/original.atr"; then
                fail "power cut with backups: the backup is not the original"
            fi
            umount "$scratch/snapshot"
            rm -f "$scratch/cut.img"
        done
        ok "power cut right after exit 0: the converted file (and the backup) on the disk"
    fi
fi

[ $failures -eq 0 ]
