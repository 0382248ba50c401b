# Sourced by the scripts that stop conversions part-way, of the Linux program and (under Wine)
# of the Windows one. The script sets `converter_command` (an array: the converter as it runs
# there, without arguments) before it calls these. A scratch folder removed at exit (with what was mounted in it), the
# checks of what a stopped conversion leaves, the kills spread over a run, and the power cut.
source "$(dirname "${BASH_SOURCE[0]}")/../script_helpers.sh"
scratch=$(mktemp -d)
mnt="$scratch/mnt"
cleanup() {
    local mounted
    for mounted in "$scratch/snapshot" "$mnt" "$scratch/bound"; do
        mountpoint -q "$mounted" 2> /dev/null && umount "$mounted"
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
convert() { "${converter_command[@]}" "$@"; }

# whole FILE BACKUP WHAT [KEEP]: the file is the original, or the converted file with the
# original as its backup when backups are kept ($scratch/original.atr, $scratch/converted.atr).
whole() {
    if cmp -s "$1" "$scratch/converted.atr"; then
        [ -z "${4:-}" ] || cmp -s "$2" "$scratch/original.atr" || fail "$3: converted, but the backup is not the original"
    elif ! cmp -s "$1" "$scratch/original.atr"; then
        fail "$3: the file holds neither the original nor the converted content"
    fi
}
# no_leftover FOLDER WHAT: no temporary file of a conversion stays in the folder.
no_leftover() {
    ! ls -A "$1" | grep -q brelvo || fail "$2: a temporary file is left: $(ls -A "$1" | grep brelvo | head -n 1)"
}
# retried FILE WHAT [CONVERTED [OPTION]]: the conversion run again succeeds and leaves no
# temporary file; with backups, the backup is the original after it too.
retried() {
    local status=0 backup="${1%????}.BAK"
    convert ${4:-} "$1" 2> "$scratch/err" || status=$?
    if [ $status -ne 0 ]; then
        fail "$2: the retry exited $status: $(tr -d '\r' < "$scratch/err")"
    elif ! cmp -s "$1" "${3:-$scratch/converted.atr}"; then
        fail "$2: the retry did not give the converted file"
    elif [ -n "${4:-}" ] && ! cmp -s "$backup" "${5:-$scratch/original.atr}"; then
        fail "$2: after the retry the backup is not the original"
    fi
    no_leftover "$(dirname "$1")" "$2"
}

# read_only FILE: nobody may write to the file (on Windows: its read-only attribute).
read_only() { [ $((0$(stat -c %a "$1") & 0222)) -eq 0 ]; }

# kills_spread STEPS KEEP [read-only]: a conversion of a copy of $scratch/original.atr as
# $scratch/w.atr, with an earlier backup beside it, killed at STEPS points spread over 0.1 to
# STEPS/10 times the time a conversion takes; after each, the file is whole and the first retry
# converts. A read-only file stays read-only throughout, and so does its backup. Says how many
# kills came before the conversion ended.
kills_spread() {
    local steps=$1 keep=$2 protect=${3:-} start duration pid step killed=0 what
    cp "$scratch/original.atr" "$scratch/w.atr"
    start=$(now_us)
    convert $keep "$scratch/w.atr"
    duration=$(($(now_us) - start))
    for step in $(seq 1 "$steps"); do
        what="killed at $step/10${keep:+ with backups}${protect:+ of a read-only file}"
        rm -f "$scratch"/w.*
        cp "$scratch/original.atr" "$scratch/w.atr"
        printf 'an earlier backup' > "$scratch/w.BAK"
        [ -z "$protect" ] || chmod a-w "$scratch/w.atr"
        "${converter_command[@]}" $keep "$scratch/w.atr" 2> /dev/null &
        pid=$!
        # The point of the kill is a time, not a condition: each run is cut somewhere else.
        sleep "$(awk -v us=$((duration * step / 10)) 'BEGIN { printf "%.6f", us / 1e6 }')"
        kill -9 $pid 2> /dev/null && killed=$((killed + 1))
        wait $pid 2> /dev/null
        whole "$scratch/w.atr" "$scratch/w.BAK" "$what" "$keep"
        if [ -n "$protect" ]; then
            read_only "$scratch/w.atr" || fail "$what: the file is no longer read-only"
            cmp -s "$scratch/w.BAK" "$scratch/original.atr" && ! read_only "$scratch/w.BAK" &&
                fail "$what: the backup is not read-only"
        fi
        retried "$scratch/w.atr" "$what" "" "$keep"
        [ -z "$protect" ] || read_only "$scratch/w.atr" || fail "$what: after the retry the file is not read-only"
    done
    ok "SIGKILL at $steps points over $((duration / 1000)) ms conversions${keep:+ with backups}${protect:+ of read-only files} ($killed before they ended): each file whole, each retry converted"
}

# power_cut: conversions and a restore on a loop-mounted ext4 image, of files put there without
# a sync (a file copied in just before a run is the common case), and a look at the image as the
# disk held it at the exit: everything exit 0 vouched for must be there, whole, and no temporary
# file. $scratch/original.atr and $scratch/converted.atr are the contents.
power_cut() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP power cut: mounting an ext4 image needs root"
        return
    elif ! command -v mkfs.ext4 > /dev/null || ! command -v e2fsck > /dev/null; then
        echo "SKIP power cut: e2fsprogs is not installed"
        return
    fi
    mkdir "$mnt" "$scratch/snapshot"
    truncate -s 512M "$scratch/disk.img"
    mkfs.ext4 -q "$scratch/disk.img"
    if ! mount -o loop "$scratch/disk.img" "$mnt" 2> /dev/null; then
        echo "SKIP power cut: this machine does not allow loop mounts"
        return
    fi
    content() { case $1 in orig) echo "$scratch/original.atr" ;; conv) echo "$scratch/converted.atr" ;; esac; }
    local before=$failures what file backup options after_file after_backup
    # WHAT|FILE BACKUP put in|OPTIONS|the file and its backup after
    while IFS='|' read -r what file backup options after_file after_backup; do
        rm -f "$mnt"/p.* "$mnt"/.p.*
        sync
        cp "$(content "$file")" "$mnt/p.atr"
        [ -z "$backup" ] || cp "$(content "$backup")" "$mnt/p.BAK"
        convert $options "$mnt/p.atr" || fail "power cut, $what: the run failed"
        # What a power cut leaves: the image as the disk holds it, nothing flushed after the exit.
        cp --sparse=always "$scratch/disk.img" "$scratch/cut.img"
        e2fsck -fy "$scratch/cut.img" > /dev/null 2>&1
        [ $? -le 1 ] || fail "power cut, $what: e2fsck found errors it could not mend"
        mount -o loop,ro "$scratch/cut.img" "$scratch/snapshot"
        cmp -s "$scratch/snapshot/p.atr" "$(content "$after_file")" || fail "power cut, $what: the file is not whole"
        if [ -n "$after_backup" ] && ! cmp -s "$scratch/snapshot/p.BAK" "$(content "$after_backup")"; then
            fail "power cut, $what: the backup is not whole"
        fi
        no_leftover "$scratch/snapshot" "power cut, $what"
        umount "$scratch/snapshot"
        rm -f "$scratch/cut.img"
    done << 'ROWS'
