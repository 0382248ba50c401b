#!/usr/bin/env bash
# brelvo.exe as a user on Windows meets it, under Wine on a virtual screen with openbox: RUN
# through real keys with a preset and a rate typed in, the open dialog with two files typed in,
# an X drag and drop of three files from another program, a long run with a drop and another
# program's window, a failing run with its box above the progress window, Alt+F4 on the progress
# window during a run and the keys on RUN after it, Alt+F4; the windows while a run waits for a
# slow disk; the undo from the window's menus; files handed over at start; then one start at
# 144 DPI. Usage:
#   desktop_end_to_end.sh BRELVO_EXE [DRAG_SOURCE] [SHOTS_FOLDER]
# DRAG_SOURCE is the Linux build's drag source (tests/qt/DragSource.cpp); without it the drops
# are skipped.
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools xvfb-run xdotool xprop xwininfo openbox import /usr/lib/wine/wine64
on_virtual_screen "$0" "$@"

exe=$(realpath "$1")
source=${2:+$(realpath "$2")}
shots=${3:-}
SECONDS=0
work=$(mktemp -d)
pids=()
trap end_test EXIT

is_program_window() { xprop -id "$1" WM_CLASS | grep -q '"brelvo.exe"'; }
client_width() { xwininfo -id "$1" | awk '/Width:/ {print $NF}'; }
# Whether the client area is 1.4 to 1.6 times as wide as at 96 DPI: the scale is the font's text
# height against the design's, which a stand-in face rounds its own way.
half_as_wide_again() { local w; w=$(client_width "$main"); [ $((w * 10)) -ge $((width_at_96 * 14)) ] && [ $((w * 10)) -le $((width_at_96 * 16)) ]; }
converted() { grep -q celllookedge "$1" 2> /dev/null; }
block=$'mat\r\n\tdif ( 1 1 1 )\r\n\tspc ( 1 1 1 )\r\n}\r\n'
expected=$'mat\r\n\tdif ( 1 1 1 )\r\n\tspc ( 0.000 0.100 0.000 )\r\n\topt ( celllookedge draw 0.000 rate 0.007 shader 3 ( 0.000 0.500 0.250 ) ( 0.500 0.626 0.750 ) ( 0.626 10.000 1.000 ) )\r\n}\r\n'

# start_brelvo: brelvo.exe in the files' folder; $brelvo_pid is its own process (Wine's loader
# becomes the program), $main its main window.
start_brelvo() {
    (cd "$work/files" && LANG=ja_JP.UTF-8 exec "$wine" "$exe" > /dev/null 2>&1) &
    brelvo_pid=$!
    pids+=("$brelvo_pid")
    main=$(wait_for_window Brelvo)
}
# start_source FILE...: the drag source offering these files; $source_out is what it says.
start_source() {
    source_out="$work/source$((++sources)).out"
    "$source" "$@" > "$source_out" 2>&1 &
    pids+=($!)
    source_window=$(wait_for_window_of $!)
}

set_up() {
    start_window_manager
    new_wine_prefix
    mkdir -p "$work/files/temp" "$work/other"
    cd "$work/files" || exit 1
    printf '%s' "$block" > temp/_temp.atr
    for name in c.ATR d.txt e.atr; do printf '%s' "$block" > "$name"; done
    for name in a.atr b.atr; do printf '%s' "$block" > "../other/$name"; done
    printf '%s' "$expected" > "$work/expected.atr"
    sources=0
    local start=$SECONDS
    start_brelvo
    [ -n "$main" ] || give_up "the main window appeared"
    ok "the main window appeared after $((SECONDS - start)) s"
    width_at_96=$(client_width "$main")
    check "the main window's outer frame is centred on the screen" eventually centred_on_screen "$main"
    check "one taskbar entry, Brelvo" eventually taskbar_is Brelvo
}

run_with_keys() {
    # Preset "1" and thickness 7 through real keys: Tab to the selected preset, arrows to "1",
    # Tab over the track bar to the box, the text replaced; then Enter in the box runs.
    xdotool windowactivate --sync "$main" key Tab Tab Tab Left Left Left Tab Tab End BackSpace 7 Return
    check "RUN converts temp\\_temp.atr with the preset and rate typed in, byte for byte" \
        eventually cmp -s temp/_temp.atr "$work/expected.atr"
}

