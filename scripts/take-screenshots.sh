#!/usr/bin/env bash
# Takes the README's screenshots into docs/: both desktop programs on a virtual screen with
# openbox, in a clean folder of sample scenes, under a Japanese locale (the Windows program
# under Wine, whose window frames are openbox's, not Windows'). Needs the builds of ./test.sh
# and scripts/test-windows.sh (build/ and build-mingw/).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/window_system_helpers.sh"
require_tools xvfb-run xdotool xprop xwininfo openbox import convert
on_virtual_screen "$0" "$@"

# A folder named as a user's would be, so that the dialog shows no scratch path.
work=/tmp/user
[ -e "$work" ] && { echo "$work is in the way: remove it first"; exit 1; }
pids=()
trap end_test EXIT
export LANG=ja_JP.UTF-8 HOME="$work"
mkdir -p "$work/scenes/temp"
cd "$work/scenes" || exit 1
# The user's scenes: the sample under a few names, and the working file.
for name in teapot room street; do cp "$root/data/sample.atr" "$name.atr"; done
big() {  # a scene large enough for a run to be seen
    for _ in $(seq 1 4000); do cat "$root/data/sample.atr"; done > chunk
    for _ in $(seq 1 ${1:-100}); do cat chunk; done
    rm chunk
}

# shot ID FILE [MARGIN]: the window with its frame and a margin of the screen around it.
shot() {
    local frame x y w h margin=${3:-10}
    frame=$(xwininfo -id "$1" -children | awk '/Parent window id/ {print $4}')
    [ "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print $NF}')" -ge 0 ] || frame=$1
    eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF} /Width:/ {print "w=" $NF} /Height:/ {print "h=" $NF}')"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$((w + 2 * margin))x$((h + 2 * margin))+$((x - margin))+$((y - margin))" +repage "$2"
}

# shot_two ID ID FILE [MARGIN]: two windows with their frames, and a margin around both.
shot_two() {
    local margin=${4:-10} left top right bottom
    outer_frame "$1"
    left=$LEFT top=$TOP right=$RIGHT bottom=$BOTTOM
    outer_frame "$2"
    [ "$LEFT" -lt "$left" ] && left=$LEFT
    [ "$TOP" -lt "$top" ] && top=$TOP
    [ "$RIGHT" -gt "$right" ] && right=$RIGHT
    [ "$BOTTOM" -gt "$bottom" ] && bottom=$BOTTOM
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$((right - left + 2 * margin))x$((bottom - top + 2 * margin))+$((left - margin))+$((top - margin))" +repage "$3"
}

start_window_manager
# Linux: the main window, the progress window during a run, the open dialog above it, a file
# handed over waiting.
cp "$root/data/sample.atr" temp/_temp.atr
"$root/build/src/qt/brelvo" &
brelvo=$!
pids+=("$brelvo")
main=$(wait_for_window Brelvo)
eventually is_painted "$main"
shot "$main" "$root/docs/main-window.png" 40
big 60 > temp/_temp.atr
throttle_start "$brelvo"
xdotool windowactivate --sync "$main" key Return
form2=$(wait_for_window 'atrファイル変換中！')
eventually shows_bar "$form2"
shot "$form2" "$root/docs/progress-window.png" 10
within 120 grep -q celllookedge temp/_temp.atr
throttle_stop
eventually is_gone "$form2"
cp "$root/data/sample.atr" temp/_temp.atr
xdotool windowactivate --sync "$main" key Tab Tab space Return
dialog=$(wait_for_window 'ATRファイルを開く')
eventually is_above "$dialog" "$form2"
# Over the progress window's status line, which still tells of the last run, its title bar in
# sight above: the picture shows the dialog above the progress window. Both in the screen's top
# left, so that the whole dialog is in the picture.
xdotool windowmove --sync "$form2" 40 40
client_origin "$form2"
xdotool windowmove --sync "$dialog" $((X + 8)) $((Y + 24))
eventually is_painted "$dialog"
shot_two "$form2" "$dialog" "$root/docs/open-dialog.png" 10
xdotool windowactivate --sync "$dialog" key Escape
eventually is_gone "$form2"
xdotool windowactivate --sync "$main" key alt+F4
has_ended "$brelvo"
# A file handed over at start ("Open with"), waiting for RUN, named in the title.
"$root/build/src/qt/brelvo" room.atr &
brelvo=$!
pids+=("$brelvo")
main=$(wait_for_window 'room.atr - Brelvo')
eventually is_painted "$main"
shot "$main" "$root/docs/waiting-file.png" 40
xdotool windowactivate --sync "$main" key alt+F4
has_ended "$brelvo"

# Windows, under Wine: the main window and a failed run's box beside the progress window, whose
# status line names the file, at 96 and 144 DPI; a file sent to the program, waiting.
exe="$root/build-mingw/src/win32/brelvo.exe"
if [ -x /usr/lib/wine/wine64 ] && [ -f "$exe" ]; then
    new_wine_prefix
    for dpi in 96 144; do
        "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f > /dev/null 2>&1
        (exec "$wine" "$exe" > /dev/null 2>&1) &
        brelvo=$!
        pids+=("$brelvo")
        main=$(wait_for_window Brelvo)
        eventually is_painted "$main"
        suffix=""
        [ $dpi -eq 96 ] || suffix="-${dpi}dpi"
        shot "$main" "$root/docs/windows-main-window$suffix.png" $((dpi == 96 ? 40 : 20))
        # A run, then one whose file has gone meanwhile: the status line still names it.
        cp "$root/data/sample.atr" temp/_temp.atr
        xdotool windowactivate --sync "$main" key Return
        eventually grep -q celllookedge temp/_temp.atr
        eventually no_progress_window
        rm temp/_temp.atr
        xdotool windowactivate --sync "$main" key Return
        box=$(wait_for_other_window Brelvo "$main")
        eventually is_painted "$box"
        form2=$(wait_for_window 'atrファイル変換中！')
        xdotool windowactivate --sync "$box"
        shot_two "$form2" "$box" "$root/docs/windows-error-box$suffix.png" 10
        xdotool windowactivate --sync "$box" key Return
        cp "$root/data/sample.atr" temp/_temp.atr
        xdotool windowactivate --sync "$main" key alt+F4
        has_ended "$brelvo"
    done
    # A file sent to the program ("Send to"), waiting for RUN, named in the title.
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f > /dev/null 2>&1
    (exec "$wine" "$exe" "$("$wine" winepath -w "$work/scenes/room.atr" 2> /dev/null)" > /dev/null 2>&1) &
    brelvo=$!
    pids+=("$brelvo")
    main=$(wait_for_window 'room.atr - Brelvo')
    eventually is_painted "$main"
    shot "$main" "$root/docs/windows-waiting-file.png" 40
    xdotool windowactivate --sync "$main" key alt+F4
    has_ended "$brelvo"
fi
ls -l "$root"/docs/*.png
