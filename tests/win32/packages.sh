#!/usr/bin/env bash
# The Windows packages as a user gets them: the portable zip holds the two programs, the README
# and the licence; the installer installs silently for the current user without administrator
# rights (under Wine), with a Start-menu entry and an uninstaller, the installed brelvo.exe
# starts, and the uninstaller removes it all again. Usage: packages.sh BUILD_MINGW_FOLDER
set -u
build=$(realpath "${1:?the mingw build folder}")
for tool in makensis xvfb-run xdotool openbox /usr/lib/wine/wine64; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
if [ -z "${BRELVO_PACKAGES_SESSION:-}" ]; then
    export BRELVO_PACKAGES_SESSION=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wine=/usr/lib/wine/wine64
cleanup() {
    /usr/lib/wine/wineserver -k > /dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

(cd "$build" && cpack -G "ZIP;NSIS" -B "$work/packages" > "$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; echo "FAIL cpack made the packages"; exit 1; }
zip=$(ls "$work"/packages/*.zip)
installer=$(ls "$work"/packages/*.exe)
contents=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
check "the zip holds the two programs, README and LICENSE ($contents)" \
    test "$contents" = "LICENSE README.md brelvo-convert.exe brelvo.exe "
echo "sizes: brelvo.exe $(stat -c %s "$build/src/win32/brelvo.exe") bytes unstripped;" \
    "zip $(stat -c %s "$zip") bytes; installer $(stat -c %s "$installer") bytes"

openbox > /dev/null 2>&1 &
"$wine" wineboot --init > /dev/null 2>&1
"$wine" "$installer" /S > /dev/null 2>&1
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v Public | head -n 1)
installed="$profile/AppData/Local/Programs/Brelvo"
check "the installer installs for the current user" test -f "$installed/brelvo.exe" -a -f "$installed/brelvo-convert.exe"
check "with the licence and README" test -f "$installed/LICENSE" -a -f "$installed/README.md"
check "a Start-menu entry" test -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brelvo.lnk"
check "an uninstaller listed for the user" \
    sh -c "'$wine' reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelvo' 2> /dev/null | grep -q UninstallString"
(cd "$work" && LANG=ja_JP.UTF-8 "$wine" "$installed/brelvo.exe" > /dev/null 2>&1) &
window=""
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name '^Brelvo$' 2> /dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
check "the installed brelvo.exe starts" test -n "$window"
[ -n "$window" ] && xdotool windowactivate --sync "$window" key alt+F4
sleep 1
"$wine" "$installed/Uninstall.exe" /S > /dev/null 2>&1
# The uninstaller copies itself away and goes on from there.
for _ in $(seq 1 100); do
    [ -e "$installed/brelvo.exe" ] || break
    sleep 0.1
done
check "the uninstaller removes the programs" test ! -e "$installed/brelvo.exe"
[ "$failures" -eq 0 ]