only_plain_enter_runs() {
    # Backups are ticked only after the keys that must not run: a run they started would have
    # converted the file already, and the plain Enter's run, finding nothing to change, would
    # make the converted file the backup. The backup holding the original shows that only the
    # plain Enter ran. From the box, Shift+Tab four times reaches BAKUP作成.
    printf '%s' "$block" > temp/_temp.atr
    printf '%s' "$block" > "$work/original.atr"
    xdotool windowactivate --sync "$main" key shift+Return ctrl+Return
    xdotool windowactivate --sync "$main" key shift+Tab shift+Tab shift+Tab shift+Tab space Return
    check "a plain Enter runs" eventually converted temp/_temp.atr
    check "Enter with Shift or Ctrl does not run" cmp -s temp/_temp.BAK "$work/original.atr"
    xdotool windowactivate --sync "$main" key space
}

open_dialog() {
    # ファイルを指定 ticked with the keyboard (Tab from BAKUP作成), then Enter runs.
    xdotool windowactivate --sync "$main" key Tab space Return
    dialog=$(wait_for_window 'ATRファイルを開く')
    form2=$(wait_for_window 'atrファイル変換中！')
    if [ -z "$dialog" ] || [ -z "$form2" ]; then
        fail "the open dialog and the progress window appeared"
        return
    fi
    check "the open dialog stands above the progress window" eventually is_above "$dialog" "$form2"
    if [ -n "$shots" ]; then import -window root "$shots/win32-open-dialog.png"; fi
    # Files of another folder than the one the program started in.
    xdotool windowactivate --sync "$dialog" type --delay 30 'Z:'"${work//\//\\}"'\other\'
    xdotool key Return
    xdotool type --delay 30 '"b.atr" "a.atr"'
    xdotool key Return
    check "the two files typed into the dialog are converted" \
        eventually sh -c 'grep -q celllookedge ../other/a.atr && grep -q celllookedge ../other/b.atr'
    check "the progress window goes after the run" eventually eval '! is_viewable "$form2"'
    # ファイルを指定 unticked again (it has the focus): RUN converts temp\_temp.atr where the
    # program started, not in the dialog's folder.
    printf '%s' "$block" > temp/_temp.atr
    xdotool windowactivate --sync "$main" key space Return
    check "after the dialog RUN still converts temp\\_temp.atr of the folder the program started in" \
        eventually converted temp/_temp.atr
}

# A run from the open dialog that fails: the box is the active window, with the keyboard, as
# soon as it shows. (The window manager hands the focus to the main window when the dialog
# closes; the box stayed inactive for seconds.) BAKUP作成 ticked, the file's backup name taken by
# a folder: the run fails on the file the dialog accepted.
failing_dialog_run() {
    mkdir -p ../other/bad.BAK
    printf '%s' "$block" > ../other/bad.atr
    # ファイルを指定 has the focus: Shift+Tab to BAKUP作成, both ticked, Enter runs.
    xdotool windowactivate --sync "$main" key shift+Tab space Tab space Return
    dialog=$(wait_for_window 'ATRファイルを開く')
    if [ -z "$dialog" ]; then
        fail "the open dialog appeared"
        return
    fi
    xdotool windowactivate --sync "$dialog" type --delay 30 'Z:'"${work//\//\\}"'\other\bad.atr'
    xdotool key Return
    box=$(wait_for_other_window Brelvo "$main")
    if [ -z "$box" ]; then
        fail "the error box appeared after a failing run from the open dialog"
        return
    fi
    form2=$(wait_for_window 'atrファイル変換中！')
    check "after a failing run from the open dialog the error box is the active window at once" \
        within 2 is_active "$box"
    check "that error box stands above the progress window" eventually is_above "$box" "$form2"
    # Return reaches the box without activating it first.
    xdotool key Return
    check "Return closes that error box" eventually is_gone "$box"
    check "the failed file is left as it was" cmp -s ../other/bad.atr <(printf '%s' "$block")
    eventually no_progress_window
    # Both unticked again: ファイルを指定 has the focus back.
    xdotool windowactivate --sync "$main" key space shift+Tab space
}

