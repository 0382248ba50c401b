#!/usr/bin/env bash
# A user watches the folder in a file manager (pcmanfm, built on GLib's file monitor) while
# files in it are converted, with and without backups: every converted file, and the backup,
# stays listed without a refresh. The listing is read as the user would take it: select all,
# copy, and the clipboard's list of files. Runs on a virtual screen of its own.
# Usage: file_manager.sh BRELVO_CONVERT
set -u
converter=${1:?path to brelvo-convert}
source "$(dirname "$0")/../script_helpers.sh"
for tool in xvfb-run openbox pcmanfm xdotool xclip; do
    command -v $tool > /dev/null || skip_test "$tool is not installed"
done
if [ -z "${BRELVO_VIRTUAL_SCREEN:-}" ]; then
    export BRELVO_VIRTUAL_SCREEN=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$work/folder"
manager=""
window_manager=""
cleanup() {
    local started
    for started in $manager $window_manager; do
        kill "$started" 2> /dev/null && wait "$started" 2> /dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
# A window manager, as on a desktop: it gives the file manager the keyboard.
openbox --startup "touch $work/window-manager-ready" > /dev/null 2>&1 &
window_manager=$!
eventually test -e "$work/window-manager-ready" || give_up "openbox did not start"

for name in a b untouched; do
    printf 'material %s\r\n\tspc ( 1 1 1 )\r\n}\r\n' $name > "$work/folder/$name.atr"
done
printf 'an earlier backup' > "$work/folder/b.BAK"

pcmanfm --no-desktop "$work/folder" > /dev/null 2>&1 &
manager=$!
window=""
found_window() { window=$(xdotool search --onlyvisible --pid "$manager" 2> /dev/null | head -n 1) && [ -n "$window" ]; }
eventually found_window || give_up "pcmanfm showed no window"

# listing: the files the file manager lists, one name a line, as copying them all gives them.
listing() {
    xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+a ctrl+c 2> /dev/null
    xclip -selection clipboard -o -t text/uri-list 2> /dev/null | tr -d '\r\0' | sed 's|.*/||' | sort
}
lists() {  # lists NAME...: the listing holds each name
    local shown name
    shown=$(listing)
    for name in "$@"; do
        grep -qx "$name" <<< "$shown" || return 1
    done
}
eventually lists a.atr b.atr b.BAK untouched.atr || give_up "pcmanfm did not list the folder: $(listing | tr '\n' ' ')"

"$converter" "$work/folder/a.atr" || fail "the conversion without a backup failed"
"$converter" --keep-backup "$work/folder/b.atr" || fail "the conversion with a backup failed"
# The file manager takes in the changes in its own time and in their order: once it lists a
# file made after the conversions, it has taken them in.
touch "$work/folder/made-after.atr"
if ! within 20 lists made-after.atr; then
    fail "the file manager did not take in a new file"
elif ! lists a.atr b.atr b.BAK untouched.atr; then
    fail "after the conversions the file manager lists only: $(listing | tr '\n' ' ')"
elif listing | grep -q brelvo; then
    fail "the file manager lists a temporary file: $(listing | tr '\n' ' ')"
else
    ok "a file manager watching the folder lists the converted files and the backup"
fi
checks_passed
