#!/usr/bin/env bash
# The Windows packages as a user gets them: the portable zip holds the two programs, the readmes
# and the licence; the installer installs silently for the current user without administrator
# rights (under Wine), with a Start-menu entry, "Send to", "Open with" for .atr files (not their
# default) and an uninstaller, the installed brelvo.exe starts; a second install keeps the
# user's converted temp\_temp.atr, and the uninstaller leaves it (and the user's backup and own
# files, which its last page lists) while it removes everything else it installed. The licence
# reads in Notepad without word wrap. Usage: packages.sh BUILD_MINGW_FOLDER WINDOW_TEXTS_EXE
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools makensis xvfb-run xdotool xprop xwininfo openbox import convert /usr/lib/wine/wine64
on_virtual_screen "$0" "$@"

build=$(realpath "${1:?the mingw build folder}")
window_texts=$(realpath "${2:?the window_texts.exe that reads the pages of the uninstaller}")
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
    test "$contents" = "LICENSE.txt README-ja.txt README.txt brelvo-convert.exe brelvo.exe temp/ temp/_temp.atr "
echo "sizes: brelvo.exe $(stat -c %s "$build/src/win32/brelvo.exe") bytes unstripped;" \
    "zip $(stat -c %s "$zip") bytes; installer $(stat -c %s "$installer") bytes"

start_window_manager
new_wine_prefix
"$wine" "$installer" /S > /dev/null 2>&1
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v Public | head -n 1)
installed="$profile/AppData/Local/Programs/Brelvo"
check "the installer installs for the current user" test -f "$installed/brelvo.exe" -a -f "$installed/brelvo-convert.exe"
check "with the licence and readmes" test -f "$installed/LICENSE.txt" -a -f "$installed/README-ja.txt" -a -f "$installed/README.txt"
ends_lines_in_cr_lf() { ! grep -q -v $'\r$' "$1"; }
check "the licence and the readmes end their lines in CR LF" eval 'ends_lines_in_cr_lf "$installed/LICENSE.txt" &&
    ends_lines_in_cr_lf "$installed/README-ja.txt" && ends_lines_in_cr_lf "$installed/README.txt"'
check "the licence's lines are no wider than a text window ($(awk '{ if (length > w) w = length } END { print w }' "$installed/LICENSE.txt") characters)" \
    eval '[ -z "$(tr -d "\r" < "$installed/LICENSE.txt" | awk "length > 80")" ]'
check "the readmes start with a byte-order mark, for Notepad" eval \
    '[ "$(head -c 3 "$installed/README-ja.txt" | od -An -tx1 | tr -d " ")" = efbbbf ] &&
     [ "$(head -c 3 "$installed/README.txt" | od -An -tx1 | tr -d " ")" = efbbbf ]'
check "with the sample as temp\\_temp.atr" cmp -s "$installed/temp/_temp.atr" "$sample"
check "a Start-menu entry" test -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brelvo.lnk"
sendto="$profile/AppData/Roaming/Microsoft/Windows/SendTo/Brelvo.lnk"
check "a Send to entry" test -f "$sendto"
# What reg says of a key, and whether it is there.
registry() {
    local out
    out=$("$wine" reg query "$@" 2> /dev/null) || return 1
    printf '%s\n' "${out//$'\r'/}"
}
check "Open with offers brelvo.exe for .atr files" eval \
    'registry "HKCU\\Software\\Classes\\Applications\\brelvo.exe\\shell\\open\\command" | grep -qF "brelvo.exe\" \"%1\"" &&
     registry "HKCU\\Software\\Classes\\.atr\\OpenWithList\\brelvo.exe" > /dev/null'
# The type's default program is the key's default value, which stays unset ("(value not set)").
check "without making it their default" eval \
    '! registry "HKCU\\Software\\Classes\\.atr" /ve | grep -q "REG_SZ *[^ (]"'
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
converted=$(cat "$installed/temp/_temp.atr")
# An update over the user's work: their converted working file stays as it is.
"$wine" "$installer" /S > /dev/null 2>&1
check "a second install keeps the user's temp\\_temp.atr" test "$(cat "$installed/temp/_temp.atr")" = "$converted"
check "and installs the programs again" test -f "$installed/brelvo.exe"

# The uninstaller takes what it installed and the user did not change; a changed working file,
# a backup and the files the user made stay, and its last page lists them. It says what it is.
printf 'earlier\r\n' > "$installed/temp/_temp.BAK"
printf 'mat\r\n}\r\n' > "$installed/temp/mine.atr"
printf 'notes\r\n' > "$installed/notes.txt"
# has_utf16 FILE TEXT: whether the file holds the text in UTF-16, as a version resource holds it.
has_utf16() { python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$@"; }
check "Uninstall.exe's description says it uninstalls" has_utf16 "$installed/Uninstall.exe" "installer and uninstaller"
uninstaller_texts() { "$wine" "$window_texts" "Brelvo" 2> /dev/null | tr -d '\r'; }
lists_left() {
    uninstaller_texts > "$work/texts"
    grep -qF '\temp\_temp.BAK' "$work/texts" && grep -qF '\temp\mine.atr' "$work/texts" &&
        grep -qF '\Brelvo\notes.txt' "$work/texts" && grep -qF '\temp\_temp.atr' "$work/texts"
}
LANG=ja_JP.UTF-8 "$wine" "$installed/Uninstall.exe" > /dev/null 2>&1 &
pids+=($!)
uninstaller=$(wait_for window_named 'Brelvo [0-9.]* アンインストール.*')
if [ -n "$uninstaller" ]; then
    xdotool windowactivate --sync "$uninstaller" key Return
    if eventually lists_left; then
        ok "the uninstaller's last page lists the files it left: the changed sample, the backup, the user's own"
    else
        fail "the uninstaller's last page lists the files it left; it said: $(cat "$work/texts")"
    fi
    xdotool windowactivate --sync "$uninstaller" key Return
    eventually is_gone "$uninstaller"
else
    fail "the uninstaller showed its first page"
fi
eventually test ! -e "$installed/Uninstall.exe"
left=$(cd "$installed" 2> /dev/null && find . -type f | sort | tr '\n' ' ')
check "the uninstaller leaves the user's converted temp\\_temp.atr, backup and own files, nothing else ($left)" \
    test "$left" = "./notes.txt ./temp/_temp.BAK ./temp/_temp.atr ./temp/mine.atr "
check "the converted working file as it was" test "$(cat "$installed/temp/_temp.atr")" = "$converted"
check "it removes the Start-menu and Send to entries" \
    eval '[ ! -e "$sendto" ] && [ ! -e "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brelvo.lnk" ]'
check "it removes the Open with entries and the .atr key it made" eval \
    '! registry "HKCU\\Software\\Classes\\Applications\\brelvo.exe" > /dev/null &&
     ! registry "HKCU\\Software\\Classes\\.atr" > /dev/null'
check "and the uninstaller's entry" eval '! uninstaller_listed'

# Without the user's files, installed and removed again: nothing of it stays, the folder neither.
rm -r "$installed"
"$wine" "$installer" /S > /dev/null 2>&1
check "a new install puts the sample where there is none" cmp -s "$installed/temp/_temp.atr" "$sample"
"$wine" "$installed/Uninstall.exe" /S > /dev/null 2>&1
eventually test ! -e "$installed"
check "the uninstaller removes everything it installed, the folder too ($(find "$installed" 2> /dev/null))" \
    test ! -e "$installed"
[ "$failures" -eq 0 ]
