#!/usr/bin/env bash
# The desktop program as a user meets it, on a virtual screen with a window manager: it starts
# in a folder holding temp/_temp.atr, Enter converts the file, Alt+F4 ends it with status 0;
# started with files ("Open with", the menu entry), the attribute files among them wait for RUN,
# named in the title; SIGTERM ends it leaving every file whole; --version and --help answer
# without any display, and a wrong option is a usage error there too.
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools xvfb-run xdotool xprop openbox import convert
export LANG=C.UTF-8
on_virtual_screen "$0" "$@"

brelvo=$(realpath "${1:?path to brelvo}")
SECONDS=0
work=$(mktemp -d)
pids=()
trap end_test EXIT
cd "$work" || exit 1
mkdir temp
printf 'mat\r\n\tspc ( 1 1 1 )\r\n}\r\n' > temp/_temp.atr

# start_brelvo ARGUMENTS...: the program in the background, $brelvo_pid its id.
start_brelvo() {
    "$brelvo" "$@" &
    brelvo_pid=$!
    pids+=("$brelvo_pid")
}

# The box is the window titled Brelvo that belongs to another (the main window belongs to none).
error_box() {
    local shown
    for shown in $(xdotool search --onlyvisible --name '^Brelvo$' 2> /dev/null); do
        xprop -id "$shown" WM_TRANSIENT_FOR 2> /dev/null | grep -q 'window id' && return 0
    done
    return 1
}

start_window_manager
start_brelvo
window=$(wait_for_window Brelvo)
[ -n "$window" ] || give_up "the main window appeared"
# Enter once the window has drawn itself, as a user sees it before pressing a key.
eventually is_painted "$window"
xdotool windowactivate --sync "$window" key Return
check "Enter converted temp/_temp.atr" eventually grep -q celllookedge temp/_temp.atr
eventually no_progress_window
xdotool windowactivate --sync "$window" key alt+F4
if has_ended "$brelvo_pid"; then
    wait "$brelvo_pid"
    check "Alt+F4 ended the program with status 0" test $? -eq 0
else
    fail "Alt+F4 ended the program"
fi

# Undo from the window: converted with BAKUP作成 ticked, then バックアップから戻す(&R)... from
# the menu of a right click (R) opens the restore dialog in the folder of the run's file; the file
# chosen there and its backup swap places, byte for byte; the same by the keyboard's menu key
# undoes it; a file without a backup stops the restore with the error box and stays as it was.
printf 'mat\r\n\tspc ( 1 1 1 )\r\n}\r\n' > temp/_temp.atr
cp temp/_temp.atr original.atr
printf 'mat\r\n}\r\n' > temp/nobackup.atr
cp temp/nobackup.atr nobackup.orig
start_brelvo
window=$(wait_for_window Brelvo)
[ -n "$window" ] || give_up "the main window appeared"
eventually is_painted "$window"
xdotool windowactivate --sync "$window" key Tab space shift+Tab Return
check "RUN with BAKUP作成 keeps the backup" eventually cmp -s temp/_temp.BAK original.atr
eventually no_progress_window
cp temp/_temp.atr converted.atr
client_origin "$window"
if restore_through "$window" brelvo mousemove --sync $((X + 5)) $((Y + 5)) click 3 _temp.atr; then
    check "a right click's バックアップから戻す puts the backup back, the converted file becoming it" \
        eventually eval 'cmp -s temp/_temp.atr original.atr && cmp -s temp/_temp.BAK converted.atr'
else
    fail "a right click's menu took R and opened the restore dialog"
fi
eventually no_progress_window
if restore_through "$window" brelvo key Menu _temp.atr; then
    check "the menu key's バックアップから戻す undoes the restore" \
        eventually eval 'cmp -s temp/_temp.atr converted.atr && cmp -s temp/_temp.BAK original.atr'
else
    fail "the menu key's menu took R and opened the restore dialog"
fi
eventually no_progress_window
if restore_through "$window" brelvo key Menu nobackup.atr; then
    check "a file without a backup: the error box" within 30 error_box
    check "and the file as it was" cmp -s temp/nobackup.atr nobackup.orig
else
    fail "the restore dialog opened for a file without a backup"
fi
kill -TERM "$brelvo_pid"
has_ended "$brelvo_pid"

# Files handed over at start ("Open with", the menu entry): the attribute files wait for RUN,
# named in the title; Enter converts them with the settings chosen meanwhile (BAKUP作成 ticked
# here), a text file is left alone, no error box, and the main window is there afterwards, RUN
# as always. Closing the window while a file waits converts nothing.
printf 'mat\r\n}\r\n' > x.atr
printf 'mat\r\n}\r\n' > y.ATR
printf 'notes\n}\n' > notes.txt
start_brelvo x.atr "$work/y.ATR" notes.txt
window=$(wait_for_window '2 個のファイル - Brelvo')
[ -n "$window" ] || give_up "the main window appeared titled with the two files that wait"
eventually is_painted "$window"
check "nothing is converted before RUN" holds_for_a_while eval '! grep -q celllookedge x.atr'
xdotool windowactivate --sync "$window" key Tab space Return
check "RUN converts the files given at start" eventually eval "grep -q celllookedge x.atr && grep -q celllookedge y.ATR"
check "with the window's settings (a backup kept)" test -f x.BAK
eventually no_progress_window
check "the main window is there afterwards, titled Brelvo" eventually eval 'is_viewable $window && ! is_minimized $window &&
    [ "$(window_named Brelvo)" = "$window" ]'
