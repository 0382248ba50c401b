#!/usr/bin/env bash
# The desktop program's windows as a window manager shows them: on a virtual screen with openbox,
# driven by real keys and an X drag and drop from another application. Checks where the main
# window is placed, the taskbar entries, that only a plain Enter runs, the progress window's
# frame, its bar and its stacking during a run, a drop during a run, the open dialog and the
# error box above the progress window. Usage: window_system.sh BRELVO DRAG_SOURCE [SHOTS_FOLDER]
set -u
if [ "${1:-}" = "--session" ]; then
    shift
else
    for tool in xvfb-run xdotool xprop xwininfo openbox import convert; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    unset QT_QPA_PLATFORM
    export LANG=C.UTF-8
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --session "$@"
fi

brelvo=$(realpath "$1")
source=$(realpath "$2")
shots=${3:-}
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
SECONDS=0
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -CONT "$pid" 2> /dev/null; kill "$pid" 2> /dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

source "$helpers"
is_program_window() { xprop -id "$1" _NET_WM_PID | grep -q "= $brelvo_pid\$"; }
is_converted() { grep -q celllookedge "$1"; }

block=$'mat\r\n\tdif ( 1 1 1 )\r\n\tspc ( 1 1 1 )\r\n\tamb ( 0 0 0 )\r\n\topt ( smooth 1 )\r\n}\r\n'
mkdir temp
printf '%s' "$block" > temp/_temp.atr
printf '%s' "$block" > dropped.atr
# About 300 MB of ordinary blocks: a run of several seconds when slowed down.
for _ in $(seq 1 4000); do printf '%s' "$block"; done > chunk
for _ in $(seq 1 1200); do cat chunk; done > big.atr
rm chunk

openbox > /dev/null 2>&1 &
pids+=($!)
eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"'
sleep 1  # openbox announces itself a moment before it manages windows
"$source" "$work/dropped.atr" > "$work/source.out" 2>&1 &
pids+=($!)
"$brelvo" &
brelvo_pid=$!
pids+=("$brelvo_pid")
main=$(wait_for_window Brelvo)
[ -n "$main" ] || { echo "FAIL the main window did not appear"; exit 1; }
wait_for_window "drag source" > /dev/null
sleep 1

# Placement: the outer frame centred on the 1024 x 768 screen, each half truncated.
placed_by_frame() {
    local extents x y w h left right top bottom
    extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',')
    read -r left right top bottom <<< "$extents"
    x=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $NF}')
    y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $NF}')
    w=$(xwininfo -id "$main" | awk '/Width:/ {print $NF}')
    h=$(xwininfo -id "$main" | awk '/Height:/ {print $NF}')
    [ -n "$left" ] && [ $((x - left)) -eq $((512 - (w + left + right) / 2)) ] &&
        [ $((y - top)) -eq $((384 - (h + top + bottom) / 2)) ]
}
check "the main window's outer frame is centred on the screen" eventually placed_by_frame
check "one taskbar entry, Brelvo, while the main window is shown" taskbar_is Brelvo

# Only a plain Enter runs, also when RUN has the focus (it has it after start).
for keys in shift+Return ctrl+Return alt+Return shift+KP_Enter; do
    xdotool windowactivate --sync "$main" key "$keys"
done
sleep 1
check "Shift, Ctrl or Alt with Enter on the focused RUN does not run" eval '! is_converted temp/_temp.atr'
xdotool windowactivate --sync "$main" key Return
check "a plain Enter runs" eventually is_converted temp/_temp.atr

# A long run through RUN: the progress window's frame, bar, stacking, and a drop made meanwhile.
cp big.atr temp/_temp.atr
throttle_start "$brelvo_pid"
xdotool windowactivate --sync "$main" key Return
form2=$(wait_for_window 'atrファイル変換中！')
if [ -z "$form2" ]; then
    fail "the progress window appeared"
