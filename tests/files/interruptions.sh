#!/usr/bin/env bash
# Conversions stopped part-way: killed at points spread over the run, stopped by the file-size
# limit, and a power cut right after success (as root, on a loop-mounted ext4 image). After
# each, the file's name must hold the complete original or the complete converted file, and
# running the same conversion again must give the converted file with exit 0. Also a program
# appending to the file during a conversion: none of its lines may be lost.
set -u
convert=${1:?path to brelvo-convert}
source "$(dirname "$0")/replace_helpers.sh"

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
# retried FILE WHAT [CONVERTED [OPTION]]: the conversion run again succeeds and leaves no
# temporary file.
retried() {
    local status=0
    "$convert" ${4:-} "$1" 2> "$scratch/err" || status=$?
    if [ $status -ne 0 ]; then
        fail "$2: the retry exited $status: $(cat "$scratch/err")"
    elif ! cmp -s "$1" "${3:-$scratch/converted.atr}"; then
        fail "$2: the retry did not give the converted file"
    elif ls -A "$(dirname "$1")" | grep -q brelvo; then
        fail "$2: a temporary file is left"
    fi
}

# traced STRACE-ARGUMENTS...: strace, without a sanitizer's leak check, which stops the traced
# process to look at it and so fails under a tracer.
traced() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace "$@"
}
export -f traced