check "a text file given at start is left alone" test "$(cat notes.txt)" = "$(printf 'notes\n}')"
check "no error box" test -z "$(other_window Brelvo "$window")"
printf 'mat\r\n\tspc ( 1 1 1 )\r\n}\r\n' > temp/_temp.atr
xdotool windowactivate --sync "$window" key Return
check "RUN then converts temp/_temp.atr again" eventually grep -q celllookedge temp/_temp.atr
eventually no_progress_window
xdotool windowactivate --sync "$window" key alt+F4
check "Alt+F4 ended it" has_ended "$brelvo_pid"
printf 'mat\r\n}\r\n' > z.atr
cp z.atr z.orig
start_brelvo z.atr
window=$(wait_for_window 'z.atr - Brelvo')
[ -n "$window" ] || give_up "the main window appeared titled with the file that waits"
xdotool windowactivate --sync "$window" key alt+F4
check "closed while a file waits, it ends" has_ended "$brelvo_pid"
check "and converts nothing" cmp -s z.atr z.orig

# Asked to end by the system (SIGTERM, as at logout) during a run: the file in hand as it was,
# its new content gone, no box left waiting, and the status of a program the signal ended; idle,
# it ends the same way at once.
# ended_by_sigterm WHEN: the program sent SIGTERM ends, with the signal's status.
ended_by_sigterm() {
    local status=0
    if has_ended "$brelvo_pid"; then
        wait "$brelvo_pid" || status=$?
        check "SIGTERM $1 ends the program with status 143 ($status)" test $status -eq 143
    else
        fail "SIGTERM $1 ended the program"
    fi
}
awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "mat%d\r\n\tspc ( 1 1 1 )\r\n}\r\n", i }' > big.atr
cp big.atr big.orig
start_brelvo big.atr
window=$(wait_for_window 'big.atr - Brelvo')
throttle_start "$brelvo_pid"
xdotool windowactivate --sync "$window" key Return
if within 60 temporaries_in . > /dev/null; then
    kill -TERM "$brelvo_pid"
    throttle_stop
    ended_by_sigterm "during a run"
    check "SIGTERM during a run leaves the file as it was" cmp -s big.atr big.orig
    check "SIGTERM during a run leaves no temporary file" eval '! temporaries_in . > /dev/null'
else
    throttle_stop
    fail "the run of the file given at start began writing"
fi
rm -f big.atr big.orig
# progress_window_at_box: the failed run's progress window, beside its box: sets X and Y to its
# client area's place on the screen.
progress_window_at_box() {
    within 30 error_box || give_up "the error box appeared"
    client_origin "$(wait_for_window 'atrファイル変換中！')"
}
# A file given at start that is gone when RUN comes; the progress window stands where it stands
# after any first RUN, centred over the main window (it stood lower when the run came at start).
start_brelvo missing.atr
window=$(wait_for_window 'missing.atr - Brelvo')
eventually is_painted "$window"
xdotool windowactivate --sync "$window" key Return
progress_window_at_box
given_at="$X,$Y"
kill -TERM "$brelvo_pid"
ended_by_sigterm "while the error box is open"
mkdir -p empty
cd empty && start_brelvo && cd ..
window=$(wait_for_window Brelvo)
eventually is_painted "$window"
xdotool windowactivate --sync "$window" key Return
progress_window_at_box
check "the progress window of a run of files given at start stands where RUN's stands ($given_at, $X,$Y)" \
    test "$given_at" = "$X,$Y"
kill -TERM "$brelvo_pid"
has_ended "$brelvo_pid"
start_brelvo
[ -n "$(wait_for_window Brelvo)" ] || give_up "the main window appeared"
kill -TERM "$brelvo_pid"
ended_by_sigterm "without a run"

# Without any display, as from a terminal of a machine without one.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$brelvo" "$@" 2>&1; }
answer=$(without_display --version)
status=$?
check "--version answers without a display, exit 0, with the version and licence" \
    eval '[ $status -eq 0 ] && grep -q "^Brelvo [0-9]" <<< "$answer" && grep -q MIT <<< "$answer"'
answer=$(without_display --help)
status=$?
check "--help answers without a display, exit 0, with the usage" \
    eval '[ $status -eq 0 ] && grep -q "^Usage: brelvo \[FILE...\]" <<< "$answer"'
answer=$(without_display x.atr)
status=$?
check "a start without a display says so rather than abort (exit $status)" \
    eval '[ $status -eq 1 ] && grep -q "no display" <<< "$answer"'
answer=$(without_display --bogus x.atr)
status=$?
check "a wrong option without a display is a usage error, exit 2 ($status), as with one" \
    eval '[ $status -eq 2 ] && [ "$answer" = "$(printf "brelvo: unknown option '"'"'--bogus'"'"'\nTry '"'"'brelvo --help'"'"'.")" ]'
answer=$(without_display -style fusion x.atr)
status=$?
check "the toolkit's own options are no usage error without a display (exit $status)" \
    eval '[ $status -eq 1 ] && grep -q "no display" <<< "$answer"'
checks_passed
