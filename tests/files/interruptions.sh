#!/usr/bin/env bash
# Conversions stopped part-way, and other actors at the same files. Killed at points spread over
# the run and right before each system call that writes, flushes, links, renames or removes;
# stopped by the file-size limit, by Ctrl-C, a closed terminal or the system; another program
# appending, saving over the file at the last moment, holding a lock; a second conversion, also
# where locks are missing; other users' files and leftovers; a power cut right after success (as
# root, on a loop-mounted ext4 image). After each, the file's name must hold the complete
# original or the complete converted file (with the original as its backup when one is wanted),
# nothing but what the conversion made may change, and the first retry must convert.
set -u
converter=${1:?path to brelvo-convert}
converter_command=("$converter")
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
# converted_copy FROM TO: TO is FROM converted with the default settings.
converted_copy() {
    cp "$1" "$2"
    convert --any-name "$2" || give_up "the reference conversion of $1 failed"
}

blocks 20 > "$scratch/original.atr"
converted_copy "$scratch/original.atr" "$scratch/converted.atr"

kills_spread 12 ""
kills_spread 12 --keep-backup

# quietly COMMAND...: runs it (a function too) without a word, also from the shell when a signal
# ends it.
quietly() {
    ("$@") > /dev/null 2>&1
    true
}

# Killed right before each system call that writes, flushes, links, renames or removes, at each
# of its occurrences; also where the file system cannot swap two names (renameat2 fails) or has
# no hard links (link fails). The name must hold the original, or the converted file with the
# original as its backup when one is wanted; an earlier backup is touched only then; the first
# retry, with the same options, converts, and leaves the original as the backup.
if ! can_trace; then
    echo "SKIP kills at system calls: strace is missing or cannot trace here"
