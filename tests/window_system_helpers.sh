# Shared by the tests that drive a desktop program on a virtual screen with a window manager
# (sourced, not run): checks and their report, windows by title, the window manager's stacking
# and taskbar view, a hand's drag, the progress bar's colour, and slowing a program down.
# The sourcing script sets `work` (a scratch folder) and `pids` (processes to end at exit).

failures=0
ok() { echo "ok   $1 ($SECONDS s)"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}
# Waits up to ten seconds for a command to succeed.
eventually() {
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

window_named() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1; }
# Waits up to fifteen seconds for a shown window with this title.
wait_for_window() {
    local id=""
    for _ in $(seq 1 150); do
        id=$(window_named "$1")
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
# Waits up to ten seconds for a shown window of this process.
wait_for_window_of() {
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
# Waits up to ten seconds for a second shown window with this title, besides the one given (the
# error box carries the main window's title).
wait_for_other_window() {  # TITLE ID
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | grep -v -x "$2" | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
# Waits up to ten seconds for a process to end.
has_ended() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2> /dev/null || return 0
        sleep 0.1
    done
    return 1
}
# Where a window's client area stands on the screen: sets X and Y.
client_origin() {
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
}
# The frame a window asks for in its Motif hints: title, menu and close only, no minimize or
# maximize (bits 3 and 4 of the functions, 5 and 6 of the decorations).
asks_frame_without_minimize_maximize() {
    local functions decorations
    read -r _ functions decorations _ <<< "$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //' | tr -d ',')"
    [ -n "$decorations" ] && [ $((functions & 0x18)) -eq 0 ] && [ $((decorations & 0x60)) -eq 0 ]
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
# The share of strongly coloured pixels in a window: the bar's filled part, on grey.
colour_share() {
    import -window "$1" "$work/shot.png" 2> /dev/null &&
        convert "$work/shot.png" -colorspace HSL -channel G -separate +channel -threshold 50% -format '%[fx:mean]' info:
}
# Drags what the drag source (in the screen's top left corner) offers to a point on the screen,
# in the small steps a hand makes.
drag_to() {
    xdotool mousemove --sync 80 60 mousedown 1
    sleep 0.3
    local i
    for i in $(seq 1 20); do
        xdotool mousemove --sync $((80 + ($1 - 80) * i / 20)) $((60 + ($2 - 60) * i / 20))
        sleep 0.05
    done
    sleep 0.5
    xdotool mouseup 1
}
# Slows a process down to about a thirteenth of its speed, so that a run lasts long enough to
# act during it; between its pauses it answers the window system as usual.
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
