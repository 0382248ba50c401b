#!/usr/bin/env bash
# Builds the .deb, checks it with Debian's own checker (no error or warning), unpacks it into a
# fresh root and runs what it holds: the converter's --version, and the desktop program up to
# its first window on a virtual screen; as root, installs and removes it, leaving nothing.
set -u
helpers=$(realpath "$(dirname "$0")/../window_system_helpers.sh")
source "$helpers"
require_tools cpack dpkg-deb dpkg-shlibdeps xvfb-run xdotool xprop openbox
on_virtual_screen "$0" "$@"

build=$(realpath "${1:?build folder}")
SECONDS=0
work=$(mktemp -d)
pids=()
trap end_test EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" > cpack.log 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb 2> /dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL no .deb built"; exit 1; }
if command -v lintian > /dev/null; then
    complaints=$(lintian --pedantic "$deb" 2>&1 | grep -E '^[EW]: ')
    check "lintian finds no error and no warning${complaints:+: $complaints}" test -z "$complaints"
else
    echo "skip lintian: not installed"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    check "Depends names $library" grep -q "$library" <<< "$depends"
done
root="$work/root"
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/bin/brelvo-convert" --version)
check "the converter's version is the package's ($version)" \
    test "$version" = "brelvo-convert $(dpkg-deb -f "$deb" Version)"
check "a desktop entry" test -f "$root/usr/share/applications/org.brelvo.Brelvo.desktop"

start_window_manager
LANG=C.UTF-8 "$root/usr/bin/brelvo" > /dev/null 2>&1 &
brelvo_pid=$!
pids+=("$brelvo_pid")
check "the packaged desktop program shows its main window" test -n "$(wait_for_window Brelvo)"
kill "$brelvo_pid"
has_ended "$brelvo_pid"

# Started as its menu entry starts it: the Exec line, from a clean home folder. Its first RUN
# converts the sample in the user's own folder; a second start, with a file handed over, keeps
# that file as it is, and its RUN converts the file handed over.
menu_start() {  # menu_start TITLE FILE...
    local title=$1
    shift
    local line
    line=$(sed -n 's/^Exec=brelvo //p' "$root/usr/share/applications/org.brelvo.Brelvo.desktop")
    line=${line//%F/"$*"}
    # shellcheck disable=SC2086 # the Exec line's words
    (cd "$home" && HOME="$home" LANG=C.UTF-8 exec env -u XDG_DATA_HOME "$root/usr/bin/brelvo" $line \
        > /dev/null 2>&1) &
    brelvo_pid=$!
    pids+=("$brelvo_pid")
    window=$(wait_for_window "$title")
}
home="$work/home"
mkdir "$home"
working="$home/.local/share/brelvo/temp/_temp.atr"
menu_start Brelvo
if [ -n "$window" ]; then
    eventually is_painted "$window"
    click_main_window "$window" 98 160  # RUN
    check "a menu start's first RUN converts the sample in ~/.local/share/brelvo" \
        eventually grep -q celllookedge "$working"
    eventually no_progress_window
else
    fail "a menu start shows the main window"
fi
kill "$brelvo_pid"
has_ended "$brelvo_pid"
converted=$(cat "$working")
printf 'mat\r\n}\r\n' > "$home/given.atr"
menu_start 'given.atr - Brelvo' "$home/given.atr"
if [ -n "$window" ]; then
    eventually is_painted "$window"
    click_main_window "$window" 98 160  # RUN
    check "a menu start's RUN converts the file handed over" eventually grep -q celllookedge "$home/given.atr"
    eventually no_progress_window
else
    fail "a menu start with a file shows the main window, titled with the file"
fi
check "and keeps the working file as it was" test "$(cat "$working")" = "$converted"
kill "$brelvo_pid"
has_ended "$brelvo_pid"

# Installed and removed as a user does, waiting for another package manager at work: every file
# it brought goes again.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W brelvo > /dev/null 2>&1; then
    apt_get=(apt-get -o DPkg::Lock::Timeout=300 -q -y)
    removed() { "${apt_get[@]}" remove brelvo > "$work/apt.log" 2>&1; }
    trap 'removed; end_test' EXIT
    if DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install --no-install-recommends "$deb" > "$work/apt.log" 2>&1; then
        installed=$(dpkg -L brelvo | while read -r path; do [ -f "$path" ] && echo "$path"; done)
        removed
        left=$(for path in $installed; do [ -e "$path" ] && echo "$path"; done)
        check "installed and removed with apt-get: $(wc -w <<< "$installed") files${left:+, left: $left}" \
            test -n "$installed" -a -z "$left"
    else
        fail "apt-get install: $(cat "$work/apt.log")"
    fi
else
    echo "skip installing with apt-get: needs root, and brelvo not installed already"
fi
echo "$(basename "$deb"): $depends"
[ "$failures" -eq 0 ]