else
    mkdir "$scratch/k" "$scratch/bound"
    # Also through a FUSE file system that passes another folder on (bindfs): no swap of two
    # names, file numbers and caches of its own.
    bound=""
    if command -v bindfs > /dev/null && bindfs "$scratch/k" "$scratch/bound" 2> /dev/null; then
        bound=bindfs
    else
        echo "SKIP kills at system calls on bindfs: bindfs is missing or cannot mount here"
    fi
    blocks 1 > "$scratch/small.orig"
    converted_copy "$scratch/small.orig" "$scratch/small.conv"
    set_up() {
        rm -f "$k"/* "$k"/.k*
        cp "$scratch/small.orig" "$k/k.atr"
        printf 'an earlier backup' > "$k/k.BAK"
    }
    calls="write fsync fchown fchmod linkat renameat2 rename unlink"
    runs=0
    before=$failures
    for filesystem in "" renameat2:error=EINVAL linkat:error=EPERM $bound; do
        k=$scratch/k
        inject=$filesystem
        if [ "$filesystem" = bindfs ]; then
            k=$scratch/bound
            inject=""
        fi
        for keep in "" --keep-backup; do
            set_up
            traced -f -qq -o "$scratch/trace" -e trace="${calls// /,}" ${inject:+-e inject=$inject} \
                "$converter" $keep "$k/k.atr"
            for call in $calls; do
                for i in $(seq 1 "$(grep -c -E "^[0-9]+ +$call\(" "$scratch/trace")"); do
                    set_up
                    quietly traced -f -qq -o /dev/null ${inject:+-e inject=$inject} \
                        -e inject="$call:signal=KILL:when=$i" "$converter" $keep "$k/k.atr"
                    runs=$((runs + 1))
                    what="killed before $call #$i${keep:+ with backups}${filesystem:+ ($filesystem)}"
                    if cmp -s "$k/k.atr" "$scratch/small.conv"; then
                        if [ -n "$keep" ] && ! cmp -s "$k/k.BAK" "$scratch/small.orig"; then
                            fail "$what: the file is converted, its backup is not the original"
                        fi
                    elif ! cmp -s "$k/k.atr" "$scratch/small.orig"; then
                        fail "$what: the file holds neither the original nor the converted content"
                    fi
                    if [ -z "$keep" ] && [ "$(cat "$k/k.BAK")" != 'an earlier backup' ]; then
                        fail "$what: the earlier backup changed without backups wanted"
                    fi
                    retried "$k/k.atr" "$what" "$scratch/small.conv" "$keep" "$scratch/small.orig"
                done
            done
        done
    done
    [ $failures -eq $before ] &&
        ok "SIGKILL before each of $runs system calls of a conversion, with and without backups, swaps and hard links${bound:+, and on bindfs}: each file complete, each retry converted with the original as the backup"

    # A run of several files, whose new files are written, flushed together, then put in their
    # places one by one: killed before each flush, swap, rename, link or removal, each file is
    # the original or the converted file with the original as its backup, and the retry converts
    # them all.
    runs=0
    before=$failures
    several() { for i in 1 2 3 4; do echo "$scratch/k/s$i.atr"; done; }
    several_set_up() {
        rm -f "$scratch"/k/* "$scratch"/k/.s*
        for f in $(several); do cp "$scratch/small.orig" "$f"; done
    }
    several_set_up
    calls_of_a_run="syncfs fsync renameat2 rename linkat unlink"
    traced -f -qq -o "$scratch/trace" -e trace="${calls_of_a_run// /,}" "$converter" --keep-backup $(several)
    for call in $calls_of_a_run; do
        for i in $(seq 1 "$(grep -c -E "^[0-9]+ +$call\(" "$scratch/trace")"); do
            several_set_up
            quietly traced -f -qq -o /dev/null -e inject="$call:signal=KILL:when=$i" "$converter" --keep-backup $(several)
            runs=$((runs + 1))
            for f in $(several); do
                if cmp -s "$f" "$scratch/small.conv"; then
                    cmp -s "${f%.atr}.BAK" "$scratch/small.orig" || fail "a run killed before $call #$i: $f converted, its backup not the original"
                elif ! cmp -s "$f" "$scratch/small.orig"; then
                    fail "a run killed before $call #$i: $f holds neither the original nor the converted content"
                fi
            done
            status=0
            "$converter" --keep-backup $(several) 2> "$scratch/err" || status=$?
            [ $status -eq 0 ] || fail "a run killed before $call #$i: the retry exited $status: $(cat "$scratch/err")"
            for f in $(several); do
                cmp -s "$f" "$scratch/small.conv" && cmp -s "${f%.atr}.BAK" "$scratch/small.orig" ||
                    fail "a run killed before $call #$i: after the retry $f is not converted with the original as its backup"
            done
            no_leftover "$scratch/k" "a run killed before $call #$i"
        done
    done
    # Only a local disk's file system is flushed as a whole, and only where Linux reports its
    # files' write errors to that flush.
    case $(stat -f -c %T "$scratch") in
        ext2/ext3 | xfs | btrfs | f2fs)
            grep -q -E "^[0-9]+ +syncfs\(" "$scratch/trace" || fail "a run of several files made no flush of the file system"
            ;;
    esac
    [ $failures -eq $before ] &&
        ok "SIGKILL before each of $runs flushes, swaps, renames, links and removals of a run of four files: each file whole, each retry converted them all"

    # The flushes made while a large file is written, on a thread of their own (one every 16 MB):
    # killed before each, on a file of 40 MB.
    blocks 40 > "$scratch/large.orig"
    converted_copy "$scratch/large.orig" "$scratch/large.conv"
    runs=0
    before=$failures
    for keep in "" --keep-backup; do
        cp "$scratch/large.orig" "$scratch/k/l.atr"
        traced -f -qq -o "$scratch/trace" -e trace=fdatasync "$converter" $keep "$scratch/k/l.atr"
        flushes=$(grep -c -E "^[0-9]+ +fdatasync\(" "$scratch/trace")
        [ "$flushes" -ge 2 ] || fail "a 40 MB conversion made $flushes flushes while writing"
        for i in $(seq 1 "$flushes"); do
            rm -f "$scratch"/k/l.* "$scratch"/k/.l*
            cp "$scratch/large.orig" "$scratch/k/l.atr"
            quietly traced -f -qq -o /dev/null -e inject="fdatasync:signal=KILL:when=$i" "$converter" $keep "$scratch/k/l.atr"
            runs=$((runs + 1))
            cmp -s "$scratch/k/l.atr" "$scratch/large.orig" || fail "killed before flush #$i while writing: the file changed"
            retried "$scratch/k/l.atr" "killed before flush #$i while writing${keep:+ with backups}" "$scratch/large.conv" "$keep" "$scratch/large.orig"
        done
    done
    rm -f "$scratch"/k/l.* "$scratch"/large.*
    [ $failures -eq $before ] &&
        ok "SIGKILL before each of $runs flushes made while large files were written: each file as it was, each retry converted"

    # A restore (the backup back in the file's place, the file becoming the backup) killed the
    # same way: at every point the original stands under the file's name or the backup's, and
    # the converted content under the other or, where names cannot be swapped and the kill came
    # between the original taking the file's name and the converted content the backup's, under
    # the restore's hidden name. The first retry succeeds, and after it both contents stand
    # under the two names: an interrupted restore is finished, not lost.
    [ -z "$bound" ] || umount "$scratch/bound"
    restore_set_up() {
        rm -f "$scratch/k"/* "$scratch/k"/.k*
        cp "$scratch/small.conv" "$scratch/k/k.atr"
        cp "$scratch/small.orig" "$scratch/k/k.BAK"
    }
    # holding FILE BACKUP: what the two names hold, "orig" or "conv" each.
    holding() {
        local name
        for name in "$1" "$2"; do
            if cmp -s "$name" "$scratch/small.orig"; then printf 'orig '; elif cmp -s "$name" "$scratch/small.conv"; then printf 'conv '; else printf 'other '; fi
        done
    }
    runs=0
    before=$failures
    for filesystem in "" renameat2:error=EINVAL linkat:error=EPERM; do
        restore_set_up
        traced -f -qq -o "$scratch/trace" -e trace="${calls// /,}" ${filesystem:+-e inject=$filesystem} \
            "$converter" --restore "$scratch/k/k.atr"
        for call in $calls; do
            for i in $(seq 1 "$(grep -c -E "^[0-9]+ +$call\(" "$scratch/trace")"); do
                restore_set_up
                quietly traced -f -qq -o /dev/null ${filesystem:+-e inject=$filesystem} \
                    -e inject="$call:signal=KILL:when=$i" "$converter" --restore "$scratch/k/k.atr"
                runs=$((runs + 1))
                what="restore killed before $call #$i${filesystem:+ ($filesystem)}"
                state=$(holding "$scratch/k/k.atr" "$scratch/k/k.BAK")
                case "$state" in
                    "conv orig " | "orig conv ") ;;
                    "orig orig ")
                        [ -n "$filesystem" ] || fail "$what: the converted content is gone where names can be swapped"
                        cmp -s "$(ls "$scratch"/k/.k.atr~brelvo.*.rst 2> /dev/null | head -n 1)" "$scratch/small.conv" ||
                            fail "$what: the converted content is nowhere" ;;
                    *) fail "$what: the file and its backup hold $state" ;;
                esac
                status=0
                "$converter" --restore "$scratch/k/k.atr" 2> "$scratch/err" || status=$?
                [ $status -eq 0 ] || fail "$what: the retry exited $status: $(cat "$scratch/err")"
                state=$(holding "$scratch/k/k.atr" "$scratch/k/k.BAK")
                case "$state" in
                    "conv orig " | "orig conv ") ;;
                    *) fail "$what: after the retry the file and its backup hold $state" ;;
                esac
                no_leftover "$scratch/k" "$what"
            done
        done
    done
    [ $failures -eq $before ] &&
        ok "SIGKILL before each of $runs system calls of a restore, with and without swaps and hard links: the original always under the file's or the backup's name, each retry restored or finished the restore"

    # A restore through a symbolic link, where names cannot be swapped: the link comes back.
    mkdir -p "$scratch/k/data"
    cp "$scratch/small.orig" "$scratch/k/data/real.atr"
    ln -s data/real.atr "$scratch/k/l.atr"
    status=0
    "$converter" --keep-backup "$scratch/k/l.atr" &&
        traced -f -qq -o /dev/null -e inject=renameat2:error=EINVAL "$converter" --restore "$scratch/k/l.atr" 2> "$scratch/err" ||
        status=$?
    if [ $status -ne 0 ]; then
        fail "restore through a link without swaps: exit $status: $(cat "$scratch/err")"
    elif [ "$(readlink "$scratch/k/l.atr")" != data/real.atr ] || ! cmp -s "$scratch/k/l.BAK" "$scratch/small.conv"; then
        fail "restore through a link without swaps: the link is not back, or the backup is not the converted file"
    else
        ok "restore through a symbolic link without swaps: the link back, the converted file its backup"
    fi
    rm -rf "$scratch"/k/data "$scratch"/k/l.*
fi

before=$failures
for keep in "" --keep-backup; do
    cp "$scratch/original.atr" "$scratch/w.atr"
    rm -f "$scratch/w.BAK"
    status=0
    { (ulimit -f 4096 && exec "$converter" $keep "$scratch/w.atr"); } 2> /dev/null || status=$?
    [ $status -ne 0 ] || fail "file-size limit${keep:+ with backups}: the conversion did not fail"
    cmp -s "$scratch/w.atr" "$scratch/original.atr" || fail "file-size limit${keep:+ with backups}: the file changed"
    retried "$scratch/w.atr" "file-size limit${keep:+ with backups}" "" "$keep"
done
rm -f "$scratch/w.BAK"
[ $failures -eq $before ] && ok "file-size limit: the file unchanged, the retry converted"

# Stopped by the user or the system on a 100 MB conversion, once its new file is being written:
# the file as it was, the new file gone, the conventional status. A background job of a script
# starts with SIGINT ignored; the converter is given its default back.
blocks 100 > "$scratch/big.orig"
writing() { [ "$(stat -c %s "$scratch"/.big.atr~brelvo.*.tmp 2> /dev/null || echo 0)" -gt 1000000 ]; }
for signal in INT:130 HUP:129 TERM:143; do
    cp "$scratch/big.orig" "$scratch/big.atr"
    env --default-signal=INT "$converter" "$scratch/big.atr" 2> "$scratch/err" &
    pid=$!
    if ! within 20 writing; then
        fail "SIG${signal%:*}: the conversion did not start writing"
    fi
    kill -"${signal%:*}" $pid
    status=0
    wait $pid 2> /dev/null || status=$?
    if [ $status -ne "${signal#*:}" ]; then
        fail "SIG${signal%:*}: exit status $status, expected ${signal#*:} ($(cat "$scratch/err"))"
    elif ! cmp -s "$scratch/big.atr" "$scratch/big.orig"; then
        fail "SIG${signal%:*}: the file changed"
    elif ! grep -q "big.atr" "$scratch/err"; then
        fail "SIG${signal%:*}: the message names no file: '$(cat "$scratch/err")'"
    else
        ok "SIG${signal%:*} during a 100 MB conversion: the file as it was, exit ${signal#*:}"
    fi
    no_leftover "$scratch" "SIG${signal%:*}"
done
rm -f "$scratch"/big.*

# Stopped once the last file's new content has its name, during the flush of the folder that
# ends the run: the files converted, the last line naming the last file done, the signal's status.
if ! can_trace; then
    echo "SKIP a stop after the last file was done: strace is missing or cannot trace here"
else
    blocks 1 > "$scratch/last.orig"
    converted_copy "$scratch/last.orig" "$scratch/last.conv"
    set_up_last() { cp "$scratch/last.orig" "$scratch/one.atr" && cp "$scratch/last.orig" "$scratch/two.atr"; }
    set_up_last
    traced -f -qq -o "$scratch/trace" -e trace=fsync,renameat2,rename "$converter" "$scratch/one.atr" "$scratch/two.atr"
    flushes=$(grep -c 'fsync(' "$scratch/trace")
    tail -n 1 "$scratch/trace" | grep -q 'fsync(' || give_up "a run does not end with a flush: $(tail -n 1 "$scratch/trace")"
    before=$failures
    for signal in TERM:143 HUP:129; do
        set_up_last
        status=0
        traced -f -qq -o /dev/null -e inject=fsync:signal="${signal%:*}":when="$flushes" \
            "$converter" "$scratch/one.atr" "$scratch/two.atr" 2> "$scratch/err" || status=$?
        what="SIG${signal%:*} after the last file was done"
        last=$(grep "^brelvo-convert: " "$scratch/err" | tail -n 1)
        [ $status -eq "${signal#*:}" ] || fail "$what: exit status $status, expected ${signal#*:}"
        cmp -s "$scratch/two.atr" "$scratch/last.conv" || fail "$what: the last file is not converted"
        [ "$last" = "brelvo-convert: $scratch/two.atr の後で中断しました: 2 個のファイルを変換しました" ] ||
            fail "$what: the last line is '$last'"
    done
    [ $failures -eq $before ] && ok "SIGTERM, SIGHUP after the last file was done: converted, said so, exit 143, 129"
    rm -f "$scratch"/one.* "$scratch"/two.* "$scratch"/last.*
fi

# Another program appends lines while the file is converted.
blocks 60 > "$scratch/busy.atr"
cp "$scratch/busy.atr" "$scratch/busy.orig"
"$converter" "$scratch/busy.atr" 2> "$scratch/err" &
pid=$!
within 20 compgen -G "$scratch/.busy.atr~brelvo.*.tmp" > /dev/null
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
rm -f "$scratch"/busy.*

# Other actors at the same files. Each row prepares the folder $actor (the file a.atr, blocks
# of about 5 MB, and an earlier backup a.BAK), runs the conversion, and says what it expects:
# `expect STATUS MESSAGE RESULT` with RESULT original (the file and a.BAK as they were),
# converted (the file converted; a.BAK the original with backups, as it was without) or a path
# holding what the file must hold. Every row: no temporary file left.
actor="$scratch/actor"
chmod 711 "$scratch"  # for the rows run as another user
blocks 5 > "$scratch/actor.orig"
converted_copy "$scratch/actor.orig" "$scratch/actor.conv"
printf 'the other program saved this\r\n' > "$scratch/saved"
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
# run_conversion COMMAND...: the row's conversion, its status and message kept.
run_conversion() {
    status=0
    "$@" 2> "$scratch/actor.err" || status=$?
}
# held_at CALL N OPTIONS... FILE: a conversion in the background (status and message in
# $scratch/first.status and .err) held stopped by SIGSTOP at the Nth CALL; $held is its process
# id once it stands. With $NO_LOCKS its locks fail as on a network share without its lock
# service; $INJECT is a fault of another call (renameat2:error=EINVAL: no swaps).
held_at() {
    local call=$1 n=$2
    shift 2
    rm -f "$scratch/first.trace" "$scratch/first.status"
    bash -c '"$@" 2> "$0.err"; echo $? > "$0.status"' "$scratch/first" \
        env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -o "$scratch/first.trace" \
        -e trace="$call${NO_LOCKS:+,flock}${INJECT:+,${INJECT%%:*}}" ${NO_LOCKS:+-e inject=flock:error=ENOLCK} \
        ${INJECT:+-e inject=$INJECT} -e inject="$call:signal=STOP:when=$n" "$converter" "$@" > /dev/null 2>&1 &
    [ -n "$n" ] || give_up "no $call to hold the conversion at"
    within 60 grep -qs 'stopped by SIGSTOP' "$scratch/first.trace" ||
        give_up "the held conversion did not stop at $call #$n: $(tail -n 3 "$scratch/first.trace" 2> /dev/null)"
    held=$(awk '/stopped by SIGSTOP/ { print $1; exit }' "$scratch/first.trace")
}
# released: lets the held conversion go on, and waits for its end.
released() {
    kill -CONT "$held"
    within 60 test -s "$scratch/first.status" || give_up "the held conversion did not end"
}
# swap_point OPTIONS...: N for `held_at newfstatat N`: the conversion's last look at a name
# before its new content takes the file's name (found on a copy, the same each time).
swap_point() {
    mkdir -p "$scratch/probe" && rm -f "$scratch/probe"/* "$scratch/probe"/.a*
    cp "$actor"/a.* "$scratch/probe/"
    traced -f -qq -o "$scratch/probe.trace" -e trace=newfstatat,renameat2 "$converter" "$@" "$scratch/probe/a.atr"
    awk '/newfstatat/ { n++ } /renameat2\(AT_FDCWD, "[^"]*\/a\.atr"/ { print n; exit }' "$scratch/probe.trace"
}
# expect STATUS MESSAGE RESULT [BACKUP]: BACKUP a path holding what a.BAK must hold, where it
# is not what RESULT says.
expect() {
    expected_status=$1 expected_message=$2 expected_result=$3 expected_backup=${4:-}
}
# swap_itself OPTIONS...: N for `held_at renameat2 N`, held right after the swap that puts the new
# content (or the backup) in the file's place, before any look at the names.
swap_itself() {
    mkdir -p "$scratch/probe" && rm -f "$scratch/probe"/* "$scratch/probe"/.a*
    cp "$actor"/a.* "$scratch/probe/"
    traced -f -qq -o "$scratch/probe.trace" -e trace=renameat2 "$converter" "$@" "$scratch/probe/a.atr"
    awk '/renameat2/ { n++ } /renameat2\(AT_FDCWD, "[^"]*\/a\.atr".*RENAME_EXCHANGE/ { print n; exit }' "$scratch/probe.trace"
}

second_while_first_stopped() {
    held_at fsync 1 "$actor/a.atr"
    local first_tmp
    first_tmp=$(ls "$actor"/.a.atr~brelvo.*.tmp)
    cp -p "$first_tmp" "$scratch/first.tmp"
    run_conversion convert "$actor/a.atr"
    cmp -s "$first_tmp" "$scratch/first.tmp" || fail "second conversion: the first's new content was touched"
    cmp -s "$actor/a.atr" "$scratch/actor.orig" || fail "second conversion: the file changed"
    released
    [ "$(cat "$scratch/first.status")" = 0 ] || fail "second conversion: the first failed: $(cat "$scratch/first.err")"
    expect 1 このファイルは別の変換で処理中です "$scratch/actor.conv"
}
second_after_first_killed() {
    held_at fsync 1 --keep-backup "$actor/a.atr"
    kill -KILL "$held"
    within 20 test -s "$scratch/first.status"
    run_conversion convert --keep-backup "$actor/a.atr"
    expect 0 "" converted
}
# Where locks fail (a network share without its lock service): the second runs through, the
# first finds the file replaced and fails; neither takes the other's file.
no_locks_second_while_first_stopped() {
    NO_LOCKS=1 held_at fsync 1 "$actor/a.atr"
    run_conversion traced -f -qq -o /dev/null -e inject=flock:error=ENOLCK "$converter" "$actor/a.atr"
    [ $status -eq 0 ] || fail "no locks: the second conversion failed: $(cat "$scratch/actor.err")"
    released
    status=$(cat "$scratch/first.status")
    cp "$scratch/first.err" "$scratch/actor.err"
    expect 1 変換中に別のプログラムがファイルを変更しました "$scratch/actor.conv"
}
# Two names alike in their first 200 bytes, converted at once: each file gets its own content.
long_names_at_once() {
    local long
    long=$(printf 'm%.0s' $(seq 200))
    cp "$scratch/actor.orig" "$actor/${long}urusfljlrqzu.atr"
    blocks 3 > "$actor/${long}sbpkudjogakj.atr"
    converted_copy "$actor/${long}sbpkudjogakj.atr" "$scratch/other.conv"
    held_at fsync 1 "$actor/${long}urusfljlrqzu.atr"
    run_conversion convert "$actor/${long}sbpkudjogakj.atr"
    released
    [ "$(cat "$scratch/first.status")" = 0 ] || fail "long names: the first failed: $(cat "$scratch/first.err")"
    cmp -s "$actor/${long}urusfljlrqzu.atr" "$scratch/actor.conv" || fail "long names: the first file is not its own conversion"
    rm "$actor/${long}urusfljlrqzu.atr"
    mv "$actor/${long}sbpkudjogakj.atr" "$scratch/other.result"
    cmp -s "$scratch/other.result" "$scratch/other.conv" || fail "long names: the second file is not its own conversion"
    expect 0 "" original
}
# Another program saves at the last moment, right before the new content takes the name:
# its file stays, and the conversion says so. The backup made stays when the save took the
# original's name (it may be the original's only copy); an earlier backup stays otherwise.
saved_at_the_swap() {  # KEEP SAVE-COMMAND...
    local keep=$1
    shift
    held_at newfstatat "$(swap_point $keep)" $keep "$actor/a.atr"
    "$@"
    released
    status=$(cat "$scratch/first.status")
    cp "$scratch/first.err" "$scratch/actor.err"
    expect 1 変換中に別のプログラムがファイルを変更しました "$scratch/saved"
}
sed_saves() { saved_at_the_swap "" sed -i -e '1!d' -e '1s/.*/the other program saved this\r/' "$actor/a.atr"; }
python_saves_with_backups() {
    cp "$scratch/saved" "$actor/new"
    saved_at_the_swap --keep-backup python3 -c 'import os, sys; os.replace(sys.argv[1], sys.argv[2])' "$actor/new" "$actor/a.atr"
    expected_backup=$scratch/actor.orig
}
cp_writes_in_place_with_backups() { saved_at_the_swap --keep-backup cp "$scratch/saved" "$actor/a.atr"; }
mv_saves() {
    cp "$scratch/saved" "$actor/new"
    saved_at_the_swap "" mv "$actor/new" "$actor/a.atr"
}
# Another program saves over the file (renaming its new file over the name, as most do) right
# after the swap put the new content in its place: the save stays under the name, and the
# original under the backup name where one is wanted; the run says the file changed. A restore
# likewise: the save stays, and the file it replaced is the backup.
saved_right_after_the_swap() {  # [--keep-backup | --restore]
    local option=${1:-}
    if [ "$option" = --restore ]; then
        cp "$scratch/actor.conv" "$actor/a.atr"
        cp "$scratch/actor.orig" "$actor/a.BAK"
    fi
    cp "$scratch/saved" "$actor/new"
    held_at renameat2 "$(swap_itself $option)" $option "$actor/a.atr"
    mv "$actor/new" "$actor/a.atr"
    released
    status=$(cat "$scratch/first.status")
    cp "$scratch/first.err" "$scratch/actor.err"
    case $option in
        --keep-backup) expect 1 変換中に別のプログラムがファイルを変更しました "$scratch/saved" "$scratch/actor.orig" ;;
        --restore) expect 1 復元中に別のプログラムがファイルを変更しました "$scratch/saved" "$scratch/actor.conv" ;;
        *) expect 1 変換中に別のプログラムがファイルを変更しました "$scratch/saved" ;;
    esac
}
saved_right_after_the_swap_with_backups() { saved_right_after_the_swap --keep-backup; }
saved_right_after_the_restore_swap() { saved_right_after_the_swap --restore; }
# The same file twice in one run on a file system without hard links: the original stays the
# backup.
same_file_twice_without_links() {
    run_conversion traced -f -qq -o /dev/null -e inject=linkat:error=EPERM "$converter" --keep-backup "$actor/a.atr" "$actor/./a.atr"
    expect 0 "" converted
}
another_program_holds_a_lock() {
    run_conversion flock "$actor/a.atr" "$converter" "$actor/a.atr"
    expect 1 このファイルは別のプログラムがロックしています original
}
immutable_backup() {
    chattr +i "$actor/a.BAK" || return 77
    run_conversion convert --keep-backup "$actor/a.atr"
    chattr -i "$actor/a.BAK"
    expect 1 ファイルへのアクセスが拒否されました original
}
foreign_backup_in_sticky_folder() {
    chmod 1777 "$actor"
    chown 65534 "$actor/a.atr"
    chown 1 "$actor/a.BAK"
    run_conversion as_nobody "$converter" --keep-backup "$actor/a.atr"
    expect 1 "バックアップは別のユーザー ($(id -un 1)) のファイルです。そのままにします" original
}
another_users_file() {
    chmod 777 "$actor"
    chown 1:1 "$actor/a.atr"
    run_conversion as_nobody "$converter" "$actor/a.atr"
    [ "$(stat -c %u:%g "$actor/a.atr")" = 1:1 ] || fail "another user's file: its owner changed"
    expect 1 ファイルへのアクセスが拒否されました original
}
# Another user's file the group may write: converted by a member, it would become the member's.
group_members_file() {
    chmod 777 "$actor"
    chown 1:1 "$actor/a.atr"
    chmod 664 "$actor/a.atr"
    run_conversion setpriv --reuid=65534 --regid=65534 --groups=1 "$converter" "$actor/a.atr"
    expect 1 変換後のファイルに元の所有者を付けられません original
}
# The owner is not in the file's group, the folder gives new files its own group: the converted
# file would give the folder's group the file's group access, or take it from the file's group.
group_that_cannot_be_kept() {
    chown 0:2 "$actor"
    chmod 2777 "$actor"
    chown 65534:1 "$actor/a.atr"
    chmod 664 "$actor/a.atr"
    run_conversion as_nobody "$converter" "$actor/a.atr"
    [ "$(stat -c %a:%g "$actor/a.atr")" = 664:1 ] || fail "group not kept: mode and group $(stat -c %a:%g "$actor/a.atr"), expected 664:1"
    expect 1 "変換後のファイルに元のグループ $(getent group 1 | cut -d: -f1) を付けられません" original
}
attribute_that_cannot_be_kept() {
    chmod 777 "$actor"
    chown 65534:65534 "$actor/a.atr"
    python3 -c 'import os, sys; os.setxattr(sys.argv[1], "security.brelvo", b"1")' "$actor/a.atr" || return 77
    run_conversion as_nobody "$converter" "$actor/a.atr"
    expect 1 "変換後のファイルに拡張属性 security.brelvo を付けられません" original
}
own_read_only_file() {
    chmod 777 "$actor"
    chown 65534:65534 "$actor/a.atr"
    chmod 444 "$actor/a.atr"
    run_conversion as_nobody "$converter" "$actor/a.atr"
    [ "$(stat -c %a:%u "$actor/a.atr")" = 444:65534 ] || fail "own read-only file: mode or owner changed"
    expect 0 "" converted
}
# A backup another user planted in a shared folder (not sticky), open to all: a restore would
# make it the file.
restore_planted_backup() {
    chmod 777 "$actor"
    chown 65534:65534 "$actor/a.atr"
    chmod 600 "$actor/a.atr"
    chown 1:1 "$actor/a.BAK"
    chmod 666 "$actor/a.BAK"
    run_conversion as_nobody "$converter" --restore "$actor/a.atr"
    [ "$(stat -c %U:%a "$actor/a.atr")" = nobody:600 ] || fail "planted backup: the file's owner or mode changed"
    expect 1 "バックアップは別のユーザー ($(id -un 1)) のファイルです。そのままにします" original
}
# Another user's leftover beside the file, in a shared folder: it stays, and blocks nothing.
other_users_leftover() {
    chmod 1777 "$actor"
    chown 65534:65534 "$actor/a.atr" "$actor/a.BAK"
    printf 'not yours' > "$actor/.a.atr~brelvo.abcdefghijkl.tmp"
    chown 1 "$actor/.a.atr~brelvo.abcdefghijkl.tmp"
    run_conversion as_nobody "$converter" "$actor/a.atr"
    [ "$(cat "$actor/.a.atr~brelvo.abcdefghijkl.tmp")" = 'not yours' ] || fail "another user's leftover was touched"
    rm "$actor/.a.atr~brelvo.abcdefghijkl.tmp"
    expect 0 "" converted
}

