#!/usr/bin/env bash
# The Windows packages as a user gets them: the portable zip holds the two programs, the README
# and the licence; the installer installs silently for the current user without administrator
# rights (under Wine), with a Start-menu entry and an uninstaller, the installed brelvo.exe
# starts, and the uninstaller removes it all again. Usage: packages.sh BUILD_MINGW_FOLDER
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools makensis xvfb-run xdotool xprop openbox /usr/lib/wine/wine64
on_virtual_screen "$0" "$@"

build=$(realpath "${1:?the mingw build folder}")
SECONDS=0
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    end_wine
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G "ZIP;NSIS" -B "$work/packages" > "$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; echo "FAIL cpack made the packages"; exit 1; }
zip=$(ls "$work"/packages/*.zip)
installer=$(ls "$work"/packages/*.exe)
contents=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
check "the zip holds the two programs, README and LICENSE ($contents)" \
    test "$contents" = "LICENSE README.md brelvo-convert.exe brelvo.exe "
echo "sizes: brelvo.exe $(stat -c %s "$build/src/win32/brelvo.exe") bytes unstripped;" \
    "zip $(stat -c %s "$zip") bytes; installer $(stat -c %s "$installer") bytes"

start_window_manager
new_wine_prefix
"$wine" "$installer" /S > /dev/null 2>&1
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v Public | head -n 1)
installed="$profile/AppData/Local/Programs/Brelvo"
check "the installer installs for the current user" test -f "$installed/brelvo.exe" -a -f "$installed/brelvo-convert.exe"
check "with the licence and README" test -f "$installed/LICENSE" -a -f "$installed/README.md"
check "a Start-menu entry" test -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brelvo.lnk"
check "an uninstaller listed for the user" \
    sh -c "'$wine' reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelvo' 2> /dev/null | grep -q UninstallString"
(cd "$work" && LANG=ja_JP.UTF-8 exec "$wine" "$installed/brelvo.exe" > /dev/null 2>&1) &
brelvo_pid=$!
pids+=("$brelvo_pid")
window=$(wait_for_window Brelvo)
check "the installed brelvo.exe starts" test -n "$window"
[ -n "$window" ] && xdotool windowactivate --sync "$window" key alt+F4
has_ended "$brelvo_pid"
"$wine" "$installed/Uninstall.exe" /S > /dev/null 2>&1
# The uninstaller copies itself away and goes on from there.
eventually test ! -e "$installed/brelvo.exe"
check "the uninstaller removes the programs" test ! -e "$installed/brelvo.exe"
[ "$failures" -eq 0 ]
