#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing (through sudo when not root).
# Another package manager at work (an automatic update, a second setup) is waited for, up to
# five minutes, rather than failing at once on its lock.
set -euo pipefail
missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    apt_get=($sudo apt-get -o DPkg::Lock::Timeout=300)
    "${apt_get[@]}" update -q
    DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi
