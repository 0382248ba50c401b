#!/usr/bin/env bash
# Runs the Win32 window tests under Wine on a virtual screen of their own, at 96, 120, 144 and
# 192 dots per inch. Usage: windows_test.sh BRELVO_WIN32_TESTS_EXE
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools xvfb-run /usr/lib/wine/wine64
on_virtual_screen "$0" "$@"

tests=$(realpath "${1:?path to brelvo_win32_tests.exe}")
work=$(mktemp -d)
pids=()
trap end_test EXIT
new_wine_prefix
for dpi in 96 120 144 192; do
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f > /dev/null 2>&1
    # GoogleTest's own report, its failures with their details, then one line for the run.
    status=0
    LANG=ja_JP.UTF-8 "$wine" "$tests" > "$work/out" 2>&1 || status=$?
    grep -a -E '^\[ *(OK|FAILED) *\]|Failure|Expected|Which|cut in' "$work/out"
    check "the window tests pass at $dpi DPI" test $status -eq 0
done
checks_passed
