#!/usr/bin/env bash
# The sample run.sh starts with: put in place over nothing, the sample or a conversion of it;
# never over a file of the user's own, nor removing the user's backup.
set -u
source "$(dirname "$0")/../script_helpers.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
converter=${1:?path to brelvo-convert}
sample=$root/data/sample.atr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/sample.atr"
cp "$sample" "$work/converted.atr"
"$converter" --preset=1 --rate=0.01 "$work/converted.atr" || give_up "the sample did not convert"
printf 'material mine\r\n\tspc ( 1 1 1 )\r\n}\r\n' > "$work/own.atr"

# what stood as temp/_temp.atr | as temp/_temp.BAK | expected _temp.atr | expected _temp.BAK
while IFS='|' read -r before backup_before after backup_after; do
    folder=$work/w
    rm -rf "$folder" && mkdir -p "$folder/temp"
    [ "$before" = none ] || cp "$work/$before" "$folder/temp/_temp.atr"
    [ "$backup_before" = none ] || cp "$work/$backup_before" "$folder/temp/_temp.BAK"
    "$root/scripts/place-sample.sh" "$folder" > "$work/said" || fail "$before: the script failed"
    holds() { if [ "$2" = none ]; then [ ! -e "$1" ]; else cmp -s "$1" "$work/$2"; fi; }  # FILE EXPECTED
    check "over $before (backup: $backup_before): _temp.atr is $after, _temp.BAK $backup_after" \
        eval 'holds "$folder/temp/_temp.atr" "$after" && holds "$folder/temp/_temp.BAK" "$backup_after"'
    if [ "$before" = own.atr ]; then
        check "over a file of the user's own it says it left it" grep -q '^Left as it is' "$work/said"
    fi
    removed=no
    grep -q '^Removed .*/temp/_temp.BAK' "$work/said" && removed=yes
    check "over $before (backup: $backup_before) it says it removed the backup only when it did ($removed)" \
        test "$removed" = "$([ "$backup_before" != none ] && [ "$backup_after" = none ] && echo yes || echo no)"
done <<'CASES'
none|none|sample.atr|none
sample.atr|none|sample.atr|none
converted.atr|sample.atr|sample.atr|none
converted.atr|own.atr|sample.atr|own.atr
own.atr|sample.atr|own.atr|sample.atr
CASES
checks_passed
