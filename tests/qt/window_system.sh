#!/usr/bin/env bash
# The desktop program's windows as a window manager shows them: on a virtual screen with openbox,
# driven by real keys and an X drag and drop from another application. Checks where the main
# window is placed, the taskbar entries, that only a plain Enter runs, the progress window's
# frame, its bar and its stacking during a run, a drop during a run, the open dialog and the
# error box above the progress window, the windows while a run waits for a slow disk. Usage:
# window_system.sh BRELVO DRAG_SOURCE [SHOTS_FOLDER]
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools xvfb-run xdotool xprop xwininfo openbox import convert
export LANG=C.UTF-8
on_virtual_screen "$0" "$@"

brelvo=$(realpath "$1")
source=$(realpath "$2")
shots=${3:-}
SECONDS=0
work=$(mktemp -d)
pids=()
trap end_test EXIT
cd "$work" || exit 1

is_program_window() { xprop -id "$1" _NET_WM_PID | grep -q "= $brelvo_pid\$"; }
is_converted() { grep -q celllookedge "$1"; }
block=$'mat\r\n\tdif ( 1 1 1 )\r\n\tspc ( 1 1 1 )\r\n\tamb ( 0 0 0 )\r\n\topt ( smooth 1 )\r\n}\r\n'

set_up() {
    mkdir temp
    printf '%s' "$block" > temp/_temp.atr
    printf '%s' "$block" > dropped.atr
    printf '%s' "$block" > dropped2.atr
    printf '%s' "$block" > original.atr
    # About 300 MB of ordinary blocks: a run of several seconds when slowed down.
    for _ in $(seq 1 4000); do printf '%s' "$block"; done > chunk
    for _ in $(seq 1 1200); do cat chunk; done > big.atr
    rm chunk
    start_window_manager
    "$source" "$work/dropped.atr" > "$work/source.out" 2>&1 &
    source_pid=$!
    pids+=("$source_pid")
    "$brelvo" &
    brelvo_pid=$!
    pids+=("$brelvo_pid")
    main=$(wait_for_window Brelvo)
    [ -n "$main" ] || give_up "the main window appeared"
    source_window=$(wait_for_window_of "$source_pid")
}

placement_and_taskbar() {
    check "the main window's outer frame is centred on the screen" eventually centred_on_screen "$main"
    check "one taskbar entry, Brelvo, while the main window is shown" eventually taskbar_is Brelvo
}

only_plain_enter_runs() {
    # Backups are ticked only after the keys that must not run: a run they started would have
    # converted the file already, and the plain Enter's run, finding nothing to change, would
    # make the converted file the backup. The backup holding the original shows that only the
    # plain Enter ran. RUN has the focus after start; Tab, Space tick BAKUP作成, Shift+Tab goes
    # back to RUN.
    for keys in shift+Return ctrl+Return alt+Return shift+KP_Enter; do
        xdotool windowactivate --sync "$main" key "$keys"
    done
    xdotool windowactivate --sync "$main" key Tab space shift+Tab Return
    check "a plain Enter runs" eventually is_converted temp/_temp.atr
    check "Shift, Ctrl or Alt with Enter on the focused RUN does not run" cmp -s temp/_temp.BAK original.atr
    xdotool windowactivate --sync "$main" key Tab space shift+Tab
}

