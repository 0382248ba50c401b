#!/usr/bin/env bash
# Installs into a scratch prefix and checks the desktop integration files with the validators
# that distributions use.
set -u
build=${1:?build folder}
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null || exit 1
manifest=$(mktemp)
trap 'rm -rf "$prefix" "$manifest"' EXIT
cp "$build/install_manifest.txt" "$manifest"
failed=0
for file in bin/brelvo bin/brelvo-convert \
            share/applications/org.brelvo.Brelvo.desktop share/metainfo/org.brelvo.Brelvo.metainfo.xml \
            share/man/man1/brelvo.1.gz share/man/man1/brelvo-convert.1.gz share/doc/brelvo/changelog.gz \
            share/brelvo/sample.atr share/mime/packages/org.brelvo.Brelvo.xml \
            share/icons/hicolor/scalable/apps/org.brelvo.Brelvo.svg \
            share/icons/hicolor/32x32/apps/org.brelvo.Brelvo.png share/icons/hicolor/48x48/apps/org.brelvo.Brelvo.png; do
    [ -f "$prefix/$file" ] || { echo "FAIL not installed: $file"; failed=1; }
done
# Not even a hint: a validator's hints are what menus get wrong.
validation=$(desktop-file-validate "$prefix/share/applications/org.brelvo.Brelvo.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$validation" ] || { echo "FAIL desktop-file-validate: $validation"; failed=1; }
grep -qx 'Exec=brelvo --user-folder %F' "$prefix/share/applications/org.brelvo.Brelvo.desktop" ||
    { echo "FAIL Exec line"; failed=1; }
# The attribute files' type, known to the shared MIME database, as a kind of text.
if command -v update-mime-database > /dev/null; then
    # On a copy: the database's caches are not the install's.
    cp -r "$prefix/share/mime" "$manifest.mime"
    update-mime-database "$manifest.mime" > /dev/null 2>&1
    grep -q '^text/x-atr:\*\.atr$' "$manifest.mime/globs" || { echo "FAIL no MIME type for *.atr"; failed=1; }
    grep -q '^text/x-atr text/plain$' "$manifest.mime/subclasses" || { echo "FAIL *.atr is not text"; failed=1; }
    rm -rf "$manifest.mime"
fi
appstreamcli validate --no-net "$prefix/share/metainfo/org.brelvo.Brelvo.metainfo.xml" || { echo "FAIL appstreamcli"; failed=1; }

# The manual page documents every option that --help lists, and the other way round.
help_options=$("$prefix/bin/brelvo-convert" --help | grep -oE -- '--[a-z-]+' | sort -u)
man_options=$(gzip -dc "$prefix/share/man/man1/brelvo-convert.1.gz" | sed 's/\\-/-/g' | grep -oE -- '--[a-z-]+' | sort -u)
if [ "$help_options" != "$man_options" ]; then
    echo "FAIL --help and the manual page list different options:"
    diff <(echo "$help_options") <(echo "$man_options")
    failed=1
fi
# One release date everywhere a user may read it: the manual pages, the metadata, the changelog.
dates=$( (gzip -dc "$prefix"/share/man/man1/*.1.gz | sed -n 's/^\.TH [^ ]* [0-9] "\([0-9-]*\)".*/\1/p'
          sed -n 's/.*<release .*date="\([0-9-]*\)".*/\1/p' "$prefix/share/metainfo/org.brelvo.Brelvo.metainfo.xml"
          date -u -d "$(gzip -dc "$prefix/share/doc/brelvo/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)" +%F) |
        sort -u)
[ "$(wc -l <<< "$dates")" -eq 1 ] || { echo "FAIL the release dates differ:" $dates; failed=1; }

# Removed by its manifest as the README says: nothing is left but a file the user changed, and
# the folders holding it.
echo "# mine" >> "$prefix/share/applications/org.brelvo.Brelvo.desktop"
"$(dirname "$0")/../../scripts/uninstall.sh" "$build" "$manifest" > "$prefix.out"
left=$(cd "$prefix" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/applications ./share/applications/org.brelvo.Brelvo.desktop " ] &&
    grep -q 'org.brelvo.Brelvo.desktop' "$prefix.out" ||
    { echo "FAIL removing by the manifest left: $left"; cat "$prefix.out"; failed=1; }
rm -f "$prefix.out"
[ $failed -eq 0 ] && echo "ok   installed files present, validators pass, manual page matches --help, removed again"
exit $failed