converted|orig|||conv|
converted keeping the backup|orig||--keep-backup|conv|orig
left unchanged|conv|||conv|
left unchanged, the backup made|conv||--keep-backup|conv|conv
restored|conv|orig|--restore|orig|conv
ROWS
    [ $failures -eq $before ] && ok "power cut right after exit 0 of runs on files not yet on the disk: the converted, unchanged and restored files and their backups whole"

    # A run of several files, whose new files reach the disk together and take their places after.
    before=$failures
    rm -f "$mnt"/p.* "$mnt"/.p.*
    sync
    local i
    for i in 1 2 3 4 5; do
        cp "$scratch/original.atr" "$mnt/q$i.atr"
    done
    convert --keep-backup "$mnt"/q?.atr || fail "power cut, several files: the run failed"
    cp --sparse=always "$scratch/disk.img" "$scratch/cut.img"
    e2fsck -fy "$scratch/cut.img" > /dev/null 2>&1
    mount -o loop,ro "$scratch/cut.img" "$scratch/snapshot"
    for i in 1 2 3 4 5; do
        cmp -s "$scratch/snapshot/q$i.atr" "$scratch/converted.atr" || fail "power cut, several files: q$i.atr is not whole"
        cmp -s "$scratch/snapshot/q$i.BAK" "$scratch/original.atr" || fail "power cut, several files: q$i.BAK is not whole"
    done
    no_leftover "$scratch/snapshot" "power cut, several files"
    umount "$scratch/snapshot"
    rm -f "$scratch/cut.img" "$mnt"/q*
    [ $failures -eq $before ] && ok "power cut right after exit 0 of a run of five files: each file and its backup whole"
}