long_run() {
    cp big.atr temp/_temp.atr
    throttle_start "$brelvo_pid"
    xdotool windowactivate --sync "$main" key Return
    form2=$(wait_for_window 'atrファイル変換中！')
    if [ -z "$form2" ]; then
        fail "the progress window appeared"
    else
        # A drop onto the main window's top edge, the part the progress window leaves free.
        eventually stands_still "$main"  # sets X and Y
        drag_to $((X + 20)) $((Y + 6)) source.out
        check "a drop made during a run is accepted" eventually grep -q 'drop accepted' source.out
        # Another onto the progress window, which stands where the main window was.
        "$source" "$work/dropped2.atr" > "$work/source3.out" 2>&1 &
        local third_pid=$!
        pids+=("$third_pid")
        xdotool windowactivate --sync "$(wait_for_window_of "$third_pid")"
        client_origin "$form2"
        drag_to $((X + 40)) $((Y + 20)) source3.out
        check "a drop on the progress window during a run is accepted" \
            eventually grep -q 'drop accepted' source3.out
        xdotool windowactivate --sync "$main"
        # The frame asked for: title, system menu and close box, not resizable. Whether the
        # window manager still offers to minimize it is its own decision (openbox does).
        check "the progress window asks for a frame without minimize and maximize" \
            asks_frame_without_minimize_maximize "$form2"
        check "the progress window cannot be maximized" \
            eval '! xprop -id "$form2" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE'
        check "the progress window has no taskbar entry" taskbar_is Brelvo
        check "the progress window stands above the main window" eventually is_above "$form2" "$main"
        check "the bar shows filled segments during a run of ordinary blocks" eventually shows_bar "$form2"
        if [ -n "$shots" ]; then import -window root "$shots/progress-run.png"; fi
        # Another application activated: it may cover the progress window; ours again: on top.
        xdotool windowactivate --sync "$source_window"
        check "another application's active window may cover the progress window" \
            eventually is_above "$source_window" "$form2"
        xdotool windowactivate --sync "$main"
        check "the progress window is on top again when the program is active" \
            eventually is_above "$form2" "$source_window"
        if is_converted temp/_temp.atr; then
            fail "the run lasted until the checks were done (make big.atr larger)"
        fi
        # Minimized by the user during the run, it takes nothing else with it.
        xdotool windowminimize "$form2"
        check "minimizing the progress window leaves the main window shown" \
            eval 'eventually is_minimized "$form2" && is_viewable "$main"'
    fi
    within 90 is_converted temp/_temp.atr
    throttle_stop
    check "the run converted its file" eventually is_converted temp/_temp.atr
    check "the file dropped during the run is converted after it" eventually is_converted dropped.atr
    check "the file dropped on the progress window is converted after the run" eventually is_converted dropped2.atr
    check "the progress window is hidden after the run" eventually is_gone "$form2"
    check "the main window is active after the run" eventually is_active "$main"
}

# A click on RUN during a run is kept and runs it again once the run is over, as every input
# made during a run is handled after it. The second run finds nothing to change and leaves the
# file as it is; what shows it is its new content's temporary file, another than the first's.
click_during_run() {
    cp big.atr temp/_temp.atr
    throttle_start "$brelvo_pid"
    xdotool windowactivate --sync "$main" key Return
    form2=$(wait_for_window 'atrファイル変換中！')
    click_main_window "$main" 98 160  # RUN
    local first
    within 30 temporaries_in temp > /dev/null
    first=$(temporaries_in temp)
    within 90 is_converted temp/_temp.atr
    check "a click on RUN during a run runs it again after the run" \
        within 60 eval 'temporaries_in temp | grep -qvxF "$first"'
    throttle_stop
    eventually is_gone "$form2"
}

# The keyboard works after every run, also when Enter's press and release come at once.
keyboard_after_runs() {
    local i deaf=0
    xdotool windowactivate --sync "$main"
    for i in $(seq 1 30); do
        printf '%s' "$block" > temp/_temp.atr
        xdotool key Return
        within 10 is_converted temp/_temp.atr || { deaf=$i; break; }
        eventually no_progress_window
    done
    check "the keyboard works after each of 30 runs started by Enter" test "$deaf" -eq 0
}

