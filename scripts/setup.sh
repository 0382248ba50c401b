#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Sourced by run.sh and test.sh. BUILD_DIR and CMAKE_ARGS may be set by the caller; with
# BUILD_TARGET only that target is built, and only the packages for building and running are
# installed (no test tools).
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev qt6-base-dev libgl-dev libxcb1-dev
          fonts-ipafont-gothic qt6-translations-l10n)
if [ -z "${BUILD_TARGET:-}" ]; then
    packages+=(clang-format e2fsprogs dosfstools fusefat strace lintian
               xvfb xauth xdotool x11-utils openbox imagemagick desktop-file-utils appstream dpkg-dev file locales
               python3 pcmanfm xclip bindfs openssh-server sshfs)
fi

"$(dirname "${BASH_SOURCE[0]}")/install-packages.sh" "${packages[@]}"
if [ -z "${BUILD_TARGET:-}" ] && [ "$(id -u)" -eq 0 ]; then
    # A locale whose decimal separator is a comma, for the test that rates are written with a
    # point, and a Japanese one, for the open dialog's own texts.
    for locale in de_DE ja_JP; do
        if ! locale -a 2> /dev/null | grep -qi "^$locale.utf-\?8$"; then
            localedef -i $locale -f UTF-8 $locale.UTF-8 || echo "note: could not generate $locale.UTF-8"
        fi
    done
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$root/build"}
cmake -S "$root" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" --parallel "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