before=$failures
while IFS='|' read -r row needs; do
    if [ "$needs" = root ] && { [ "$(id -u)" -ne 0 ] || ! command -v setpriv > /dev/null; }; then
        echo "SKIP another actor, $row: needs root and setpriv"
        continue
    elif [ "$needs" = strace ] && ! can_trace; then
        echo "SKIP another actor, $row: strace is missing or cannot trace here"
        continue
    fi
    rm -rf "$actor" && mkdir "$actor"
    cp "$scratch/actor.orig" "$actor/a.atr"
    printf 'an earlier backup' > "$actor/a.BAK"
    status=0
    $row
    [ $? -eq 77 ] && { echo "SKIP another actor, $row: not possible on this file system"; continue; }
    message=$(cat "$scratch/actor.err")
    if [ "$status" -ne "$expected_status" ]; then
        fail "$row: exit $status, expected $expected_status ($message)"
    elif [ -n "$expected_message" ] && [ "$message" != "brelvo-convert: $actor/a.atr: $expected_message" ]; then
        fail "$row: message '$message'"
    fi
    case $expected_result in
        original)
            cmp -s "$actor/a.atr" "$scratch/actor.orig" 2> /dev/null || [ ! -e "$actor/a.atr" ] ||
                fail "$row: the file changed"
            [ "$(cat "$actor/a.BAK")" = 'an earlier backup' ] || fail "$row: the earlier backup changed" ;;
        converted)
            cmp -s "$actor/a.atr" "$scratch/actor.conv" || fail "$row: the file is not converted"
            if grep -q -- --keep-backup <(declare -f "$row"); then
                cmp -s "$actor/a.BAK" "$scratch/actor.orig" || fail "$row: the backup is not the original"
            else
                [ "$(cat "$actor/a.BAK")" = 'an earlier backup' ] || fail "$row: the earlier backup changed"
            fi ;;
        *)
            cmp -s "$actor/a.atr" "$expected_result" || fail "$row: the file is not what it should be"
            [ -n "$expected_backup" ] || [ "$(cat "$actor/a.BAK")" = 'an earlier backup' ] || fail "$row: the earlier backup changed" ;;
    esac
    [ -z "$expected_backup" ] || cmp -s "$actor/a.BAK" "$expected_backup" || fail "$row: the backup is not what it should be"
    no_leftover "$actor" "$row"
    [ $failures -eq $before ] && ok "another actor, $row: ${expected_message:-exit 0}"
    before=$failures
