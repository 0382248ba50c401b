#!/usr/bin/env bash
# Sets everything up on Debian 12, builds the desktop program and starts it in work/, whose
# temp/_temp.atr is a fresh copy of the sample scene data/sample.atr (unless a file of the user's
# own stands there): the first RUN converts it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Brelvo is a desktop program and needs a display (none is set in DISPLAY or WAYLAND_DISPLAY)." >&2
    echo "Start it from a desktop session, or on a virtual screen: xvfb-run -a ./run.sh" >&2
    exit 1
fi
BUILD_TARGET=brelvo
source "$root/scripts/setup.sh"
"$root/scripts/place-sample.sh" "$root/work"
echo "Brelvo starts in $root/work: RUN converts temp/_temp.atr there."
cd "$root/work"
exec "$BUILD_DIR/src/qt/brelvo"
