# Shared by the tests that drive a desktop program on a virtual screen with a window manager
# (sourced, not run): the virtual screen, openbox and a Wine prefix of the test's own; checks and
# their report; windows by title, the window manager's stacking and taskbar view; a hand's drag;
# the progress bar's colour; slowing a program down. Every wait is for a condition, with a bound.
# The sourcing script sets `work` (a scratch folder) and `pids` (processes to end at exit).

# end_test: what the test started goes when it ends: its processes (stopped ones too), Wine's
# server and the scratch folder. The sourcing script says `trap end_test EXIT`.
end_test() {
    local pid
    for pid in "${pids[@]}"; do kill -CONT "$pid" 2> /dev/null; kill "$pid" 2> /dev/null; done
    end_wine
    rm -rf "$work"
}
# require_tools TOOL...: skips the test where one is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || skip_test "$tool is not installed"
    done
}
# on_virtual_screen SCRIPT ARGUMENTS...: runs the script again on a virtual screen of its own,
# unless it runs on one already. CTest gives the tests that do this one lock (virtual_screen):
# two starting at once could take the same display.
on_virtual_screen() {
    [ -n "${BRELVO_VIRTUAL_SCREEN:-}" ] && return 0
    export BRELVO_VIRTUAL_SCREEN=1
    unset QT_QPA_PLATFORM
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$@"
}
# start_window_manager: openbox, waited for until it handles windows (it runs its startup
# command once it does).
start_window_manager() {
    rm -f "$work/window-manager-ready"
    openbox --startup "touch $work/window-manager-ready" > /dev/null 2>&1 &
    pids+=($!)
    eventually test -e "$work/window-manager-ready" || give_up "openbox did not start"
}
# new_wine_prefix: a Wine prefix of the test's own in $work/prefix, set up for Japanese text
# with the design's face, as the notes for Wine say. Ends with the test (see end_wine).
new_wine_prefix() {
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    wine=/usr/lib/wine/wine64
    LANG=ja_JP.UTF-8 "$wine" wineboot --init > /dev/null 2>&1
    LANG=ja_JP.UTF-8 "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f > /dev/null 2>&1
}
end_wine() {
    [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k > /dev/null 2>&1
}

# The report and the bounded waits: ok, fail, check, give_up, skip_test, checks_passed, now_us,
# within, eventually.
source "$(dirname "${BASH_SOURCE[0]}")/script_helpers.sh"
# Asking the window system costs more than a look at a file: a tenth of a second between looks.
within_pause=0.1
# For what must not happen: the command succeeds at every look during a second, and at five
# looks at least. (A busy machine can only make this pass more easily, never fail.)
holds_for_a_while() {
    local looks=0 end=$(($(now_us) + 1000000))
    while [ $looks -lt 5 ] || [ "$(now_us)" -lt $end ]; do
        "$@" || return 1
        looks=$((looks + 1))
        sleep 0.1
    done
}

window_named() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1; }
# Whether no progress window is shown: the run has ended.
no_progress_window() { [ -z "$(window_named "atrファイル変換中！")" ]; }
# Whether the window manager has taken a window: it framed it and says how.
is_managed() { xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | grep -q '='; }
# wait_for ID-COMMAND...: waits up to twenty seconds for the command to print a window that the
# window manager has taken, and prints it (nothing when none came).
wait_for() {
    local id=""
    managed_window() { id=$("$@") && [ -n "$id" ] && is_managed "$id"; }
    eventually managed_window "$@" || id=""
    echo "$id"
}
# A shown window with this title.
wait_for_window() { wait_for window_named "$1"; }
# A shown window of this process.
window_of() { xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -n 1; }
wait_for_window_of() { wait_for window_of "$1"; }
# A second shown window with this title, besides the one given (the error box carries the main
# window's title).
other_window() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | grep -v -x "$2" | head -n 1; }
wait_for_other_window() { wait_for other_window "$1" "$2"; }
is_running() { kill -0 "$1" 2> /dev/null; }
has_ended() { eventually eval "! is_running $1"; }
is_active() { [ "$(xdotool getactivewindow 2> /dev/null)" = "$1" ]; }
is_minimized() { xprop -id "$1" WM_STATE 2> /dev/null | grep -q 'window state: Iconic'; }
# Whether a window shows more than one colour: drawn, not just mapped.
is_painted() {
    import -window "$1" "$work/painted.png" 2> /dev/null &&
        [ "$(convert "$work/painted.png" -format '%[fx:standard_deviation > 0.01]' info:)" = 1 ]
}
# Where a window's client area stands on the screen: sets X and Y.
client_origin() {
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
}
# Where a window's outer frame stands: sets LEFT TOP RIGHT BOTTOM (the frame's extents added to
# the client area the window manager reports).
outer_frame() {
    local left right top bottom
    client_origin "$1"
    read -r left right top bottom <<< "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',')"
    LEFT=$((X - ${left:-0}))
    TOP=$((Y - ${top:-0}))
    RIGHT=$((X + $(xwininfo -id "$1" | awk '/Width:/ {print $NF}') + ${right:-0}))
    BOTTOM=$((Y + $(xwininfo -id "$1" | awk '/Height:/ {print $NF}') + ${bottom:-0}))
}
# Whether a window's outer frame stands centred on the 1024 x 768 screen, each half truncated;
# across it only.
centred_on_screen() {
    centred_across_screen "$1" && [ "$TOP" -eq $((384 - (BOTTOM - TOP) / 2)) ]
}
centred_across_screen() {
    outer_frame "$1"
    [ "$LEFT" -eq $((512 - (RIGHT - LEFT) / 2)) ]
}
# leaves_status_line_in_sight BOX PROGRESS: whether the box covers no part of the progress
# window's status line, the part of its client area above the bar (the top 48 of its 83 rows).
leaves_status_line_in_sight() {
    local line_left line_top line_right line_bottom
    outer_frame "$2"
    client_origin "$2"
    line_left=$X line_top=$Y
    line_right=$((X + $(xwininfo -id "$2" | awk '/Width:/ {print $NF}')))
    line_bottom=$((Y + $(xwininfo -id "$2" | awk '/Height:/ {print $NF}') * 48 / 83))
    outer_frame "$1"
    [ "$LEFT" -ge "$line_right" ] || [ "$RIGHT" -le "$line_left" ] || [ "$TOP" -ge "$line_bottom" ] ||
        [ "$BOTTOM" -le "$line_top" ]
}
# The frame a window asks for in its Motif hints: title, menu and close only, no minimize or
# maximize (bits 3 and 4 of the functions, 5 and 6 of the decorations).
asks_frame_without_minimize_maximize() {
    local functions decorations
    read -r _ functions decorations _ <<< "$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //' | tr -d ',')"
    [ -n "$decorations" ] && [ $((functions & 0x18)) -eq 0 ] && [ $((decorations & 0x60)) -eq 0 ]
}
# Whether a window stands on the screen and no longer moves: a window coming back from the
# taskbar slides into its place first.
stands_still() {
    local before
    client_origin "$1"
    before="$X,$Y"
    sleep 0.1
    client_origin "$1"
    [ "$before" = "$X,$Y" ] && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ "$X" -lt 1024 ] && [ "$Y" -lt 768 ]
}
# click_main_window ID X Y: a click at a point of the main window's design (198 x 184 at its
# design's scale), wherever the window stands and however large its font made it.
click_main_window() {
    local width height
    eventually stands_still "$1"
    client_origin "$1"
    width=$(xwininfo -id "$1" | awk '/Width:/ {print $NF}')
    height=$(xwininfo -id "$1" | awk '/Height:/ {print $NF}')
    xdotool mousemove --sync $((X + $2 * width / 198)) $((Y + $3 * height / 184)) click 1
}
# menu_open CLASS: whether a menu of the program is open (a context menu or a window menu): a
# shown window of the program's window class that the window manager does not frame.
menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --class "$1" 2> /dev/null); do
        xwininfo -id "$id" 2> /dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
