#!/usr/bin/env bash
# Backups and restores on a network share mounted with sshfs (a local ssh server on a high port):
# no swap of two names, no locks, and file numbers that are not stable (a second name of a file
# is numbered anew). A conversion keeping its backup, a restore and its undo, and a file left
# unchanged whose backup is made must work there as on a local disk, leaving nothing behind.
set -u
converter=${1:?path to brelvo-convert}
source "$(dirname "$0")/../script_helpers.sh"

[ "$(id -u)" -eq 0 ] || skip_test "mounting a share needs root"
[ -x /usr/sbin/sshd ] && command -v sshfs > /dev/null || skip_test "openssh-server or sshfs is not installed"
[ -e /dev/fuse ] || skip_test "this machine has no FUSE"

scratch=$(mktemp -d)
mkdir "$scratch/remote" "$scratch/share"
sshd_pid=""
cleanup() {
    mountpoint -q "$scratch/share" 2> /dev/null && fusermount -u "$scratch/share"
    [ -z "$sshd_pid" ] || kill "$sshd_pid" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

ssh-keygen -q -t ed25519 -N '' -f "$scratch/client_key"
ssh-keygen -q -t ed25519 -N '' -f "$scratch/host_key"
cp "$scratch/client_key.pub" "$scratch/authorized_keys"
mkdir -p /run/sshd
port=$((20000 + RANDOM % 10000))
printf '%s\n' "Port $port" "ListenAddress 127.0.0.1" "HostKey $scratch/host_key" \
    "AuthorizedKeysFile $scratch/authorized_keys" "PermitRootLogin yes" "StrictModes no" "UsePAM no" \
    "PidFile none" "Subsystem sftp internal-sftp" > "$scratch/sshd_config"
/usr/sbin/sshd -f "$scratch/sshd_config" -D -e 2> "$scratch/sshd.log" &
sshd_pid=$!
mounted() {
    sshfs -p "$port" -o "IdentityFile=$scratch/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes" \
        "root@127.0.0.1:$scratch/remote" "$scratch/share" 2> /dev/null
}
within 20 mounted || skip_test "sshfs could not mount the share: $(tail -n 3 "$scratch/sshd.log")"

share=$scratch/share
printf 'mat\r\n\tspc ( 1 1 1 )\r\n}\r\n' > "$scratch/original"
cp "$scratch/original" "$scratch/converted"
"$converter" --any-name "$scratch/converted" || give_up "the reference conversion failed"

# run WHAT OPTIONS...: the converter on the share's a.atr, which must succeed.
run() {
    local what=$1 status=0
    shift
    "$converter" "$@" "$share/a.atr" 2> "$scratch/err" || status=$?
    [ $status -eq 0 ] || fail "$what: exit $status: $(cat "$scratch/err")"
}
# holding WHAT FILE BACKUP: the file and its backup hold these ("none": no backup), nothing else
# is in the folder.
holding() {
    cmp -s "$share/a.atr" "$scratch/$2" || fail "$1: the file is not the $2 content"
    if [ "$3" = none ]; then
        [ ! -e "$share/a.BAK" ] || fail "$1: a backup was made"
    else
        cmp -s "$share/a.BAK" "$scratch/$3" || fail "$1: the backup is not the $3 content"
    fi
    [ -z "$(ls -A "$share" | grep -v -x -e a.atr -e a.BAK)" ] || fail "$1: left $(ls -A "$share" | tr '\n' ' ')"
}

cp "$scratch/original" "$share/a.atr"
run "converted without a backup"
holding "converted without a backup" converted none
check "converted without a backup" true

before=$failures
cp "$scratch/original" "$share/a.atr"
run "converted keeping the backup" --keep-backup
holding "converted keeping the backup" converted original
run "restored" --restore
holding "restored" original converted
run "restored again" --restore
holding "restored again" converted original
[ $failures -eq $before ] && ok "a conversion keeping its backup, a restore and its undo"

before=$failures
rm "$share/a.BAK"
run "left unchanged, the backup made" --keep-backup
holding "left unchanged, the backup made" converted converted
printf 'appended\r\n' >> "$share/a.atr"
cmp -s "$share/a.BAK" "$scratch/converted" || fail "left unchanged, the backup made: it changed with the file"
[ $failures -eq $before ] && ok "a file left unchanged: its backup made, a file of its own"

# A run of several files: the share's own flush for each (the file system's flush would reach
# only this machine's cache, not the server's disk).
if can_trace; then
    for i in 1 2 3; do cp "$scratch/original" "$share/s$i.atr"; done
    traced -f -qq -o "$scratch/trace" -e trace=syncfs,fsync,fdatasync "$converter" "$share"/s?.atr ||
        fail "a run of several files failed"
    flushes_each_file() {
        ! grep -q -E "^[0-9]+ +syncfs\(" "$scratch/trace" &&
            [ "$(grep -c -E "^[0-9]+ +f(data)?sync\(" "$scratch/trace")" -ge 3 ]
    }
    check "a run of several files flushes each file on the share, not the file system" flushes_each_file
fi

checks_passed
