#!/usr/bin/env bash
# Real file-system faults at each phase of a conversion. After every failure the file must be
# byte for byte what it was, under its own name, with no temporary file left, and the error
# must be reported; once the fault is gone, the same conversion must succeed. Needs root to
# mount small file systems; exits 77 (skip) without it.
set -u
convert=${1:?path to brelvo-convert}
source "$(dirname "$0")/../script_helpers.sh"
[ "$(id -u)" -eq 0 ] || skip_test "mounting small file systems needs root"
scratch=$(mktemp -d)
mnt="$scratch/mnt"
mkdir "$mnt"
if ! mount -t tmpfs -o size=1m tmpfs "$mnt" 2> /dev/null; then
    rm -rf "$scratch"
    skip_test "this machine does not allow mounting a tmpfs"
fi
umount "$mnt"
cleanup() {
    mountpoint -q "$mnt" && umount "$mnt"
    mountpoint -q "$mnt" && fusermount -u "$mnt"
    [ -d "$scratch/locked" ] && chattr -i "$scratch/locked" 2> /dev/null
    [ -d "$scratch/append" ] && chattr -a "$scratch/append" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

blocks() {  # n blocks of three lines, about 27 bytes each, growing to about 150 converted
    awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "mat%d\n\tspc ( 1 1 1 )\n}\n", i }'
}
fresh_mount() {  # [SIZE] [MORE OPTIONS]
    mountpoint -q "$mnt" && umount "$mnt"
    mount -t tmpfs -o "size=${1:-1m}${2:+,$2}" tmpfs "$mnt"
}
leave_free() {  # fills the file system until only $1 bytes are free
    local avail
    avail=$(df --output=avail -B1 "$mnt" | tail -n 1)
    [ "$avail" -gt "$1" ] && head -c $((avail - $1)) /dev/zero > "$mnt/filler" 2> /dev/null
    sync
}
# expect NAME FILE MESSAGE [RUNNER...]: the converter, run by RUNNER when given, fails with
# MESSAGE, the file is as it was.
expect() {
    local name=$1 file=$2 message=$3 status=0
    shift 3
    cp "$file" "$scratch/before"
    "$@" "$convert" --keep-backup --any-name "$file" 2> "$scratch/err" || status=$?
    local err
    err=$(cat "$scratch/err")
    if [ $status -ne 1 ]; then
        fail "$name: exit status $status, expected 1"
    elif [ "$err" != "brelvo-convert: $file: $message" ]; then
        fail "$name: message '$err'"
    elif ! cmp -s "$scratch/before" "$file"; then
        fail "$name: the file changed"
    elif [ -e "${file%????}.BAK" ] && [ "${file: -4}" != .bak ]; then
        fail "$name: a backup was made"
    elif ls -A "$(dirname "$file")" | grep -q brelvo; then
        fail "$name: a temporary file is left"
    else
        ok "$name: '$message', the file as it was"
    fi
}
# retry NAME FILE: with the fault gone, the conversion succeeds.
retry() {
    if "$convert" "$2" 2> "$scratch/err" && grep -q celllookedge "$2"; then
        ok "$1: converted once the fault was gone"
    else
        fail "$1: the retry failed: $(cat "$scratch/err")"
    fi
}

# Full before the conversion starts: the first write fails.
fresh_mount
blocks 300 > "$mnt/full.atr"
leave_free 0
expect "disk full from the start" "$mnt/full.atr" "ディスクがいっぱいです"
rm "$mnt/filler"
retry "disk full from the start" "$mnt/full.atr"

# Full in the middle of a block: the converted copy outgrows the space beside the original.
fresh_mount
blocks 9000 > "$mnt/big.atr"
expect "disk full mid-block" "$mnt/big.atr" "ディスクがいっぱいです"
mount -o remount,size=4m "$mnt"
retry "disk full mid-block" "$mnt/big.atr"

# Full at the end: the whole output sits in the write buffer until it is flushed.
fresh_mount
blocks 100 > "$mnt/small.atr"
leave_free 8192
expect "disk full when the file is flushed" "$mnt/small.atr" "ディスクがいっぱいです"
rm "$mnt/filler"
retry "disk full when the file is flushed" "$mnt/small.atr"