# restore_through WINDOW CLASS KEYS... FILE: opens the menu of the program's main window by the
# keys given to xdotool, takes R, and chooses the file in the restore dialog; fails when the menu
# or the dialog did not come.
restore_through() {
    local window=$1 class=$2 file=${*: -1} dialog
    xdotool windowactivate --sync "$window" "${@:3:$#-3}"
    within 10 menu_open "$class" || return 1
    xdotool key r
    dialog=$(wait_for_window 'バックアップから戻す')
    [ -n "$dialog" ] || return 1
    xdotool windowactivate --sync "$dialog" type --delay 30 "$file"
    xdotool key Return
}
is_viewable() { xwininfo -id "$1" 2> /dev/null | grep -q 'Map State: IsViewable'; }
is_gone() { ! is_viewable "$1"; }
hex() { printf '0x%x' "$1"; }
# Position of a window in the window manager's stacking order, bottom first.
stack_index() {
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep -n -x "$(hex "$1")" | cut -d: -f1
}
is_above() {  # is_above UPPER LOWER
    local upper lower
    upper=$(stack_index "$1")
    lower=$(stack_index "$2")
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}
# What a taskbar shows for the program: its managed windows that do not ask to be skipped. The
# sourcing script says which windows are the program's with `is_program_window ID`.
taskbar_entries() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //' | tr -d ','); do
        is_program_window "$id" || continue
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
        xprop -id "$id" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'
    done
}
taskbar_is() { [ "$(taskbar_entries | tr '\n' '|')" = "$1|" ]; }
# Whether a window shows a bar's filled part: strongly coloured pixels on grey.
shows_bar() {
    import -window "$1" "$work/shot.png" 2> /dev/null &&
        [ "$(convert "$work/shot.png" -colorspace HSL -channel G -separate +channel -threshold 50% \
            -format '%[fx:mean > 0.005]' info:)" = 1 ]
}
# drag_to X Y OUTPUT: drags what the drag source (in the screen's top left corner) offers to a
# point on the screen, in the small steps a hand makes, and lets go once the source (writing to
# OUTPUT) says the target there takes it.
drag_to() {
    local i before wiggle=0
    before=$(grep -c 'target accepts' "$3" 2> /dev/null)
    xdotool mousemove --sync 80 60 mousedown 1
    for i in $(seq 1 20); do
        xdotool mousemove --sync $((80 + ($1 - 80) * i / 20)) $((60 + ($2 - 60) * i / 20))
    done
    # Small moves on the spot until the target has answered the source.
    answered() {
        [ "$(grep -c 'target accepts' "$3" 2> /dev/null)" -gt "${before:-0}" ] && return 0
        wiggle=$((1 - wiggle))
        xdotool mousemove --sync $(($1 + wiggle)) "$2"
        return 1
    }
    within 10 answered "$@"
    xdotool mouseup 1
}
# Slows a process down to about a thirteenth of its speed, so that a run lasts long enough to
# act during it; between its pauses it answers the window system as usual.
# temporaries_in FOLDER: the temporary files conversions in the folder are writing now, one
# name a line; fails when there are none.
temporaries_in() { ls -A "$1" | grep '~brelvo\..*\.tmp$'; }
throttle_start() {
    throttled_pid=$1
    (while kill -STOP "$throttled_pid" 2> /dev/null; do
        sleep 0.12
        kill -CONT "$throttled_pid" 2> /dev/null
        sleep 0.01
    done) &
    throttle_pid=$!
    pids+=("$throttle_pid")
}
throttle_stop() {
    kill "$throttle_pid" 2> /dev/null
    wait "$throttle_pid" 2> /dev/null
    kill -CONT "$throttled_pid" 2> /dev/null
}

