#!/usr/bin/env bash
# Builds the .deb, checks it with Debian's own checker (no error or warning), unpacks it into a
# fresh root and runs what it holds: the converter's --version, and the desktop program up to
# its first window on a virtual screen; as root, installs and removes it, leaving nothing.
set -u
build=${1:?build folder}
for tool in cpack dpkg-deb dpkg-shlibdeps xvfb-run xdotool; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" > cpack.log 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb 2> /dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL no .deb built"; exit 1; }
failed=0
if command -v lintian > /dev/null; then
    complaints=$(lintian --pedantic "$deb" 2>&1 | grep -E '^[EW]: ')
    if [ -n "$complaints" ]; then
        echo "FAIL lintian: $complaints"
        failed=1
    else
        echo "ok   lintian finds no error and no warning"
    fi
else
    echo "skip lintian: not installed"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    grep -q "$library" <<< "$depends" || { echo "FAIL Depends lacks $library: $depends"; failed=1; }
done
root="$work/root"
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/bin/brelvo-convert" --version)
[ "$version" = "brelvo-convert $(dpkg-deb -f "$deb" Version)" ] || { echo "FAIL version: $version"; failed=1; }
[ -f "$root/usr/share/applications/org.brelvo.Brelvo.desktop" ] || { echo "FAIL no desktop file"; failed=1; }

cat > "$work/first_window.sh" <<'SESSION'
"$BRELVO" &
pid=$!
for _ in $(seq 1 200); do
    xdotool search --onlyvisible --name '^Brelvo$' > /dev/null 2>&1 && break
    sleep 0.1
done
shown=1
xdotool search --onlyvisible --name '^Brelvo$' > /dev/null 2>&1 || shown=0
kill $pid 2> /dev/null
wait $pid 2> /dev/null
[ $shown -eq 1 ]
SESSION
unset QT_QPA_PLATFORM  # a real window on the virtual screen
if BRELVO="$root/usr/bin/brelvo" LANG=C.UTF-8 xvfb-run -a bash "$work/first_window.sh"; then
    echo "ok   the packaged desktop program shows its main window"
else
    echo "FAIL the packaged desktop program showed no window"
    failed=1
fi
# Installed and removed as a user does: every file it brought goes again.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W brelvo > /dev/null 2>&1; then
    trap 'dpkg -r brelvo > /dev/null 2>&1; rm -rf "$work"' EXIT
    if dpkg -i "$deb" > "$work/dpkg.log" 2>&1; then
        installed=$(dpkg -L brelvo | while read -r path; do [ -f "$path" ] && echo "$path"; done)
        dpkg -r brelvo > "$work/dpkg.log" 2>&1
        left=$(for path in $installed; do [ -e "$path" ] && echo "$path"; done)
        if [ -n "$installed" ] && [ -z "$left" ]; then
            echo "ok   installed and removed with dpkg: $(wc -w <<< "$installed") files, none left"
        else
            echo "FAIL after removal these are left: $left"
            failed=1
        fi
    else
        echo "FAIL dpkg -i: $(cat "$work/dpkg.log")"
        failed=1
    fi
else
    echo "skip installing with dpkg: needs root, and brelvo not installed already"
fi
[ $failed -eq 0 ] && echo "ok   $(basename "$deb"): $depends"
exit $failed
