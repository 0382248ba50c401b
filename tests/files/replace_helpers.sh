# Sourced by the scripts that stop conversions part-way, of the Linux program and (under Wine)
# of the Windows one: a scratch folder removed at exit, failures counted, and the power cut.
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

# power_cut CONVERT...: converts a copy of $scratch/original.atr on a loop-mounted ext4 image,
# without and with backups, and looks at the image as the disk held it at the exit: it must
# hold $scratch/converted.atr (and the original as the backup) and no temporary file.
power_cut() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP power cut: mounting an ext4 image needs root"
        return
    elif ! command -v mkfs.ext4 > /dev/null || ! command -v e2fsck > /dev/null; then
        echo "SKIP power cut: e2fsprogs is not installed"
        return
    fi
    mkdir "$mnt" "$scratch/snapshot"
    truncate -s 160M "$scratch/disk.img"
    mkfs.ext4 -q "$scratch/disk.img"
    if ! mount -o loop "$scratch/disk.img" "$mnt" 2> /dev/null; then
        echo "SKIP power cut: this machine does not allow loop mounts"
        return
    fi
    local keep
    for keep in "" --keep-backup; do
        rm -f "$mnt"/p.*
        cp "$scratch/original.atr" "$mnt/p.atr"
        sync
        "$@" $keep "$mnt/p.atr" || fail "power cut: the conversion failed"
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
        ! ls -A "$scratch/snapshot" | grep -q brelvo || fail "power cut${keep:+ with backups}: a temporary file is left"
        umount "$scratch/snapshot"
        rm -f "$scratch/cut.img"
    done
    ok "power cut right after exit 0: the converted file (and the backup) on the disk"
}