open_dialog() {
    # ファイルを指定 ticked with the keyboard, then RUN.
    xdotool windowactivate --sync "$main" key Tab Tab space Return
    dialog=$(wait_for_window 'ATRファイルを開く')
    if [ -z "$dialog" ]; then
        fail "the open dialog appeared"
        return
    fi
    check "the progress window minimized in the last run is shown normal again" eventually is_viewable "$form2"
    check "the open dialog stands above the progress window" eventually is_above "$dialog" "$form2"
    # A click into the dialog's middle, where the progress window would be if it were on top.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    check "after a click into it the open dialog is still above" holds_for_a_while is_above "$dialog" "$form2"
    check "the open dialog has no taskbar entry of its own" taskbar_is Brelvo
    if [ -n "$shots" ]; then
        # Moved aside so that the picture shows both windows.
        xdotool windowmove --sync "$dialog" 360 390
        import -window root "$shots/open-dialog.png"
    fi
    xdotool windowactivate --sync "$dialog" key Escape
    check "Escape cancels the dialog and the progress window goes" eventually is_gone "$form2"
}

failing_drop() {
    # A drop of a file that is gone: the box above the progress window, one taskbar entry, then
    # the end steps.
    "$source" "$work/missing.atr" > "$work/source2.out" 2>&1 &
    local second_pid=$!
    pids+=("$second_pid")
    xdotool windowactivate --sync "$(wait_for_window_of "$second_pid")"
    eventually stands_still "$main"  # sets X and Y
    drag_to $((X + 20)) $((Y + 100)) source2.out
    box=$(wait_for_other_window Brelvo "$main")
    if [ -z "$box" ]; then
        fail "the error box appeared"
        return
    fi
    check "the error box stands above the progress window" eventually is_above "$box" "$form2"
    check "the error box leaves the status line naming the file in sight" \
        eventually leaves_status_line_in_sight "$box" "$form2"
    check "while the box is open the taskbar shows one entry, Brelvo" taskbar_is Brelvo
    check "the main window is out of sight during a drop run" eval '! is_viewable "$main"'
    if [ -n "$shots" ]; then import -window root "$shots/error-box.png"; fi
    xdotool windowactivate --sync "$box" key Return
    check "after the box the progress window goes" eventually is_gone "$form2"
    check "after the box the main window comes back" eventually is_viewable "$main"
}

alt_f4_ends() {
    xdotool windowactivate --sync "$main" key alt+F4
    if ! has_ended "$brelvo_pid"; then
        fail "Alt+F4 ended the program"
    else
        wait "$brelvo_pid"
        check "Alt+F4 ended the program with status 0" test $? -eq 0
    fi
}

# A disk slow to flush (strace holds each flush three seconds): the windows answer while a run
# waits for it. A drop on the progress window meanwhile is converted after the run; Alt+F4 on the
# main window meanwhile closes it after the run, which ends whole.
answers_while_the_disk_is_slow() {
    if ! can_trace; then
        echo "SKIP: the slow disk (strace cannot trace here)"
        return
    fi
    printf '%s' "$block" > temp/_temp.atr
    printf '%s' "$block" > held.atr
    slow_disk "$brelvo" &
    brelvo_pid=$!
    pids+=("$brelvo_pid")
    main=$(wait_for_window Brelvo)
    [ -n "$main" ] || give_up "the main window appeared under strace"
    "$source" "$work/held.atr" > "$work/held.out" 2>&1 &
    pids+=($!)
    source_window=$(wait_for_window_of $!)
    eventually is_painted "$main"
    answers_while_a_flush_is_held "$main" "$source_window" "$work/held.out"
    check "the file dropped while a flush was held is converted after the run" within 60 is_converted held.atr
    eventually no_progress_window
    printf '%s' "$block" > temp/_temp.atr
    closes_after_a_held_flush "$main" "$brelvo_pid" \
        "is_converted temp/_temp.atr && ! temporaries_in temp > /dev/null"
}

set_up
placement_and_taskbar
only_plain_enter_runs
long_run
click_during_run
keyboard_after_runs
open_dialog
failing_drop
alt_f4_ends
answers_while_the_disk_is_slow
checks_passed
