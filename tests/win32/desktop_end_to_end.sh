#!/usr/bin/env bash
# brelvo.exe as a user on Windows meets it, under Wine on a virtual screen with openbox: RUN
# through real keys with a preset and a rate typed in, the open dialog with two files typed in,
# an X drag and drop of three files from another program, a failing run with its box above the
# progress window, Alt+F4; then one start at 144 DPI. Usage:
#   desktop_end_to_end.sh BRELVO_EXE [DRAG_SOURCE] [SHOTS_FOLDER]
# DRAG_SOURCE is the Linux build's drag source (tests/qt/DragSource.cpp); without it the drops
# are skipped.
set -u
if [ "${1:-}" = "--session" ]; then
    shift
else
    for tool in xvfb-run xdotool xprop xwininfo openbox import /usr/lib/wine/wine64; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --session "$@"
fi

exe=$(realpath "$1")
source=${2:+$(realpath "$2")}
shots=${3:-}
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
SECONDS=0
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wine=/usr/lib/wine/wine64
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    /usr/lib/wine/wineserver -k > /dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

source "$helpers"
is_program_window() { xprop -id "$1" WM_CLASS | grep -q '"brelvo.exe"'; }
# Wine's top-level windows under openbox: the X window carrying the title.
main_window() { wait_for_window Brelvo; }
has() { grep -q "$2" "$1" 2> /dev/null; }
start_brelvo() {
    (cd "$work/files" && LANG=ja_JP.UTF-8 "$wine" "$exe" > /dev/null 2>&1) &
    brelvo_pid=$!
    pids+=("$brelvo_pid")
}

openbox > /dev/null 2>&1 &
pids+=($!)
LANG=ja_JP.UTF-8 "$wine" wineboot --init > /dev/null 2>&1
# The designed face where Windows outside Japan has none, as the notes for Wine say.
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f > /dev/null 2>&1
mkdir -p "$work/files/temp"
cd "$work/files" || exit 1
block=$'mat\r\n\tdif ( 1 1 1 )\r\n\tspc ( 1 1 1 )\r\n}\r\n'
printf '%s' "$block" > temp/_temp.atr
for name in a.atr b.atr c.ATR d.txt e.atr; do printf '%s' "$block" > "$name"; done
expected=$'mat\r\n\tdif ( 1 1 1 )\r\n\tspc ( 0.000 0.100 0.000 )\r\n\topt ( celllookedge draw 0.000 rate 0.007 shader 3 ( 0.000 0.500 0.250 ) ( 0.500 0.626 0.750 ) ( 0.626 10.000 1.000 ) )\r\n}\r\n'
printf '%s' "$expected" > "$work/expected.atr"
converted_by_run() { cmp -s "$1" "$work/expected.atr"; }
converted() { has "$1" celllookedge; }

start=$SECONDS
start_brelvo
main=$(main_window)
[ -n "$main" ] || { echo "FAIL the main window did not appear"; exit 1; }
ok "the main window appeared after $((SECONDS - start)) s"
sleep 1
check "one taskbar entry, Brelvo" taskbar_is Brelvo

# Preset "1" and thickness 7 through real keys: Tab to the selected preset, arrows to "1",
# Tab over the track bar to the box, the text replaced; then Enter in the box runs.
xdotool windowactivate --sync "$main" key Tab Tab Tab Left Left Left Tab Tab End BackSpace 7
sleep 0.3
xdotool key Return
check "RUN converts temp\\_temp.atr with the preset and rate typed in, byte for byte" \
    eventually converted_by_run temp/_temp.atr
for keys in shift+Return ctrl+Return; do xdotool windowactivate --sync "$main" key "$keys"; done
printf '%s' "$block" > temp/_temp.atr
sleep 1
check "Enter with Shift or Ctrl does not run" eval '! converted temp/_temp.atr'

# The open dialog: ファイルを指定 ticked with the keyboard (Shift+Tab from the box back to it).
xdotool windowactivate --sync "$main" key shift+Tab shift+Tab shift+Tab space Return
dialog=$(wait_for_window 'ATRファイルを開く')
form2=$(wait_for_window 'atrファイル変換中！')
if [ -z "$dialog" ] || [ -z "$form2" ]; then
    fail "the open dialog and the progress window appeared"
else
    check "the open dialog stands above the progress window" is_above "$dialog" "$form2"
    if [ -n "$shots" ]; then import -window root "$shots/win32-open-dialog.png"; fi
    xdotool windowactivate --sync "$dialog" type --delay 30 'Z:'"${work//\//\\}"'\files\'
    xdotool key Return
    sleep 0.5
    xdotool type --delay 30 '"b.atr" "a.atr"'
    xdotool key Return
    check "the two files typed into the dialog are converted" eventually sh -c 'grep -q celllookedge a.atr && grep -q celllookedge b.atr'
    check "the progress window goes after the run" eventually eval '! is_viewable "$form2"'
fi