# No inode left for the new file.
fresh_mount 1m nr_inodes=3
blocks 10 > "$mnt/inode.atr"
while touch "$mnt/f$RANDOM" 2> /dev/null; do :; done
expect "no free inode" "$mnt/inode.atr" "ディスクがいっぱいです"
rm -f "$mnt"/f*
retry "no free inode" "$mnt/inode.atr"

# The disk fails to write back part of a large converted file while it is still being written.
# The flush that meets such an error is the only one told of it: the file's last flush succeeds,
# and the conversion must fail all the same.
if can_trace; then
    mkdir "$scratch/eio"
    blocks 300000 > "$scratch/eio/big.atr"  # 8 MB growing to 49 MB: flushed three times while written
    expect "write-back error while the file is written" "$scratch/eio/big.atr" "デバイスの入出力エラーです" \
        traced -f -qq -o /dev/null -e inject=fdatasync:error=EIO:when=2
    retry "write-back error while the file is written" "$scratch/eio/big.atr"
    rm -r "$scratch/eio"
else
    echo "SKIP write-back error: strace is missing or cannot trace here"
fi

# A read-only file system: nothing can be written.
fresh_mount
blocks 10 > "$mnt/ro.atr"
mount -o remount,ro "$mnt"
expect "read-only file system" "$mnt/ro.atr" "ファイルへのアクセスが拒否されました"
umount "$mnt"

# A file its user may not read, in a folder the user may write.
mkdir -m 777 "$scratch/shared"
blocks 10 > "$scratch/shared/secret.atr"
chmod 000 "$scratch/shared/secret.atr"
if command -v setpriv > /dev/null; then
    expect "unreadable file" "$scratch/shared/secret.atr" "ファイルへのアクセスが拒否されました" \
        setpriv --reuid=65534 --regid=65534 --clear-groups
else
    echo "SKIP unreadable file: setpriv is not installed"
fi

# A folder nothing may be added to or removed from, even by root.
mkdir "$scratch/locked"
blocks 10 > "$scratch/locked/a.atr"
if chattr +i "$scratch/locked" 2> /dev/null; then
    expect "locked folder" "$scratch/locked/a.atr" "ファイルへのアクセスが拒否されました"
    chattr -i "$scratch/locked"
else
    echo "SKIP locked folder: this file system cannot lock a folder (chattr +i)"
fi

# A folder files may be added to but not removed from or renamed in: the new content could
# not take the file's place, so nothing is written.
mkdir "$scratch/append"
blocks 10 > "$scratch/append/a.atr"
if chattr +a "$scratch/append" 2> /dev/null; then
    expect "append-only folder" "$scratch/append/a.atr" "フォルダーが追加専用のためファイルを置き換えられません"
    chattr -a "$scratch/append"
else
    echo "SKIP append-only folder: this file system has no append-only folders (chattr +a)"
fi

# FAT keeps no hard links: the backup is made by renames, with the same result. The kernel's
# driver where it has one, else the FUSE one.
fat_mount() {
    mount -o loop "$scratch/fat.img" "$mnt" 2> /dev/null ||
        { command -v fusefat > /dev/null && fusefat -o rw+ "$scratch/fat.img" "$mnt" > /dev/null 2>&1; }
}
if command -v mkfs.vfat > /dev/null; then
    truncate -s 8M "$scratch/fat.img"
    mkfs.vfat "$scratch/fat.img" > /dev/null
    if fat_mount; then
        blocks 100 > "$mnt/fat.atr"
        printf 'an earlier backup' > "$mnt/fat.BAK"
        cp "$mnt/fat.atr" "$scratch/fat.orig"
        if "$convert" --keep-backup "$mnt/fat.atr" 2> "$scratch/err" && grep -q celllookedge "$mnt/fat.atr" &&
            cmp -s "$mnt/fat.BAK" "$scratch/fat.orig" && ! ls -A "$mnt" | grep -q brelvo; then
            ok "FAT without hard links: converted, the backup is the original"
        else
            fail "FAT without hard links: $(cat "$scratch/err")"
        fi
        # Capitals do not count here: "own.bak" is its own backup "own.BAK".
        blocks 10 > "$mnt/own.bak"
        expect "FAT, a name that is its own backup in other capitals" "$mnt/own.bak" "ファイル自身がバックアップ (.BAK) になってしまいます"
        umount "$mnt"
    else
        echo "SKIP FAT without hard links: neither the kernel nor FUSE can mount FAT here"
    fi
else
    echo "SKIP FAT without hard links: dosfstools is not installed"
fi

checks_passed
