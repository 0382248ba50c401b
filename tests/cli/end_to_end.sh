#!/usr/bin/env bash
# The converter as a user runs it from a shell: exit statuses, messages, files on disk.
set -u
# BRELVO_CONVERT: the converter, after an emulator and ';' where one is needed (Wine).
IFS=';' read -ra parts <<< "${BRELVO_CONVERT:?path to brelvo-convert}"
command=()
for part in "${parts[@]}"; do
    [ -n "$part" ] && command+=("$part")
done
brelvo_convert() { "${command[@]}" "$@"; }
windows=""
[[ "${command[-1]}" == *.exe ]] && windows=1
# Text as read on any platform: a Windows console program ends its lines in CR LF, and writes
# files and pipes in the code page of the user's locale (932 for Japanese; under Wine without a
# console, that of LANG).
text_of() {  # [LOCALE]: standard input as UTF-8
    if [ -n "$windows" ] && [[ "${1:-}" == ja* ]]; then
        iconv -f CP932 -t UTF-8 | tr -d '\r'
    else
        tr -d '\r'
    fi
}
output_of() { brelvo_convert "$@" | text_of; }
# A path as the converter writes the names it finds in a folder: with Windows' separator there.
native() { if [ -n "$windows" ]; then printf '%s' "${1//\//\\}"; else printf '%s' "$1"; fi; }
sample=$(cd "$(dirname "$0")/../../data" && pwd)/sample.atr
# English messages unless a case asks for Japanese.
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
check() {  # description, then a command that must succeed
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

# What the converter says, in the user's language: Japanese under a Japanese locale, English
# otherwise, always naming the file. Under Wine the language is the Windows user's, which Wine
# takes from the locale when it is installed.
japanese=ja_JP.UTF-8
if [ ${#command[@]} -gt 1 ] && ! locale -a 2> /dev/null | grep -qi '^ja_JP.utf-\?8$'; then
    echo "SKIP messages under $japanese: the locale is not installed for Wine"
    japanese=""
fi
options_default=' draw 0.000 rate 0.003 shader 3 ( 0.000 0.000 0.000 ) ( 0.000 0.259 0.700 ) ( 0.259 10.000 1.000 ) )'
check "--print-options with the defaults" [ "$(output_of --print-options)" = "$options_default" ]
check "--print-options with preset and rate" [ "$(output_of --print-options --preset 1 --rate=0.00001)" = \
    ' draw 0.000 rate 1E-5 shader 3 ( 0.000 0.500 0.250 ) ( 0.500 0.626 0.750 ) ( 0.626 10.000 1.000 ) )' ]
check "--version" grep -q '^brelvo-convert [0-9]' <<< "$(output_of --version)"
check "--help shows the usage" grep -q '^Usage: brelvo-convert' <<< "$(output_of --help)"
if [ -n "$japanese" ]; then
    check "--help under $japanese is in Japanese" grep -q '^使い方: brelvo-convert' \
        <(env -u LC_ALL -u LC_MESSAGES LANG=$japanese "${command[@]}" --help | text_of $japanese)
fi

# Every rate the main window can leave (its box's number / 1000, negative, huge or tiny) reaches
# the option line byte for byte as the window would write it.
while read -r given written; do
    check "--rate=$given is written as $written" \
        grep -q "^ draw 0.000 rate $written shader 3 " <<< "$(output_of --print-options --rate="$given")"
done <<'RATES'
-0.005 -0.005
0.999 0.999
1000000 1000000
1E-5 1E-5
1e-05 1E-5
1e+300 1E300
-4294967.296 -4294967.296
4.94065645841247E-324 4.94065645841247E-324
1.7976931348623E305 1.7976931348623E305
0.30000000000000004 0.3
RATES

printf 'mat\n\tspc ( 1 )\n}\n' > a.atr
cp a.atr b.atr
cp a.atr c.atr
expected=$(printf 'mat\r\n\tspc ( 0.000 0.100 0.000 )\r\n\topt ( celllookedge%s\r\n}\r\n' "$options_default")
brelvo_convert a.atr b.atr 2> err.txt
check "converts several files, exit 0" [ $? -eq 0 ]
check "first file converted byte for byte" [ "$(cat a.atr)" = "$expected" ]
check "second file converted" [ "$(cat b.atr)" = "$expected" ]
check "no backups made" [ ! -e a.BAK ] && [ ! -e b.BAK ]
check "nothing on standard error when it is no terminal" [ ! -s err.txt ]

brelvo_convert --keep-backup c.atr
check "--keep-backup keeps the previous content" bash -c "printf 'mat\n\tspc ( 1 )\n}\n' | cmp -s - c.BAK"

printf 'x\n}\n' > d.atr
printf 'x\n}\n' > f.atr
brelvo_convert d.atr missing.atr f.atr 2> err.txt
status=$?
check "a failure exits 1" [ $status -eq 1 ]
check "files before the failure stay converted" grep -q celllookedge d.atr
check "files after the failure are untouched" [ "$(cat f.atr)" = "$(printf 'x\n}')" ]

mkdir dir.atr dir
printf 'mat\n}\n' > own.BAK
printf 'mat\n}\n' > m.atr
printf 'notes\n' > m.txt
# status|arguments (blank-separated)|message under LANG=C|message under ja_JP.UTF-8
while IFS='|' read -r status arguments english japanese_text; do
    for locale in C $japanese; do
        expected=$english
        [ "$locale" = C ] || expected=$japanese_text
        # shellcheck disable=SC2086 # the arguments are words
        env -u LC_ALL -u LC_MESSAGES LANG=$locale "${command[@]}" $arguments 2> err.txt > /dev/null
        actual=$?
        first=$(text_of $locale < err.txt | head -n 1)
        check "$arguments under $locale: exit $status, '$expected' ($first)" \
            [ "$actual" -eq "$status" -a "$first" = "brelvo-convert: $expected" ]
    done
done <<'CASES'
1|nodir/x.atr|nodir/x.atr: folder not found|nodir/x.atr: フォルダーが見つかりません
1|missing.atr|missing.atr: file not found|missing.atr: ファイルが見つかりません
2|dir.atr|'dir.atr' is a folder; give --recursive for the .atr files in it and its sub-folders|'dir.atr' はフォルダーです。中の .atr ファイルをサブフォルダーまで処理するには --recursive を付けます
2|--check m.atr dir|'dir' is a folder; give --recursive for the .atr files in it and its sub-folders|'dir' はフォルダーです。中の .atr ファイルをサブフォルダーまで処理するには --recursive を付けます
1|--any-name own.BAK|own.BAK: the file would be its own backup (.BAK)|own.BAK: ファイル自身がバックアップ (.BAK) になってしまいます
2|--rate=nan m.atr|invalid rate 'nan': expected a decimal number such as 0.003, -0.005 or 1E-5|輪郭線の比率 'nan' は数ではありません: 0.003、-0.005、1E-5 のように書きます
2|--rate=1,5 m.atr|invalid rate '1,5': expected a decimal number such as 0.003, -0.005 or 1E-5|輪郭線の比率 '1,5' は数ではありません: 0.003、-0.005、1E-5 のように書きます
2|--rate=1e400 m.atr|rate '1e400' too large: a rate can be at most about 1.8E308 in size|輪郭線の比率 '1e400' は大きすぎます: 扱える大きさは約 1.8E308 までです
2|--preset=9 m.atr|invalid preset '9': expected 1, 2, 3 or 4|プリセット '9' はありません: 1, 2, 3, 4 のどれかです
2|--bogus m.atr|unknown option '--bogus'|不明なオプションです: '--bogus'
2|m.atr m.txt|'m.txt' is not an attribute file (.atr); give --any-name to convert it anyway|'m.txt' は属性ファイル (.atr) ではありません。それでも変換するには --any-name を付けます
2|--check --keep-backup m.atr|--check changes no file: '--keep-backup' cannot go with it|--check はファイルを変えません: '--keep-backup' は付けられません
2|--restore --preset=2 m.atr|--restore only puts backups back: '--preset' cannot go with it|--restore はバックアップを戻すだけです: '--preset' は付けられません
1|--restore m.atr|m.atr: no backup to restore (m.BAK)|m.atr: バックアップ m.BAK がありません
2|--check missing.atr m.atr|missing.atr: file not found|missing.atr: ファイルが見つかりません
2||no files to convert|変換するファイルがありません
CASES
check "a usage error says where to find help" grep -q "^使い方は 'brelvo-convert --help' で表示します。" <(text_of $japanese < err.txt)
check "nothing was converted by the refusals" [ "$(cat m.atr)" = "$(printf 'mat\n}')" ]

# The same file named twice, also by another path, is converted once, and its backup is the
# original.
printf 'mat\n\tspc ( 1 )\n}\n' > twice.atr
cp twice.atr twice.orig
brelvo_convert --keep-backup --verbose twice.atr ./twice.atr twice.atr > out.txt 2> err.txt
status=$?
check "the same file twice exits 0 ($(cat err.txt))" [ $status -eq 0 ]
check "it is converted once, the backup is the original" \
    bash -c "cmp -s twice.orig twice.BAK && [ \"\$(cat twice.atr)\" = \"\$(cat a.atr)\" ]"
check "--verbose lists each file and says which it had converted already" [ "$(tr -d '\r' < out.txt)" = \
    "$(printf 'converted: twice.atr (backup: twice.BAK)\nalready converted (the same file): ./twice.atr\nalready converted (the same file): twice.atr')" ]

# --check lists what a conversion would change and changes nothing; its status tells scripts.
printf 'mat\n\tspc ( 1 )\n}\n' > new.atr
cp a.atr done.atr
cp new.atr new.orig
# Its lines are for scripts: the same in every language.
for locale in C $japanese; do
    env -u LC_ALL -u LC_MESSAGES LANG=$locale "${command[@]}" --check --verbose new.atr done.atr ./new.atr > out.txt
    check "--check under $locale exits 1 when a file would change" [ $? -eq 1 ]
    check "--check under $locale lists each file once, in the same words" \
        [ "$(text_of $locale < out.txt)" = "$(printf 'would change: new.atr\nunchanged: done.atr')" ]
done
check "--check writes nothing" bash -c "cmp -s new.atr new.orig && [ -z \"\$(ls -A | grep -e brelvo -e '^new.BAK')\" ]"
brelvo_convert --check done.atr > out.txt
check "--check exits 0 when none would, and says nothing without --verbose" [ $? -eq 0 -a ! -s out.txt ]
brelvo_convert --check --preset=1 done.atr > /dev/null
check "--check with other settings finds the converted file would change" [ $? -eq 1 ]

# A file converted already is left as it was, and said to be, not counted as converted.
cp new.orig fresh.atr
for locale in C $japanese; do
    cp done.atr done.before
    expected='unchanged (converted already): done.atr\nconverted: fresh.atr'
    [ "$locale" = C ] || expected='変換済みのため変更なし: done.atr\n変換しました: fresh.atr'
    env -u LC_ALL -u LC_MESSAGES LANG=$locale "${command[@]}" --verbose done.atr fresh.atr > out.txt
    check "under $locale a file converted already is said to be unchanged" \
        [ "$(text_of $locale < out.txt)" = "$(printf "$expected")" ]
    check "under $locale it is left as it was" cmp -s done.atr done.before
    cp new.orig fresh.atr
done

# --restore puts the backup back and keeps what it replaced as the backup: a second undoes it.
cp new.orig back.atr
brelvo_convert --keep-backup back.atr
cp back.atr back.conv
brelvo_convert --restore --verbose back.atr ./back.atr > out.txt 2> err.txt
check "--restore exits 0 ($(cat err.txt))" [ $? -eq 0 ]
check "--restore puts the original back, the converted content is the backup" \
    bash -c "cmp -s back.atr new.orig && cmp -s back.BAK back.conv"
check "--restore restores a file named twice once, and says so" [ "$(tr -d '\r' < out.txt)" = \
    "$(printf 'restored: back.atr (the content it replaced is now back.BAK)\nalready restored (the same file): ./back.atr')" ]
brelvo_convert --restore back.atr
check "a second --restore undoes the first" bash -c "cmp -s back.atr back.conv && cmp -s back.BAK new.orig"
check "--restore leaves no temporary file" [ -z "$(ls -A | grep brelvo)" ]

# On a terminal (a pseudo-terminal of script's): the last line says what was done, and the
# progress line never outgrows a narrow window, where a wrapped line would scroll junk.
if [ ${#command[@]} -eq 1 ] && command -v script > /dev/null; then
    for i in $(seq 1 3000); do printf 'block%d\n\tspc ( 1 )\n\tdif ( 1 )\n}\n' "$i"; done > many.atr
    cp many.atr many2.atr
    for columns in 80 20 12 5; do
        cp many2.atr many.atr
        printf 'mat\n}\n' > m.atr
        script -qec "stty cols $columns; ${command[0]} --keep-backup many.atr m.atr" /dev/null < /dev/null > tty.txt
        progress=$(tr '\r' '\n' < tty.txt | grep -v -x -e ' *' -e '2 files converted, backups kept')
        wide=$(awk -v room=$((columns - 1)) 'length($0) > room' <<< "$progress" | head -n 1)
        check "on a terminal of $columns columns the progress line is at most $((columns - 1)) wide (${wide:-so})" \
            [ -z "$wide" ]
    done
    check "the last line says what was done" \
        [ "$(tr '\r' '\n' < tty.txt | grep -v '^ *$' | tail -n 1)" = "2 files converted, backups kept" ]
    cp many2.atr many.atr
    script -qec "LANG=ja_JP.UTF-8 ${command[0]} many.atr missing.atr m.atr" /dev/null < /dev/null > tty.txt
    check "after a failure it says what was left, in the user's language" \
        [ "$(tr '\r' '\n' < tty.txt | grep -v '^ *$' | tail -n 1)" = "1 個のファイルを変換しました。2 個は変換していません" ]
    check "the progress line is in the user's language too" grep -q '^\[1/3\] many.atr : ブロック [0-9]' <(tr '\r' '\n' < tty.txt)
fi

# One line longer than the memory allowed: read in pieces, it is converted all the same.
# Sanitizers and emulators reserve more address space than the limit allows.
if [ ${#command[@]} -eq 1 ] && [ -z "${BRELVO_SANITIZED:-}" ]; then
    head -c 24000000 /dev/zero | tr '\0' 'x' > long.atr
    (ulimit -v 24000 && brelvo_convert long.atr 2> err.txt)
    check "a line longer than the memory allowed is converted" [ $? -eq 0 ]
    check "a line longer than the memory allowed gets its line end" \
        bash -c "[ \$(wc -c < long.atr) -eq 24000002 ] && [ \"\$(tr -d x < long.atr | od -An -c | tr -d ' ')\" = '\\r\\n' ]"
    check "a line longer than the memory allowed leaves no temporary file" [ -z "$(ls -A | grep brelvo)" ]
    rm -f long.atr
else
    echo "SKIP a line beyond memory: the converter runs under a sanitizer or an emulator"
fi

# What a line needs more memory for than it is allowed: megabytes of mixed control characters
# before a specular line, which drops them. A clean failure, the file as it was.
if [ ${#command[@]} -eq 1 ]; then
    { yes $'\t\x01' | tr -d '\n' | head -c 3000000; printf 'spc ( 1 )\r\n}\r\n'; } > mixed.atr
    cp mixed.atr mixed.copy
    brelvo_convert mixed.atr 2> err.txt
    check "an indentation beyond memory exits 1" [ $? -eq 1 ]
    check "an indentation beyond memory is reported" grep -q '^brelvo-convert: mixed.atr: not enough memory$' err.txt
    check "an indentation beyond memory leaves the file as it was" cmp -s mixed.atr mixed.copy
    check "an indentation beyond memory leaves no backup" [ ! -e mixed.BAK ]
    check "an indentation beyond memory leaves no temporary file" [ -z "$(ls -A | grep brelvo)" ]
    rm -f mixed.atr mixed.copy
fi

# File names reach a terminal with their control characters escaped.
brelvo_convert "$(printf 'x\033[2J.atr')" 2> err.txt
check "control characters in names are escaped" grep -q 'x\\x1B\[2J.atr' err.txt
if [ -w /dev/full ] && [ ${#command[@]} -eq 1 ]; then
    for option in --help --version --print-options; do
        brelvo_convert $option > /dev/full 2> err.txt
        check "$option to a full disk exits 1" [ $? -eq 1 ]
    done
    check "a failed write says so" grep -q 'cannot write to standard output' err.txt
fi

# Only attribute files, unless asked: nothing is converted when one name is another kind's.
printf 'mat\n}\n' > g.atr
printf 'notes\n}\n' > notes.txt
brelvo_convert g.atr notes.txt 2> err.txt
check "a name not ending in .atr is a usage error" [ $? -eq 2 ]
check "it says which and how to convert it anyway" grep -q "'notes.txt' is not an attribute file (.atr); give --any-name" err.txt
check "nothing is converted then" [ "$(cat g.atr)" = "$(printf 'mat\n}')" ]
brelvo_convert --any-name g.atr notes.txt
check "--any-name converts it" grep -q celllookedge notes.txt

# A tree of scenes: a sub-folder, a link back up (a loop), a file of another kind, a folder whose
# name ends in .atr, and a file that fails with backups kept (its backup name is a folder).
mkdir -p tree/sub/bad.BAK tree/z.atr
for file in tree/b.atr tree/sub/a.atr tree/sub/bad.atr tree/z.atr/c.atr tree/notes.txt; do
    printf 'mat\n\tspc ( 1 )\n}\n' > "$file"
done
ln -s .. tree/sub/loop 2> /dev/null || echo "note: no symbolic link for the loop"
snapshot() { find tree -type f -print0 | sort -z | xargs -0 md5sum; }
untouched=$(snapshot)
brelvo_convert tree 2> err.txt
check "a folder without --recursive is a usage error" [ $? -eq 2 ]
check "it says it is a folder and names --recursive" \
    grep -q "^brelvo-convert: 'tree' is a folder; give --recursive for the .atr files in it and its sub-folders" err.txt
check "nothing in it is converted then" [ "$(snapshot)" = "$untouched" ]
brelvo_convert --recursive --keep-backup --verbose tree > out.txt 2> err.txt
check "--recursive stops at the first failure, exit 1" [ $? -eq 1 ]
check "--recursive goes in name order, into sub-folders where their names fall" [ "$(text_of < out.txt)" = \
    "$(printf 'converted: %s (backup: %s)\n' "$(native tree/b.atr)" "$(native tree/b.BAK)" \
        "$(native tree/sub/a.atr)" "$(native tree/sub/a.BAK)")" ]
check "it names the file that failed" \
    [ "$(text_of < err.txt)" = "brelvo-convert: $(native tree/sub/bad.atr): the backup name (.BAK) is a folder" ]
check "the files after it are untouched" bash -c "! grep -q celllookedge tree/sub/bad.atr tree/z.atr/c.atr"
brelvo_convert --check --recursive tree > out.txt
check "--check --recursive lists the files still to convert" [ "$(text_of < out.txt)" = \
    "$(printf 'would change: %s\n' "$(native tree/sub/bad.atr)" "$(native tree/z.atr/c.atr)")" ]
brelvo_convert --recursive --verbose tree tree/sub > out.txt 2> err.txt
check "--recursive without backups converts the rest, exit 0 ($(text_of < err.txt))" [ $? -eq 0 ]
check "each file once, those converted before unchanged" [ "$(text_of < out.txt)" = "$(printf '%s\n' \
    "unchanged (converted already): $(native tree/b.atr)" "unchanged (converted already): $(native tree/sub/a.atr)" \
    "converted: $(native tree/sub/bad.atr)" "converted: $(native tree/z.atr/c.atr)")" ]
check "a file of another kind in the tree is left alone" [ "$(cat tree/notes.txt)" = "$(printf 'mat\n\tspc ( 1 )\n}')" ]
brelvo_convert --restore --recursive --verbose tree > out.txt 2> err.txt
check "--restore --recursive stops at a file without a backup, exit 1" [ $? -eq 1 ]
check "it restored those before, in the same order" [ "$(text_of < out.txt | cut -d' ' -f1-2)" = \
    "$(printf 'restored: %s\n' "$(native tree/b.atr)" "$(native tree/sub/a.atr)")" ]
check "--recursive leaves no temporary file" [ -z "$(find tree -name '*brelvo*')" ]

# The sample scene the project ships: every block gets its options, every specular line the
# fixed one, and nothing else changes but the line ends.
cp "$sample" sample.atr
brelvo_convert sample.atr
check "the sample converts: six blocks, six option lines" [ "$(grep -c celllookedge sample.atr)" -eq 6 ]
check "the sample's specular lines are the fixed one" \
    [ "$(grep -c 'spc (' sample.atr)" -eq "$(grep -c $'\tspc ( 0.000 0.100 0.000 )\r$' sample.atr)" ]
check "the sample's other lines stay" \
    bash -c "diff <(grep -v -e 'spc (' -e 'opt (' '$sample') <(grep -v -e 'spc (' -e 'opt (' sample.atr)"

# Windows programs expand their own wildcards and answer /? with their usage.
if [[ "${command[-1]}" == *.exe ]]; then
    mkdir wild
    printf 'mat\n}\n' > wild/a.atr
    printf 'mat\n}\n' > wild/b.ATR
    printf 'mat\n}\n' > wild/c.atrx
    brelvo_convert 'wild\*.atr'
    check "*.atr converts every match" bash -c "grep -q celllookedge wild/a.atr && grep -q celllookedge wild/b.ATR"
    check "*.atr takes no other names" [ "$(cat wild/c.atrx)" = "$(printf 'mat\n}')" ]
    brelvo_convert 'wild\x*.atr' 2> err.txt
    check "a pattern that matches nothing is a usage error" [ $? -eq 2 ]
    check "it says so" grep -q "no file matches 'wild\\\\x\*.atr'" err.txt
    check "/? shows the usage" grep -q '^Usage: brelvo-convert' <<< "$(output_of '/?')"
    # Redirected in cmd, text is in the console's code page without a byte-order mark, so that
    # "type" shows it as written.
    if [ -n "$japanese" ]; then
        printf 'mat\n}\n' > 材質.atr
        exe="Z:${command[-1]//\//\\}"
        env -u LC_ALL -u LC_MESSAGES LANG=$japanese "${command[@]:0:${#command[@]}-1}" cmd /c \
            "$exe --check 材質.atr > out.txt" < /dev/null > /dev/null 2>&1
        check "cmd: --check redirected to a file starts with its line, no byte-order mark" \
            [ "$(head -c 13 out.txt)" = "would change:" ]
        typed=$(env -u LC_ALL -u LC_MESSAGES LANG=$japanese "${command[@]:0:${#command[@]}-1}" cmd /c type out.txt < /dev/null 2> /dev/null |
            iconv -f CP932 -t UTF-8 | tr -d '\r')
        check "cmd: type shows it in the Japanese code page ($typed)" [ "$typed" = "would change: 材質.atr" ]
    fi
fi

brelvo_convert --preset=9 a.atr 2> err.txt
check "a usage error exits 2" [ $? -eq 2 ]
check "a usage error says what is wrong" grep -q "invalid preset '9'" err.txt
brelvo_convert 2> /dev/null
check "no files is a usage error" [ $? -eq 2 ]

[ $failures -eq 0 ]