if [ -n "$source" ]; then
    # Three files dragged from another program: .ATR and .atr converted, .txt left alone.
    "$source" "$work/files/c.ATR" "$work/files/d.txt" "$work/files/e.atr" > "$work/source.out" 2>&1 &
    pids+=($!)
    wait_for_window_of $! > /dev/null
    sleep 0.5  # let the window manager take it
    client_origin "$main"
    drag_to $((X + 30)) $((Y + 100))
    check "a drop of .ATR, .txt and .atr converts the two .atr" eventually sh -c 'grep -q celllookedge c.ATR && grep -q celllookedge e.atr'
    check "the dropped .txt is left alone" eval '! converted d.txt'
    check "the main window is back after the drop run" eventually is_viewable "$main"
    # A long run through RUN: the bar, a drop made meanwhile, and another program's window.
    for _ in $(seq 1 4000); do printf '%s' "$block"; done > chunk
    for _ in $(seq 1 3000); do cat chunk; done > temp/_temp.atr
    rm chunk
    printf '%s' "$block" > late.atr
    "$source" "$work/files/late.atr" > "$work/source3.out" 2>&1 &
    third=$!
    pids+=("$third")
    third_window=$(wait_for_window_of "$third")
    sleep 0.5
    # ファイルを指定, still ticked from the dialog's run, unticked with a click on its box.
    xdotool windowactivate --sync "$main"
    client_origin "$main"
    xdotool mousemove --sync $((X + 56)) $((Y + 24)) click 1
    sleep 0.3
    throttle_start "$(pgrep -x brelvo.exe | head -n 1)"
    xdotool key Return
    form2=$(wait_for_window 'atrファイル変換中！')
    if [ -z "$form2" ]; then
        fail "the progress window appeared for a long run"
    else
        drag_to $((X + 30)) $((Y + 8))
        check "a drop made during a run is accepted" eventually grep -q 'drop accepted' "$work/source3.out"
        best=0
        for _ in $(seq 1 8); do
            share=$(colour_share "$form2")
            best=$(awk -v a="${share:-0}" -v b="$best" 'BEGIN { print (a > b) ? a : b }')
            sleep 0.2
        done
        check "the bar shows progress during a run of ordinary blocks" awk -v s="$best" 'BEGIN { exit !(s > 0.005) }'
        # Another program activated: the progress window gives up its place above every window.
        # Wine leaves where it then stands among the others to the window manager; on Windows
        # it goes just below the other program's window.
        keeps_above() { xprop -id "$form2" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
        back_on_top() { keeps_above && is_above "$form2" "$third_window"; }
        # From the program's own window, so that the activation surely changes hands.
        xdotool windowactivate --sync "$main"
        sleep 1
        xdotool windowactivate --sync "$third_window"
        check "while another program is active the progress window is not kept above" \
            eventually eval '! keeps_above'
        xdotool windowactivate --sync "$main"
        check "the progress window is on top again when the program is active" eventually back_on_top
        if converted temp/_temp.atr; then
            fail "the run lasted until the checks were done (make the file larger)"
        fi
    fi
    for _ in $(seq 1 600); do
        converted temp/_temp.atr && break
        sleep 0.1
    done
    throttle_stop
    check "the long run converted its file" converted temp/_temp.atr
    check "the file dropped during the run is converted after it" eventually converted late.atr
    # A drop of a file that is gone: the box above the progress window, then the end steps.
    "$source" "$work/files/missing.atr" > "$work/source2.out" 2>&1 &
    second=$!
    pids+=("$second")
    wait_for_window_of "$second" > /dev/null
    sleep 0.5
    drag_to $((X + 30)) $((Y + 100))
    box=$(wait_for_other_window Brelvo "$main")
    if [ -z "$box" ]; then
        fail "the error box appeared"
    else
        form2=$(wait_for_window 'atrファイル変換中！')
        check "the error box stands above the progress window" is_above "$box" "$form2"
        check "while the box is open the taskbar shows one entry, Brelvo" taskbar_is Brelvo
        check "the progress window asks for a frame without minimize and maximize" \
            asks_frame_without_minimize_maximize "$form2"
        if [ -n "$shots" ]; then import -window root "$shots/win32-error-box.png"; fi
        xdotool windowactivate --sync "$box" key Return
        check "after the box the main window comes back" eventually is_viewable "$main"
        check "after the box the progress window goes" eventually eval '! is_viewable "$form2"'
    fi
else
    echo "SKIP drops: no drag source given"
fi

if [ -n "$shots" ]; then
    sleep 1  # Wine paints a window a moment after it is mapped
    import -window root "$shots/win32-main.png"
fi
xdotool windowactivate --sync "$main" key alt+F4
if has_ended "$brelvo_pid"; then
    ok "Alt+F4 ends the program"
    wait "$brelvo_pid"
    check "with status 0" test $? -eq 0
else
    fail "Alt+F4 ends the program"
fi

# 144 dots per inch: the windows half as large again, drawn with the larger font.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f > /dev/null 2>&1
start_brelvo
main=$(main_window)
if [ -z "$main" ]; then
    fail "the main window appeared at 144 DPI"
else
    sleep 1
    width=$(xwininfo -id "$main" | awk '/Width:/ {print $NF}')
    check "at 144 DPI the client area is 1.5 times as wide (297 px, got $width)" test "$width" -eq 297
    if [ -n "$shots" ]; then import -window root "$shots/win32-main-144dpi.png"; fi
    xdotool windowactivate --sync "$main" key alt+F4
    has_ended "$brelvo_pid"
fi
[ "$failures" -eq 0 ]