# A disk slow to flush, as a USB stick or a network share can be: slow_disk STRACE-ARGUMENTS...
# runs strace (with a command, or -p and a process id) so that each flush of the program, on any
# of its threads, waits three seconds before it is made; the flushes are listed in $work/flushes.
slow_disk() {
    traced -f -qq -o "$work/flushes" -e trace=fsync,fdatasync,syncfs -e signal=none \
        -e inject=fsync,fdatasync,syncfs:delay_enter=3000000 "$@"
}
# Whether a flush is held now: strace writes a call's line whole only once the call returns.
flush_held() { [ -n "$(tail -c 1 "$work/flushes" 2> /dev/null)" ]; }
flushes_returned() { wc -l < "$work/flushes"; }
# held_since RETURNED: whether the flush held now is the one held when RETURNED had returned.
held_since() { flush_held && [ "$(flushes_returned)" -eq "$1" ]; }
next_flush_held() { flush_held && [ "$(flushes_returned)" -gt "$1" ]; }
# answers_while_a_flush_is_held MAIN SOURCE_WINDOW SOURCE_OUTPUT: RUN on the main window of a
# program under slow_disk; while one flush of the run is held, a drop from the drag source onto
# the progress window is taken, and while another is, the progress window minimized and brought
# back is drawn again, each before that flush returns. Sets form2.
answers_while_a_flush_is_held() {
    local returned drop_said=$3
    xdotool windowactivate --sync "$1" key Return
    form2=$(wait_for_window 'atrファイル変換中！')
    if [ -z "$form2" ] || ! within 30 flush_held; then
        fail "the run came to a flush"
        return
    fi
    returned=$(flushes_returned)
    xdotool windowactivate --sync "$2"
    client_origin "$form2"
    drag_to $((X + 40)) $((Y + 20)) "$drop_said"
    check "a drop on the progress window is taken while a flush is held" \
        eval 'eventually grep -q "drop accepted" "$drop_said" && held_since $returned'
    # From the start of the next flush, so that it is held all the while.
    within 30 next_flush_held "$returned"
    returned=$(flushes_returned)
    xdotool windowactivate --sync "$form2"
    import -window "$form2" "$work/drawn.png"
    xdotool windowminimize "$form2"
    eventually is_minimized "$form2"
    xdotool windowactivate --sync "$form2"
    # Unanswered, the window would show what stood there before it came back.
    drawn_again() {
        import -window "$form2" "$work/again.png" 2> /dev/null &&
            [ "$(compare -metric AE -fuzz 5% "$work/drawn.png" "$work/again.png" null: 2>&1)" -lt 50 ]
    }
    check "the progress window brought back while a flush is held is drawn again at once" \
        eval 'eventually drawn_again && held_since $returned'
}
# closes_after_a_held_flush MAIN PID CONVERTED: Alt+F4 on the main window while a flush of a
# run is held: the window stays while the run lasts, then the program ends with status 0,
# the run's file whole (CONVERTED, a command, says it is converted).
closes_after_a_held_flush() {
    local status=0
    xdotool windowactivate --sync "$1" key Return
    if ! within 30 flush_held; then
        fail "the run came to a flush"
        return
    fi
    xdotool windowactivate --sync "$1" key alt+F4
    check "Alt+F4 on the main window while a flush is held leaves it while the run lasts" \
        holds_for_a_while is_viewable "$1"
    if within 60 eval "! is_running $2"; then
        wait "$2" || status=$?
        check "then the program ends with status 0 ($status), its file converted" \
            eval "[ $status -eq 0 ] && $3"
    else
        fail "Alt+F4 made while a flush was held ended the program after the run"
    fi
}