# quietly COMMAND...: runs it without a word, also from the shell when a signal ends it.
quietly() {
    bash -c '"$@"; true' quietly "$@" > /dev/null 2>&1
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

# Killed right before each system call that writes, flushes, links, renames or removes, at each
# of its occurrences; also where the file system cannot swap two names (renameat2 fails) or has
# no hard links (link fails). The name must hold the original, or the converted file with the
# original as its backup when one is wanted; an earlier backup is touched only then; the first
# retry converts.
if ! traced -f -qq -o /dev/null true 2> /dev/null; then
    echo "SKIP kills at system calls: strace is missing or cannot trace here"
else
    mkdir "$scratch/k"
    blocks 1 > "$scratch/small.orig"
    cp "$scratch/small.orig" "$scratch/small.conv"
    "$convert" --any-name "$scratch/small.conv"
    set_up() {
        rm -f "$scratch/k"/* "$scratch/k"/.k*
        cp "$scratch/small.orig" "$scratch/k/k.atr"
        printf 'an earlier backup' > "$scratch/k/k.BAK"
    }
    calls="write fsync fchown fchmod linkat renameat2 rename unlink"
    runs=0
    for filesystem in "" renameat2:error=EINVAL linkat:error=EPERM; do
        for keep in "" --keep-backup; do
            set_up
            traced -f -qq -o "$scratch/trace" -e trace="${calls// /,}" ${filesystem:+-e inject=$filesystem} \
                "$convert" $keep "$scratch/k/k.atr"
            for call in $calls; do
                for i in $(seq 1 "$(grep -c -E "^[0-9]+ +$call\(" "$scratch/trace")"); do
                    set_up
                    quietly traced -f -qq -o /dev/null ${filesystem:+-e inject=$filesystem} \
                        -e inject="$call:signal=KILL:when=$i" "$convert" $keep "$scratch/k/k.atr"
                    runs=$((runs + 1))
                    what="killed before $call #$i${keep:+ with backups}${filesystem:+ ($filesystem)}"
                    if cmp -s "$scratch/k/k.atr" "$scratch/small.conv"; then
                        if [ -n "$keep" ] && ! cmp -s "$scratch/k/k.BAK" "$scratch/small.orig"; then
                            fail "$what: the file is converted, its backup is not the original"
                        fi
                    elif ! cmp -s "$scratch/k/k.atr" "$scratch/small.orig"; then
                        fail "$what: the file holds neither the original nor the converted content"
                    fi
                    if [ -z "$keep" ] && [ "$(cat "$scratch/k/k.BAK")" != 'an earlier backup' ]; then
                        fail "$what: the earlier backup changed without backups wanted"
                    fi
                    retried "$scratch/k/k.atr" "$what" "$scratch/small.conv" $keep
                done
            done
        done
    done
    ok "SIGKILL before each of $runs system calls of a conversion, with and without backups, swaps and hard links: each file complete, each retry converted"
fi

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

# Other actors at the same files. Each row prepares the folder $actor (the file a.atr, blocks
# of about 5 MB), then runs the conversion it names; every row must leave a.atr as it was with
# the message given, or converted where the message is empty.
actor="$scratch/actor"
chmod 711 "$scratch"  # for the rows run as another user
blocks 5 > "$scratch/actor.orig"
cp "$scratch/actor.orig" "$scratch/actor.conv"
"$convert" --any-name "$scratch/actor.conv"
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
# stopped_conversion OPTIONS...: a conversion of a.atr held stopped once its new content is
# written; $first is its strace's pid.
stopped_conversion() {
    rm -f "$scratch/first.trace"
    # The shell around it keeps its status, and says nothing when it is killed.
    bash -c '"$@" 2> "$0.err"; echo $? > "$0.status"' "$scratch/first" \
        traced -f -qq -o "$scratch/first.trace" -e trace=fsync -e inject=fsync:signal=STOP:when=1 \
        "$convert" "$@" "$actor/a.atr" > /dev/null 2>&1 &
    first=$!
    local i
    for i in $(seq 1 1000); do
        grep -q 'stopped by SIGSTOP' "$scratch/first.trace" 2> /dev/null && return
        sleep 0.02
    done
    fail "the first conversion did not stop"
}
second_while_first_stopped() {
    stopped_conversion
    local first_tmp
    first_tmp=$(ls "$actor"/.a.atr~brelvo.*.tmp)
    cp -p "$first_tmp" "$scratch/first.tmp"
    as_actor "$convert" "$actor/a.atr"
    cmp -s "$first_tmp" "$scratch/first.tmp" || fail "second conversion: the first's new content was touched"
    cmp -s "$actor/a.atr" "$scratch/actor.orig" || fail "second conversion: the file changed"
    pkill -CONT -f "^$convert $actor/a.atr"
    wait "$first"
    [ "$(cat "$scratch/first.status")" = 0 ] || fail "second conversion: the first failed: $(cat "$scratch/first.err")"
    cp "$scratch/actor.orig" "$actor/a.atr.expected"
    "$convert" --any-name "$actor/a.atr.expected"
    cmp -s "$actor/a.atr" "$actor/a.atr.expected" || fail "second conversion: the first did not convert the file"
    rm "$actor/a.atr.expected"
}
second_after_first_killed() {
    stopped_conversion --keep-backup
    pkill -KILL -f "^$convert --keep-backup $actor/a.atr"
    wait "$first"
    as_actor "$convert" --keep-backup "$actor/a.atr"
}
immutable_backup() {
    printf 'an earlier backup' > "$actor/a.BAK"
    chattr +i "$actor/a.BAK" || return 77
    as_actor "$convert" --keep-backup "$actor/a.atr"
    chattr -i "$actor/a.BAK"
    [ "$(cat "$actor/a.BAK")" = 'an earlier backup' ] || fail "immutable backup: the backup changed"
}
foreign_backup_in_sticky_folder() {
    chmod 1777 "$actor"
    chown 65534 "$actor/a.atr"
    printf 'another user' > "$actor/a.BAK"
    chown 1 "$actor/a.BAK"
    as_actor as_nobody "$convert" --keep-backup "$actor/a.atr"
}
another_users_file() {
    chmod 777 "$actor"
    chown 1:1 "$actor/a.atr"
    as_actor as_nobody "$convert" "$actor/a.atr"
    [ "$(stat -c %u:%g "$actor/a.atr")" = 1:1 ] || fail "another user's file: its owner changed"
}
own_read_only_file() {
    chmod 777 "$actor"
    chown 65534:65534 "$actor/a.atr"
    chmod 444 "$actor/a.atr"
    as_actor as_nobody "$convert" "$actor/a.atr"
    [ "$(stat -c %a:%u "$actor/a.atr")" = 444:65534 ] || fail "own read-only file: mode or owner changed"
}
# as_actor COMMAND...: runs the row's conversion, keeping its status and message.
as_actor() {
    actor_status=0
    "$@" 2> "$scratch/actor.err" || actor_status=$?
}
while IFS='|' read -r row needs_root message; do
    if [ "$needs_root" = root ] && { [ "$(id -u)" -ne 0 ] || ! command -v setpriv > /dev/null; }; then
        echo "SKIP another actor, $row: needs root and setpriv"
        continue
    fi
    rm -rf "$actor" && mkdir "$actor"
    cp "$scratch/actor.orig" "$actor/a.atr"
    actor_status=0
    $row
    [ $? -eq 77 ] && { echo "SKIP another actor, $row: not possible on this file system"; continue; }
    if [ -z "$message" ]; then
        [ $actor_status -eq 0 ] || fail "$row: exit $actor_status: $(cat "$scratch/actor.err")"
        cmp -s "$actor/a.atr" "$scratch/actor.conv" || fail "$row: the file is not converted"
    else
        [ $actor_status -eq 1 ] || fail "$row: exit $actor_status, expected 1"
        [ "$(cat "$scratch/actor.err")" = "brelvo-convert: $actor/a.atr: $message" ] ||
            fail "$row: message '$(cat "$scratch/actor.err")'"
        [ "$row" = second_while_first_stopped ] || cmp -s "$actor/a.atr" "$scratch/actor.orig" ||
            fail "$row: the file changed"
    fi
    ls -A "$actor" | grep -q brelvo && fail "$row: a temporary file is left"
    ok "another actor, $row: ${message:-converted}"
done << 'ROWS'
second_while_first_stopped||このファイルは別の変換で処理中です
second_after_first_killed||
immutable_backup|root|ファイルへのアクセスが拒否されました
foreign_backup_in_sticky_folder|root|ファイルへのアクセスが拒否されました
another_users_file|root|ファイルへのアクセスが拒否されました
own_read_only_file|root|
ROWS

power_cut "$convert"

[ $failures -eq 0 ]
