#!/usr/bin/env bash
# Builds the core, its tests, brelvo-convert.exe and brelvo.exe for Windows with mingw-w64, runs
# the tests under Wine, then drives brelvo.exe as a user under Wine on a virtual screen.
# Installs the cross compiler, Wine and the virtual screen's tools when they are missing (about
# 1 GB on disk). SHOTS_FOLDER, when set, receives screenshots of the Windows program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-packages.sh" g++-mingw-w64-x86-64-posix wine64 cmake libgtest-dev \
    xvfb xauth xdotool x11-utils openbox imagemagick fonts-ipafont-gothic locales nsis
# Wine takes its code page from the locale: Japanese text in system-drawn windows needs this one.
if ! locale -a 2> /dev/null | grep -qi '^ja_JP.utf-\?8$' && [ "$(id -u)" -eq 0 ]; then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || echo "note: could not generate ja_JP.UTF-8"
fi

# One Wine prefix per run, with a server that outlives each test and holds no test's output open.
export WINEPREFIX
WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
unset DISPLAY
cleanup() {
    /usr/lib/wine/wineserver -k > /dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
/usr/lib/wine/wineserver -p < /dev/null > /dev/null 2>&1
/usr/lib/wine/wine64 wineboot --init < /dev/null > /dev/null 2>&1

cd "$root"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# The Windows desktop program's drops come from the Linux build's drag source, there after
# ./test.sh; without it they are skipped.
drag_source=""
[ -x "$root/build/tests/brelvo_drag_source" ] && drag_source="$root/build/tests/brelvo_drag_source"
cmake --preset mingw -DBRELVO_WERROR=$werror -DBRELVO_DRAG_SOURCE="$drag_source" \
    -DBRELVO_SHOTS_FOLDER="${SHOTS_FOLDER:-}"
cmake --build --preset mingw --parallel "$(nproc)"
"$root/scripts/run-ctest.sh" build-mingw --timeout 120

