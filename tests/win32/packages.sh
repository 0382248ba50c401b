#!/usr/bin/env bash
# The Windows packages as a user gets them: the portable zip holds the two programs, the README
# and the licence; the installer installs silently for the current user without administrator
# rights (under Wine), with a Start-menu entry and an uninstaller, the installed brelvo.exe
# starts, and the uninstaller removes it all again. Usage: packages.sh BUILD_MINGW_FOLDER
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools makensis xvfb-run xdotool xprop xwininfo openbox import convert /usr/lib/wine/wine64
on_virtual_screen "$0" "$@"

build=$(realpath "${1:?the mingw build folder}")
sample=$(realpath "$(dirname "$0")/../../data/sample.atr")
SECONDS=0
work=$(mktemp -d)
pids=()
trap end_test EXIT

(cd "$build" && cpack -G "ZIP;NSIS" -B "$work/packages" > "$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; echo "FAIL cpack made the packages"; exit 1; }
zip=$(ls "$work"/packages/*.zip)
installer=$(ls "$work"/packages/*.exe)
contents=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
check "the zip holds the two programs, the licence and readmes, the sample ($contents)" \
    test "$contents" = "LICENSE.txt README-ja.txt README.md brelvo-convert.exe brelvo.exe temp/ temp/_temp.atr "
echo "sizes: brelvo.exe $(stat -c %s "$build/src/win32/brelvo.exe") bytes unstripped;" \
    "zip $(stat -c %s "$zip") bytes; installer $(stat -c %s "$installer") bytes"

start_window_manager
new_wine_prefix
"$wine" "$installer" /S > /dev/null 2>&1
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v Public | head -n 1)
installed="$profile/AppData/Local/Programs/Brelvo"
check "the installer installs for the current user" test -f "$installed/brelvo.exe" -a -f "$installed/brelvo-convert.exe"
check "with the licence and readmes" test -f "$installed/LICENSE.txt" -a -f "$installed/README-ja.txt" -a -f "$installed/README.md"
ends_lines_in_cr_lf() { ! grep -q -v $'\r$' "$1"; }
check "the licence and the Japanese readme end their lines in CR LF" \
    eval 'ends_lines_in_cr_lf "$installed/LICENSE.txt" && ends_lines_in_cr_lf "$installed/README-ja.txt"'
check "with the sample as temp\\_temp.atr" cmp -s "$installed/temp/_temp.atr" "$sample"
check "a Start-menu entry" test -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brelvo.lnk"
# Asked again for a while: on a busy machine one query right after the install once found
# nothing, for a reason not yet known; what reg says is shown if the entry never appears.
uninstaller_listed() {
    "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brelvo' \
        > "$work/reg.out" 2> "$work/reg.err" && grep -q UninstallString "$work/reg.out"
}
if eventually uninstaller_listed; then
    ok "an uninstaller listed for the user"
else
    fail "an uninstaller listed for the user (reg said: $(cat "$work/reg.out" "$work/reg.err"))"
fi
# Started as the Start-menu entry starts it, in the install folder: the first RUN converts the
# sample there.
(cd "$installed" && LANG=ja_JP.UTF-8 exec "$wine" "$installed/brelvo.exe" > /dev/null 2>&1) &
brelvo_pid=$!
pids+=("$brelvo_pid")
window=$(wait_for_window Brelvo)
check "the installed brelvo.exe starts" test -n "$window"
if [ -n "$window" ]; then
    # A click on RUN once the window has drawn itself: a key pressed before the program has
    # taken the activation would go nowhere.
    eventually is_painted "$window"
    click_main_window "$window" 98 160
    check "its first RUN converts the sample" eventually grep -q celllookedge "$installed/temp/_temp.atr"
    eventually no_progress_window
    xdotool windowactivate --sync "$window" key alt+F4
fi
check "Alt+F4 ends it" has_ended "$brelvo_pid"
"$wine" "$installed/Uninstall.exe" /S > /dev/null 2>&1
# The uninstaller copies itself away and goes on from there.
eventually test ! -e "$installed"
check "the uninstaller removes everything it installed, the folder too ($(find "$installed" 2> /dev/null))" \
    test ! -e "$installed"
[ "$failures" -eq 0 ]