drop_three() {
    # .ATR and .atr converted, .txt left alone.
    start_source "$work/files/c.ATR" "$work/files/d.txt" "$work/files/e.atr"
    eventually stands_still "$main"  # sets X and Y
    drag_to $((X + 30)) $((Y + 100)) "$source_out"
    check "a drop of .ATR, .txt and .atr converts the two .atr" \
        eventually sh -c 'grep -q celllookedge c.ATR && grep -q celllookedge e.atr'
    check "the dropped .txt is left alone" eval '! converted d.txt'
    check "the main window is back after the drop run" eventually is_viewable "$main"
}

long_run() {
    # The bar, a drop made meanwhile, and another program's window during a long run.
    for _ in $(seq 1 4000); do printf '%s' "$block"; done > chunk
    for _ in $(seq 1 1500); do cat chunk; done > temp/_temp.atr
    rm chunk
    printf '%s' "$block" > late.atr
    start_source "$work/files/late.atr"
    throttle_start "$brelvo_pid"
    xdotool windowactivate --sync "$main" key Return
    form2=$(wait_for_window 'atrファイル変換中！')
    if [ -z "$form2" ]; then
        fail "the progress window appeared for a long run"
    else
        eventually stands_still "$main"  # sets X and Y
        drag_to $((X + 30)) $((Y + 8)) "$source_out"
        check "a drop made during a run is accepted" eventually grep -q 'drop accepted' "$source_out"
        # Another onto the progress window, which stands where the main window was.
        printf '%s' "$block" > later.atr
        start_source "$work/files/later.atr"
        xdotool windowactivate --sync "$source_window"
        client_origin "$form2"
        drag_to $((X + 40)) $((Y + 20)) "$source_out"
        check "a drop on the progress window during a run is accepted" \
            eventually grep -q 'drop accepted' "$source_out"
        check "the bar shows progress during a run of ordinary blocks" eventually shows_bar "$form2"
        # Another program activated: the progress window gives up its place above every window.
        keeps_above() { xprop -id "$form2" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
        back_on_top() { keeps_above && is_above "$form2" "$source_window"; }
        # From the program's own window, so that the activation surely changes hands.
        xdotool windowactivate --sync "$main"
        xdotool windowactivate --sync "$source_window"
        check "while another program is active the progress window is not kept above" \
            eventually eval '! keeps_above'
        # Below the program the user turned to, at once: a window leaving the topmost ones must
        # not be raised above it on its way (it was, for five seconds and more).
        check "the other program's window comes above the progress window" \
            within 4 is_above "$source_window" "$form2"
        xdotool windowactivate --sync "$main"
        check "the progress window is on top again when the program is active" eventually back_on_top
        # A click on RUN during the run is kept, and runs it again after the run. The second
        # run finds nothing to change and leaves the file as it is; what shows it is its new
        # content's temporary file, another than the first's.
        click_main_window "$main" 98 160
        if converted temp/_temp.atr; then
            fail "the run lasted until the checks were done (make the file larger)"
        fi
    fi
    local first
    within 30 temporaries_in temp > /dev/null
    first=$(temporaries_in temp)
    within 120 converted temp/_temp.atr
    check "the long run converted its file" converted temp/_temp.atr
    check "a click on RUN during the run runs it again after the run" \
        within 60 eval 'temporaries_in temp | grep -qvxF "$first"'
    throttle_stop
    check "the file dropped during the run is converted after it" eventually converted late.atr
    check "the file dropped on the progress window is converted after the run" eventually converted later.atr
    eventually no_progress_window
}

# Alt+F4 on the progress window during a run: it stays while the run lasts, and after the run
# RUN answers its keys at once, Enter, keypad Enter and Space. (The window manager takes F4 and
# Alt's release; Alt's press waits in the queue for after the run, as all input made during a
# run does, and is the last word the program hears of Alt.)
alt_f4_on_the_progress_window() {
    for _ in $(seq 1 4000); do printf '%s' "$block"; done > chunk
    for _ in $(seq 1 150); do cat chunk; done > temp/_temp.atr
    rm chunk
    throttle_start "$brelvo_pid"
    # A click on RUN, which takes the focus with it.
    click_main_window "$main" 98 160
    form2=$(wait_for_window 'atrファイル変換中！')
    if [ -z "$form2" ]; then
        throttle_stop
        fail "the progress window appeared"
        return
    fi
    xdotool windowactivate --sync "$form2" key alt+F4
    check "Alt+F4 on the progress window during a run leaves it shown" holds_for_a_while is_viewable "$form2"
    if converted temp/_temp.atr; then
        fail "the run lasted until Alt+F4 was checked (make the file larger)"
    fi
    within 120 converted temp/_temp.atr
    throttle_stop
    eventually no_progress_window
    local key
    for key in Return KP_Enter space; do
        printf '%s' "$block" > temp/_temp.atr
        xdotool windowactivate --sync "$main" key $key
        check "after Alt+F4 on the progress window during a run, $key on RUN runs" \
            eventually converted temp/_temp.atr
        eventually no_progress_window
    done
}

failing_drop() {
    # A drop of a file that is gone: the box above the progress window, then the end steps.
    start_source "$work/files/missing.atr"
    eventually stands_still "$main"  # sets X and Y
    drag_to $((X + 30)) $((Y + 100)) "$source_out"
    box=$(wait_for_other_window Brelvo "$main")
    if [ -z "$box" ]; then
        fail "the error box appeared"
        return
    fi
    form2=$(wait_for_window 'atrファイル変換中！')
    check "the error box stands above the progress window" eventually is_above "$box" "$form2"
    check "the error box leaves the status line naming the file in sight" \
        eventually leaves_status_line_in_sight "$box" "$form2"
    check "while the box is open the taskbar shows one entry, Brelvo" taskbar_is Brelvo
    check "the progress window asks for a frame without minimize and maximize" \
        asks_frame_without_minimize_maximize "$form2"
    if [ -n "$shots" ]; then import -window root "$shots/win32-error-box.png"; fi
    xdotool windowactivate --sync "$box" key Return
    check "after the box the main window comes back" eventually is_viewable "$main"
    check "after the box the progress window goes" eventually eval '! is_viewable "$form2"'
}

# Ctrl+A in a box whose text is no number selects it, and changes nothing: no second box.
select_all_in_a_bad_box() {
    xdotool windowactivate --sync "$main"
    click_main_window "$main" 151 108  # the box
    xdotool key End BackSpace BackSpace BackSpace a
    box=$(wait_for_other_window Brelvo "$main")
    if [ -z "$box" ]; then
        fail "a letter in the box shows the conversion error"
        return
    fi
    xdotool windowactivate --sync "$box" key Return
    eventually eval '[ -z "$(other_window Brelvo "$main")" ]'
    xdotool windowactivate --sync "$main" key ctrl+a
    check "Ctrl+A in a box holding a letter shows no error again" \
        holds_for_a_while eval '[ -z "$(other_window Brelvo "$main")" ]'
    xdotool windowactivate --sync "$main" key 3
}

alt_f4_ends() {
    xdotool windowactivate --sync "$main" key alt+F4
    if has_ended "$brelvo_pid"; then
        wait "$brelvo_pid"
        check "Alt+F4 ends the program with status 0" test $? -eq 0
    else
        fail "Alt+F4 ends the program"
    fi
}

# A disk slow to flush (strace holds each flush three seconds; under Wine a flush is an fsync
# the program makes itself): the windows answer while a run waits for it. A drop on the progress
# window meanwhile is converted after the run; Alt+F4 on the main window meanwhile closes it
# after the run, which ends whole.
answers_while_the_disk_is_slow() {
    if [ -z "$source" ] || ! can_trace; then
        echo "SKIP: the slow disk (no drag source, or strace cannot trace here)"
        return
    fi
    printf '%s' "$block" > temp/_temp.atr
    printf '%s' "$block" > held.atr
    start_brelvo
    [ -n "$main" ] || give_up "the main window appeared"
    slow_disk -p "$brelvo_pid" &
    pids+=($!)
    eventually grep -q 'TracerPid:[[:space:]]*[1-9]' "/proc/$brelvo_pid/status"
    start_source "$work/files/held.atr"
    eventually is_painted "$main"
    answers_while_a_flush_is_held "$main" "$source_window" "$source_out"
    check "the file dropped while a flush was held is converted after the run" within 60 converted held.atr
    eventually no_progress_window
    printf '%s' "$block" > temp/_temp.atr
    closes_after_a_held_flush "$main" "$brelvo_pid" \
        "converted temp/_temp.atr && ! temporaries_in temp > /dev/null"
}

# Undo from the window: converted with BAKUP作成 ticked, then バックアップから戻す(&R)... from the
# menu of a right click in the window's free area (R) opens the restore dialog in the folder of
# the run's file; the file chosen there and its backup swap places, byte for byte; the same from
# the menu key undoes it; a file without a backup stops the restore with the error box and stays
# as it was.
restore_from_the_menu() {
    printf '%s' "$block" > temp/_temp.atr
    printf '%s' "$block" > "$work/original.atr"
    printf '%s' "$block" > temp/nobackup.atr
    start_brelvo
    [ -n "$main" ] || give_up "the main window appeared"
    eventually is_painted "$main"
    xdotool windowactivate --sync "$main" key Tab space shift+Tab Return
    check "RUN with BAKUP作成 keeps the backup" eventually cmp -s temp/_temp.BAK "$work/original.atr"
    eventually no_progress_window
    cp temp/_temp.atr "$work/converted.atr"
    client_origin "$main"
    if restore_through "$main" brelvo.exe mousemove --sync $((X + 3)) $((Y + 3)) click 3 _temp.atr; then
        check "a right click's バックアップから戻す puts the backup back, the converted file becoming it" \
            eventually eval 'cmp -s temp/_temp.atr "$work/original.atr" && cmp -s temp/_temp.BAK "$work/converted.atr"'
    else
        fail "a right click's menu took R and opened the restore dialog"
    fi
    eventually no_progress_window
    if restore_through "$main" brelvo.exe key Menu _temp.atr; then
        check "the menu key's バックアップから戻す undoes the restore" \
            eventually eval 'cmp -s temp/_temp.atr "$work/converted.atr" && cmp -s temp/_temp.BAK "$work/original.atr"'
    else
        fail "the menu key's menu took R and opened the restore dialog"
    fi
    eventually no_progress_window
    if restore_through "$main" brelvo.exe key Menu nobackup.atr; then
        box=$(wait_for_other_window Brelvo "$main")
        check "a file without a backup: the error box" test -n "$box"
        check "and the file as it was" cmp -s temp/nobackup.atr <(printf '%s' "$block")
        [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    else
        fail "the restore dialog opened for a file without a backup"
    fi
    eventually no_progress_window
    xdotool windowactivate --sync "$main" key alt+F4
    has_ended "$brelvo_pid"
}

# "Send to", "Open with" and a drop on the program's icon hand files over as Windows paths: the
# attribute files among them wait for RUN, named in the title; RUN converts them with the
# settings chosen meanwhile (BAKUP作成 ticked here) as a drop converts them, a text file is left
# alone, no box, and the main window is there afterwards, titled Brelvo. Closed while a file
# waits, it converts nothing.
files_at_start() {
    for name in f.atr g.ATR k.atr; do printf '%s' "$block" > "$work/other/$name"; done
    printf 'notes\r\n' > "$work/other/h.txt"
    local folder
    folder=$("$wine" winepath -w "$work/other" 2> /dev/null)
    start_given() {
        (cd "$work/files" && LANG=ja_JP.UTF-8 exec "$wine" "$exe" "$@" > /dev/null 2>&1) &
        brelvo_pid=$!
        pids+=("$brelvo_pid")
    }
    start_given "$folder\\f.atr" "$folder\\g.ATR" "$folder\\h.txt"
    main=$(wait_for_window '2 個のファイル - Brelvo')
    if [ -z "$main" ]; then
        fail "the main window appeared titled with the two files that wait"
        return
    fi
    eventually is_painted "$main"
    check "nothing is converted before RUN" holds_for_a_while eval '! converted "$work/other/f.atr"'
    xdotool windowactivate --sync "$main" key Tab space Return
    check "RUN converts the files given at start as Windows paths ($folder\\f.atr)" \
        eventually eval 'converted "$work/other/f.atr" && converted "$work/other/g.ATR"'
    check "with the window's settings (a backup kept)" test -f "$work/other/f.BAK"
    eventually no_progress_window
    check "the main window is there afterwards, titled Brelvo" \
        eventually eval 'is_viewable "$main" && ! is_minimized "$main" && [ "$(window_named Brelvo)" = "$main" ]'
    check "a text file given at start is left alone" test "$(cat "$work/other/h.txt")" = $'notes\r'
    check "no error box" test -z "$(other_window Brelvo "$main")"
    xdotool windowactivate --sync "$main" key alt+F4
    check "Alt+F4 ends it" has_ended "$brelvo_pid"
    start_given "$folder\\k.atr"
    main=$(wait_for_window 'k.atr - Brelvo')
    [ -n "$main" ] && xdotool windowactivate --sync "$main" key alt+F4
    check "closed while a file waits, it ends" has_ended "$brelvo_pid"
    check "and converts nothing" cmp -s "$work/other/k.atr" <(printf '%s' "$block")
}

# --version and --help written where the output was sent, as Windows programs do; exit 0.
version_and_help() {
    local answer status
    answer=$("$wine" "$exe" --version 2> /dev/null)
    status=$?
    answer=${answer//$'\r'/}
    check "--version says the version and the licence, exit 0" \
        eval '[ $status -eq 0 ] && grep -q "^Brelvo [0-9]" <<< "$answer" && grep -q MIT <<< "$answer"'
    answer=$("$wine" "$exe" /? 2> /dev/null)
    status=$?
    answer=${answer//$'\r'/}
    check "/? says the usage, exit 0" eval '[ $status -eq 0 ] && grep -q "^Usage: brelvo" <<< "$answer"'
}

at_144_dpi() {
    # The windows half as large again, drawn with the larger font.
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f > /dev/null 2>&1
    start_brelvo
    if [ -z "$main" ]; then
        fail "the main window appeared at 144 DPI"
        return
    fi
    check "at 144 DPI the client area is half as wide again as at 96 DPI ($width_at_96 px)" eventually half_as_wide_again
    # Across only: openbox draws a title bar of its own height at any DPI, lower than Windows'
    # caption at 144 DPI, and Windows centres the frame it draws itself (the window test checks it).
    check "at 144 DPI the main window's outer frame is centred across the screen" \
        eventually centred_across_screen "$main"
    if [ -n "$shots" ]; then
        eventually is_painted "$main"
        import -window root "$shots/win32-main-144dpi.png"
    fi
    xdotool windowactivate --sync "$main" key alt+F4
    has_ended "$brelvo_pid"
}

# Logging off during a run: the session waits while the file in hand stops where nothing is
# lost, then the program ends, the file as it was and no temporary file left. Without a run the
# session ends at once.
session_ends() {
    for _ in $(seq 1 4000); do printf '%s' "$block"; done > chunk
    for _ in $(seq 1 1500); do cat chunk; done > temp/_temp.atr
    rm chunk
    cp temp/_temp.atr "$work/big.orig"
    start_brelvo
    xdotool windowactivate --sync "$main" key Return
    if ! within 60 temporaries_in temp > /dev/null; then
        fail "the run before the session's end began writing"
        return
    fi
    local status=0
    "$wine" wineboot --end-session > /dev/null 2>&1 || status=$?
    check "a session ending during a run waits for it (wineboot exit $status)" test $status -ne 0
    check "the program ends once the run has stopped" has_ended "$brelvo_pid"
    check "the file in hand is as it was" cmp -s temp/_temp.atr "$work/big.orig"
    check "no temporary file is left" eval '! temporaries_in temp > /dev/null'
    rm -f "$work/big.orig"
    printf '%s' "$block" > temp/_temp.atr
    start_brelvo
    status=0
    "$wine" wineboot --end-session > /dev/null 2>&1 || status=$?
    check "without a run the session ends at once (wineboot exit $status)" test $status -eq 0
    check "and the program with it" has_ended "$brelvo_pid"
}

set_up
run_with_keys
only_plain_enter_runs
open_dialog
failing_dialog_run
if [ -n "$source" ]; then
    drop_three
    long_run
    failing_drop
else
    echo "SKIP: the drops, no drag source given"
fi
if [ -n "$shots" ]; then
    eventually is_painted "$main"
    import -window root "$shots/win32-main.png"
fi
alt_f4_on_the_progress_window
select_all_in_a_bad_box
alt_f4_ends
answers_while_the_disk_is_slow
restore_from_the_menu
files_at_start
version_and_help
at_144_dpi
session_ends
checks_passed
