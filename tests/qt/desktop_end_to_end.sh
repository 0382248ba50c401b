#!/usr/bin/env bash
# The desktop program as a user meets it, on a virtual screen with a window manager: it starts
# in a folder holding temp/_temp.atr, Enter converts the file, Alt+F4 ends it with status 0.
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

start_window_manager
"$brelvo" &
brelvo_pid=$!
pids+=("$brelvo_pid")
window=$(wait_for_window Brelvo)
[ -n "$window" ] || { echo "FAIL the main window did not appear"; exit 1; }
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
[ "$failures" -eq 0 ]