done << 'ROWS'
second_while_first_stopped|strace
second_after_first_killed|strace
no_locks_second_while_first_stopped|strace
long_names_at_once|strace
sed_saves|strace
python_saves_with_backups|strace
cp_writes_in_place_with_backups|strace
mv_saves|strace
same_file_twice_without_links|strace
saved_right_after_the_swap|strace
saved_right_after_the_swap_with_backups|strace
saved_right_after_the_restore_swap|strace
another_program_holds_a_lock|
immutable_backup|root
foreign_backup_in_sticky_folder|root
another_users_file|root
group_members_file|root
group_that_cannot_be_kept|root
attribute_that_cannot_be_kept|root
own_read_only_file|root
other_users_leftover|root
restore_planted_backup|root
ROWS

# Where locks fail (a network share without its lock service), two conversions keeping backups
# meet: the first is held at each of its renames and flushes while the second runs to its end.
# The second's exit 0 stays true whatever the first then does: the file is the converted file
# and its backup the original; nothing is left behind. With and without swaps of two names.
if can_trace; then
    before=$failures
    points=0
    meeting_set_up() {
        rm -rf "$actor" && mkdir "$actor"
        cp "$scratch/actor.orig" "$actor/a.atr"
        printf 'an earlier backup' > "$actor/a.BAK"
    }
    for filesystem in "" renameat2:error=EINVAL; do
        meeting_set_up
        traced -f -qq -o "$scratch/meeting.trace" -e trace=rename,renameat2,fsync,fdatasync,flock \
            -e inject=flock:error=ENOLCK ${filesystem:+-e inject=$filesystem} "$converter" --keep-backup "$actor/a.atr"
        for call in rename renameat2 fsync fdatasync; do
            [ "$call" = renameat2 ] && [ -n "$filesystem" ] && continue
            for i in $(seq 1 "$(grep -c -E "^[0-9]+ +$call\(" "$scratch/meeting.trace")"); do
                meeting_set_up
                what="no locks, the first held at $call #$i${filesystem:+ ($filesystem)}"
                NO_LOCKS=1 INJECT=$filesystem held_at "$call" "$i" --keep-backup "$actor/a.atr"
                status=0
                traced -f -qq -o /dev/null -e inject=flock:error=ENOLCK ${filesystem:+-e inject=$filesystem} \
                    "$converter" --keep-backup "$actor/a.atr" 2> "$scratch/actor.err" || status=$?
                released
                points=$((points + 1))
                first=$(cat "$scratch/first.status")
                if [ $status -ne 0 ]; then
                    fail "$what: the second exited $status: $(cat "$scratch/actor.err")"
                elif [ "$first" -gt 1 ]; then
                    fail "$what: the first exited $first: $(cat "$scratch/first.err")"
                elif ! cmp -s "$actor/a.atr" "$scratch/actor.conv"; then
                    fail "$what: the file is not the converted file"
                elif ! cmp -s "$actor/a.BAK" "$scratch/actor.orig"; then
                    fail "$what: the backup is not the original"
                fi
                no_leftover "$actor" "$what"
            done
        done
    done
    [ $failures -eq $before ] &&
        ok "no locks: a second conversion while the first is held at each of $points renames and flushes: its exit 0 true, the file converted, the original its backup"
else
    echo "SKIP conversions meeting without locks: strace is missing or cannot trace here"
fi

# --check reads only files: a pipe (which would wait for a writer) and a device (endless) are
# refused at once with status 2, naming the file.
before=$failures
rm -rf "$actor" && mkdir "$actor"
mkfifo "$actor/pipe.atr"
ln -s /dev/zero "$actor/zero.atr"
for name in pipe.atr zero.atr; do
    status=0
    timeout 20 "$converter" --check "$actor/$name" > /dev/null 2> "$scratch/err" || status=$?
    if [ $status -ne 2 ]; then
        fail "--check of $name: exit $status, expected 2"
    elif ! grep -q "$name" "$scratch/err"; then
        fail "--check of $name: the message names no file: $(cat "$scratch/err")"
    fi
done
[ $failures -eq $before ] && ok "--check of a pipe and of a device: refused at once, exit 2"

# A stop is answered within a flush wherever the program waits: while --check reads (slowed to
# a fifth of a second a read), and while the disk flushes a conversion of 100 MB (slowed to 4
# seconds a flush). Then an interrupted system call is retried, never reported as a failure.
if can_trace; then
    before=$failures
    blocks 20 > "$actor/c1.atr"
    cp "$actor/c1.atr" "$actor/c2.atr"
    # stopped_within SECONDS SIGNAL STATUS WHAT STRACE-ARGUMENTS...: a program started under strace,
    # then the signal once $ready holds; it must end with STATUS within SECONDS.
    stopped_within() {
        local bound=$1 signal=$2 expected=$3 what=$4 pid start elapsed status=0
        shift 4
        env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace "$@" > /dev/null 2> "$scratch/err" &
        pid=$!
        within 60 $ready || give_up "$what: never got under way"
        start=$(now_us)
        # To the program, not to strace.
        kill -"$signal" "$(pgrep -P $pid)"
        wait $pid || status=$?
        elapsed=$((($(now_us) - start) / 1000))
        if [ $status -ne "$expected" ]; then
            fail "$what: exit $status, expected $expected ($(cat "$scratch/err"))"
        elif [ $elapsed -gt $((bound * 1000)) ]; then
            fail "$what: ended $elapsed ms after the signal"
        else
            ok "$what: ended $elapsed ms after the signal, exit $status"
        fi
    }
    reading() { grep -qsE 'read\(.*= [0-9]{4,}' "$scratch/slow.trace"; }
    ready=reading
    stopped_within 3 INT 130 "SIGINT during --check of slowly read files" \
        -f -qq -o "$scratch/slow.trace" -e trace=read -e inject=read:delay_exit=200000:when=5+ \
        env --default-signal=INT "$converter" --check "$actor/c1.atr" "$actor/c2.atr"
    blocks 100 > "$actor/big.atr"
    cp "$actor/big.atr" "$actor/big.orig"
    flushing() { grep -qs 'fdatasync(' "$scratch/slow.trace"; }
    ready=flushing
    stopped_within 7 TERM 143 "SIGTERM while a flush of 4 s is under way" \
        -f -qq -o "$scratch/slow.trace" -e trace=fdatasync,fsync -e inject=fdatasync,fsync:delay_enter=4000000 \
        "$converter" "$actor/big.atr"
    cmp -s "$actor/big.atr" "$actor/big.orig" || fail "SIGTERM during a slow flush: the file changed"
    no_leftover "$actor" "SIGTERM during a slow flush"

    # At the last of each kind of call, well past the program's start.
    before=$failures
    calls="openat read write fsync newfstatat renameat2 linkat unlink"
    cp "$scratch/actor.orig" "$actor/i.atr"
    traced -f -qq -o "$scratch/eintr.trace" -e trace="${calls// /,}" "$converter" --keep-backup "$actor/i.atr"
    for call in $calls; do
        cp "$scratch/actor.orig" "$actor/i.atr"
        rm -f "$actor/i.BAK"
        status=0
        last=$(grep -c -E "^[0-9]+ +$call\(" "$scratch/eintr.trace")
        [ "$last" -gt 0 ] || { fail "EINTR from $call: the conversion makes no such call"; continue; }
        traced -f -qq -o /dev/null -e inject=$call:error=EINTR:when=$last "$converter" --keep-backup "$actor/i.atr" \
            2> "$scratch/err" || status=$?
        if [ $status -ne 0 ]; then
            fail "EINTR from $call: exit $status: $(cat "$scratch/err")"
        elif ! cmp -s "$actor/i.atr" "$scratch/actor.conv" || ! cmp -s "$actor/i.BAK" "$scratch/actor.orig"; then
            fail "EINTR from $call: not converted with its backup"
        fi
    done
    [ $failures -eq $before ] && ok "a system call interrupted (EINTR), the last of each of its kinds: tried again, converted"
    rm -rf "$actor"
else
    echo "SKIP stops while waiting, interrupted calls: strace is missing or cannot trace here"
fi

power_cut

checks_passed