else
    # A drop onto the main window's top edge, the part the progress window leaves free.
    client_origin "$main"
    drag_to $((X + 20)) $((Y + 6))
    check "a drop made during a run is accepted" eventually grep -q 'drop accepted' source.out
    # The frame asked for: title, system menu and close box, not resizable. Whether the window
    # manager still offers to minimize it is its own decision (openbox does).
    check "the progress window asks for a frame without minimize and maximize" \
        asks_frame_without_minimize_maximize "$form2"
    check "the progress window cannot be maximized" \
        eval '! xprop -id "$form2" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE'
    check "the progress window has no taskbar entry" taskbar_is Brelvo
    check "the progress window stands above the main window" is_above "$form2" "$main"
    best=0
    for _ in $(seq 1 10); do
        share=$(colour_share "$form2")
        best=$(awk -v a="$share" -v b="$best" 'BEGIN { print (a > b) ? a : b }')
        sleep 0.2
    done
    check "the bar shows filled segments during a run of ordinary blocks" \
        awk -v s="$best" 'BEGIN { exit !(s > 0.005) }'
    if [ -n "$shots" ]; then import -window root "$shots/progress-run.png"; fi
    # Another application activated: it may cover the progress window; ours again: on top again.
    source_window=$(window_named "drag source")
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
    sleep 0.5
    check "minimizing the progress window leaves the main window shown" is_viewable "$main"
fi
for _ in $(seq 1 300); do
    is_converted temp/_temp.atr && break
    sleep 0.1
done
throttle_stop
check "the run converted its file" is_converted temp/_temp.atr
check "the file dropped during the run is converted after it" eventually is_converted dropped.atr
check "the progress window is hidden after the run" eventually is_gone "$form2"
check "the main window is active after the run" eventually sh -c "[ \"\$(xdotool getactivewindow)\" = $main ]"

# The open dialog: ファイルを指定 ticked with the keyboard, then RUN.
xdotool windowactivate --sync "$main" key Tab Tab space
sleep 0.3
xdotool windowactivate --sync "$main" key Return
dialog=$(wait_for_window 'ATRファイルを開く')
if [ -z "$dialog" ]; then
    fail "the open dialog appeared"
else
    sleep 0.5
    check "the progress window minimized in the last run is shown normal again" is_viewable "$form2"
    check "the open dialog stands above the progress window" is_above "$dialog" "$form2"
    # A click into the dialog's middle, where the progress window would be if it were on top.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 0.5
    check "after a click into it the open dialog is still above" is_above "$dialog" "$form2"
    check "the open dialog has no taskbar entry of its own" taskbar_is Brelvo
    if [ -n "$shots" ]; then
        # Moved aside so that the picture shows both windows.
        xdotool windowmove --sync "$dialog" 360 390
        sleep 0.3
        import -window root "$shots/open-dialog.png"
    fi
    xdotool windowactivate --sync "$dialog" key Escape
    check "Escape cancels the dialog and the progress window goes" eventually is_gone "$form2"
fi

# A failing drop run: the box above the progress window, one taskbar entry, then the end steps.
"$source" "$work/missing.atr" > "$work/source2.out" 2>&1 &
second_pid=$!
pids+=("$second_pid")
second=$(wait_for_window_of "$second_pid")
sleep 0.5
xdotool windowactivate --sync "$second"
client_origin "$main"
drag_to $((X + 20)) $((Y + 100))
box=$(wait_for_other_window Brelvo "$main")
if [ -z "$box" ]; then
    fail "the error box appeared"
else
    sleep 0.5
    check "the error box stands above the progress window" is_above "$box" "$form2"
    check "while the box is open the taskbar shows one entry, Brelvo" taskbar_is Brelvo
    check "the main window is out of sight during a drop run" eval '! is_viewable "$main"'
    if [ -n "$shots" ]; then import -window root "$shots/error-box.png"; fi
    xdotool windowactivate --sync "$box" key Return
    check "after the box the progress window goes" eventually is_gone "$form2"
    check "after the box the main window comes back" eventually is_viewable "$main"
fi

xdotool windowactivate --sync "$main" key alt+F4
if ! has_ended "$brelvo_pid"; then
    fail "Alt+F4 ended the program"
else
    wait "$brelvo_pid"
    check "Alt+F4 ended the program with status 0" test $? -eq 0
fi
[ "$failures" -eq 0 ]
