#!/usr/bin/env bash
# Takes away what `cmake --install BUILD_FOLDER --prefix PREFIX` installed, as CMake listed it in
# BUILD_FOLDER/install_manifest.txt: each file only while it is as installed (one you changed,
# an edited desktop entry say, stays and is named), then the folders that are left empty, up to
# the prefix. Usage: scripts/uninstall.sh [BUILD_FOLDER [MANIFEST]]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
manifest=${2:-"$build/install_manifest.txt"}
[ -f "$manifest" ] || { echo "No $manifest: nothing was installed from this build." >&2; exit 1; }
# What the build installs, freshly, to compare each installed file with. Installing writes its
# own manifest over the build's, which is put back.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$manifest" "$work/manifest"
shipped="$work/shipped"
cmake --install "$build" --prefix "$shipped" > /dev/null
cp "$work/manifest" "$manifest"
mapfile -t candidates < <(cd "$shipped" && find . \( -type f -o -type l \) | sed 's|^\./||')
kept=()
removed_from=()
while IFS= read -r installed || [ -n "$installed" ]; do
    [ -e "$installed" ] || [ -L "$installed" ] || continue
    # The part of the path below the prefix, found among what the build installs.
    relative=""
    for candidate in "${candidates[@]}"; do
        if [ "${installed%/"$candidate"}" != "$installed" ]; then
            relative=$candidate
            break
        fi
    done
    if [ -n "$relative" ] && cmp -s "$installed" "$shipped/$relative"; then
        rm -f "$installed"
        removed_from+=("${installed%/"$relative"}|$(dirname "$installed")")
    else
        kept+=("$installed")
    fi
done < "$work/manifest"
for entry in ${removed_from[@]+"${removed_from[@]}"}; do
    prefix=${entry%%|*}
    folder=${entry#*|}
    while [ "$folder" != "$prefix" ] && [ "${folder#"$prefix"/}" != "$folder" ] && rmdir "$folder" 2> /dev/null; do
        folder=$(dirname "$folder")
    done
done
if [ ${#kept[@]} -gt 0 ]; then
    echo "Kept, as they differ from what was installed:"
    printf '  %s\n' "${kept[@]}"
fi
