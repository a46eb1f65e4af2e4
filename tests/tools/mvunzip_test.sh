#!/usr/bin/env bash
# Drives mvunzip as a user would and checks exit codes, output and the files it leaves,
# with unzip as the oracle for what the archives hold.
# Usage: mvunzip_test.sh MVUNZIP TESTDATA WORKDIR [RUNNER]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mvunzip_common.sh"

not_grep() { ! grep -q "$@"; }
exit_code() {  # exit_code EXPECTED ARGS...: the tool's exit code equals EXPECTED
  local expected=$1; shift
  mvunzip "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  sed -i 's/\r$//' "$work/out" "$work/err"  # a Windows console ends its lines with CR LF
  [ "$got" -eq "$expected" ] || { echo "  mvunzip $*: exit $got, expected $expected"; cat "$work/err"; return 1; }
}

# --- a small archive of our own ------------------------------------------------------------
src=$work/src
mkdir -p "$src/docs/sub" "$src/bin"
printf 'hello\n' > "$src/readme.txt"
printf 'a text in docs\n' > "$src/docs/guide.txt"
printf 'deeper\n' > "$src/docs/sub/note.TXT"
head -c 70000 /dev/urandom > "$src/bin/data.bin"
seq 1 20000 > "$src/bin/numbers.txt"
(cd "$src" && zip -q -r "$work/plain.zip" . && zip -q -r -P s3cret "$work/locked.zip" .)
plain=$(native "$work/plain.zip")
locked=$(native "$work/locked.zip")

# --- usage ------------------------------------------------------------------------------------
check "help" exit_code 0 --help
check "help text names the exit codes" grep -q "Exit codes" "$work/out"
check "no archive" exit_code 3
check "unknown option" exit_code 3 -x "$plain"
check "-l with -t" exit_code 3 -l -t "$plain"
check "-o with -n" exit_code 3 -o -n "$plain"
check "-d without value" exit_code 3 "$plain" -d
check "missing archive" exit_code 2 -t "$(native "$work/none.zip")"
check "not an archive" exit_code 2 -t "$(native "$src/readme.txt")"

# --- listing ------------------------------------------------------------------------------------
check "list" exit_code 0 -l "$plain"
listed() { grep -E '^ *[0-9]+ +[0-9]+ +[A-Za-z]' "$work/out" | awk '{ print $NF }' | sort; }
check "list names every entry" diff <(listed) <(unzip -Z1 "$work/plain.zip" | sort)
check "list total line" grep -qE "^ *$(unzip -Zt "$work/plain.zip" | awk '{ print $3 }') .* $(unzip -Z1 "$work/plain.zip" | wc -l) entries" "$work/out"
check "list shows CRC" grep -q "$(unzip -v "$work/plain.zip" | awk '$NF == "readme.txt" { print $7 }')" "$work/out"

# --- test -----------------------------------------------------------------------------------------
check "test plain" exit_code 0 -t "$plain"
check "test says no errors" grep -q "No errors detected" "$work/out"
check "test right password" exit_code 0 -t -P s3cret "$locked"
# zip draws the encryption header at random: a wrong password passes an entry's check byte
# once in 256 archives. Take one that unzip, too, calls incorrect for readme.txt.
wrong=wrong
for i in $(seq 1 50); do
  unzip -t -P "$wrong" "$work/locked.zip" readme.txt 2>&1 | grep -q "incorrect password" && break
  wrong=wrong$i
done
check "test wrong password" exit_code 1 -t -P "$wrong" "$locked"
check "wrong password named" grep -q "readme.txt: incorrect password" "$work/err"
check "test writes nothing" test -z "$(find "$work" -maxdepth 1 -newer "$work/locked.zip" -name 'readme.txt')"

# A flipped byte inside a stored entry's data: that entry fails by name, the others pass.
cp "$work/plain.zip" "$work/flipped.zip"
# The local header of bin/data.bin (70000 random bytes, stored) plus 1000 lies in its data.
header=$(unzip -Zv "$work/plain.zip" | awk '$1 == "bin/data.bin" { found = 1 } found && /offset of local header/ { print $NF; exit }')
offset=$((header + 1000))
printf '\xff' | dd of="$work/flipped.zip" bs=1 seek="$offset" conv=notrunc status=none
check "test damaged entry" exit_code 1 -t "$(native "$work/flipped.zip")"
check "damaged entry named" grep -q "bin/data.bin: bad CRC" "$work/err"
check "only the damaged entry fails" test "$(grep -c . "$work/err")" -le 2

# --- extraction ------------------------------------------------------------------------------
out=$work/out-all
check "extract" exit_code 0 -q -d "$(native "$out")" "$plain"
check "extract is quiet" test ! -s "$work/out"
check "extracted tree equals the source" diff -r "$src" "$out"
check "keep existing (-n)" exit_code 1 -n -d "$(native "$out")" "$plain"
printf 'changed\n' > "$out/readme.txt"
check "replace existing (-o)" exit_code 0 -o -q -d "$(native "$out")" "$plain"
check "replaced file restored" cmp -s "$src/readme.txt" "$out/readme.txt"
check "without -o/-n and no terminal: keep" exit_code 1 -d "$(native "$out")" "$plain" readme.txt
check "extract with password" exit_code 0 -q -P s3cret -d "$(native "$work/out-locked")" "$locked"
check "password extraction equals the source" diff -r "$src" "$work/out-locked"

# Patterns: without regard to case, stars cross folders; -j drops the folders.
check "pattern" exit_code 0 -q -d "$(native "$work/out-txt")" "$plain" '*.txt'
check "pattern selects" diff <(cd "$work/out-txt" && find . -type f | sort) \
  <(printf './bin/numbers.txt\n./docs/guide.txt\n./docs/sub/note.TXT\n./readme.txt\n')
check "pattern with slash" exit_code 0 -q -j -d "$(native "$work/out-docs")" "$plain" 'docs/*'
check "junk paths" diff <(cd "$work/out-docs" && find . -type f | sort) <(printf './guide.txt\n./note.TXT\n')
check "no match" exit_code 1 -d "$(native "$work/out-none")" "$plain" 'nothing*'

# --- hand-made archives, as tools in the wild leave them --------------------------------------
# le N BYTES: N in BYTES little-endian bytes, as printf escapes.
le() {
  local i out=
  for ((i = 0; i < $2; i++)); do out+=$(printf '\\x%02x' $((($1 >> (8 * i)) & 255))); done
  printf '%s' "$out"
}
# crc_of TEXT: the CRC-32 of the bytes of TEXT (gzip's trailer holds it).
crc_of() { printf '%s' "$1" | gzip -c | tail -c 8 | head -c 4 | od -An -tu4 | tr -d ' '; }
bytes_of() { printf '%s' "$1" | wc -c; }
# tiny_zip OUT SPEC...: an archive of stored entries. SPEC is NAME|DATA followed by |KEY=VALUE
# fields: method, flags, host (of "version made by"; default 0, MS-DOS), attr (external
# attributes), size (the stated size), crc (default: the data's CRC-32), extra (the extra
# field of both headers, as printf escapes).
tiny_zip() {
  local out=$1 spec fields name data field method flags host attr size crc offset extra xlen count=0
  shift
  : >"$work/tiny.body"
  : >"$work/tiny.central"
  for spec in "$@"; do
    IFS='|' read -r -a fields <<<"$spec"
    name=${fields[0]} data=${fields[1]:-} method=0 flags=0 host=0 attr=32 size=$(bytes_of "$data") extra=
    crc=$(crc_of "$data")
    for field in "${fields[@]:2}"; do local "${field%%=*}=${field#*=}"; done
    xlen=$(printf "$extra" | wc -c)
    offset=$(stat -c %s "$work/tiny.body")
    { printf "$(le 0x04034b50 4)$(le 10 2)$(le "$flags" 2)$(le "$method" 2)$(le 0x50221883 4)"
      printf "$(le "$crc" 4)$(le "$(bytes_of "$data")" 4)$(le "$size" 4)$(le "$(bytes_of "$name")" 2)$(le "$xlen" 2)"
      printf '%s' "$name"; printf "$extra"; printf '%s' "$data"; } >>"$work/tiny.body"
    { printf "$(le 0x02014b50 4)$(le $((host << 8 | 20)) 2)$(le 10 2)$(le "$flags" 2)$(le "$method" 2)"
      printf "$(le 0x50221883 4)$(le "$crc" 4)$(le "$(bytes_of "$data")" 4)$(le "$size" 4)$(le "$(bytes_of "$name")" 2)"
      printf "$(le "$xlen" 2)$(le 0 6)$(le "$attr" 4)$(le "$offset" 4)"
      printf '%s' "$name"; printf "$extra"; } >>"$work/tiny.central"
    count=$((count + 1))
  done
  { cat "$work/tiny.body" "$work/tiny.central"
    printf "$(le 0x06054b50 4)$(le 0 4)$(le $count 2)$(le $count 2)"
    printf "$(le "$(stat -c %s "$work/tiny.central")" 4)$(le "$(stat -c %s "$work/tiny.body")" 4)$(le 0 2)"
  } >"$out"
}
# zip64_copy IN OUT: IN with a ZIP64 end record and its locator before its 22-byte end record.
zip64_copy() {
  local at=$(($(stat -c %s "$1") - 22))
  { head -c "$at" "$1"
    printf "$(le 0x06064b50 4)$(le 44 8)$(le 0 44)"
    printf "$(le 0x07064b50 4)$(le 0 4)$(le "$at" 8)$(le 1 4)"
    tail -c 22 "$1"; } >"$2"
}
# errors NAME: what the last run printed on standard error
errors() { cat "$work/err"; }
tree_of() { (cd "$1" && find . -mindepth 1 | sort); }

wild=$work/wild
mkdir -p "$wild"
tiny_zip "$wild/empty-crc.zip" "|damaged|crc=305419896" "good.txt|fine"
tiny_zip "$wild/empty-method.zip" "|data|method=14" "good.txt|fine"
tiny_zip "$wild/below-file.zip" "abc|a file" "abc/foo|below a file" "later.txt|after"
tiny_zip "$wild/dos-folder.zip" "def||attr=16" "def/foo|inside"
tiny_zip "$wild/encryptions.zip" "aes.txt|xxxxxxxxxxxxxxxx|method=99|flags=1" \
  "strong.txt|xxxxxxxxxxxxxxxx|method=8|flags=65" "good.txt|fine"
tiny_zip "$wild/plain64.zip" "a.txt|a"
zip64_copy "$wild/plain64.zip" "$wild/zip64.zip"
tiny_zip "$wild/long.zip" "long.txt|0123456789|size=4"
tiny_zip "$wild/method.zip" "odd.bin|data|method=14"

# An entry with an empty name is never passed over in silence, whatever its data.
for name in empty-crc empty-method; do
  archive=$(native "$wild/$name.zip")
  check "$name: test fails" exit_code 1 -t "$archive"
  check "$name: test names the entry" test "$(errors)" = "entry 1: empty name, skipped"
  check "$name: no success claimed" not_grep "No errors detected" "$work/out"
  check "$name: extraction fails" exit_code 1 -q -d "$(native "$wild/x-$name")" "$archive"
  check "$name: only the good entry written" test "$(tree_of "$wild/x-$name")" = "./good.txt"
done

# A file that cannot be created is reported, and the extraction goes on.
check "below a file: extraction goes on" exit_code 1 -q -d "$(native "$wild/x-below")" "$(native "$wild/below-file.zip")"
check "below a file: one line names it" \
  grep -qx 'abc/foo: Cannot create file ".*/abc/foo"\..*' "$work/err"
check "below a file: one line only" test "$(grep -c . "$work/err")" -eq 1
check "below a file: later entries written" test "$(tree_of "$wild/x-below")" = "$(printf './abc\n./later.txt')"
check "below a file: test passes" exit_code 0 -t -q "$(native "$wild/below-file.zip")"

# An MS-DOS folder entry without a slash is a folder.
check "DOS folder: extraction" exit_code 0 -q -d "$(native "$wild/x-dos")" "$(native "$wild/dos-folder.zip")"
check "DOS folder: files below it" test "$(tree_of "$wild/x-dos")" = "$(printf './def\n./def/foo')"
check "DOS folder: listed as a folder" exit_code 0 -l "$(native "$wild/dos-folder.zip")"
check "DOS folder: listed with a slash" grep -qE ' def/$' "$work/out"

check "encryptions: test fails" exit_code 1 -t -P secret "$(native "$wild/encryptions.zip")"
check "encryptions: named as unsupported" test "$(errors)" = \
  "$(printf 'aes.txt: unsupported encryption, skipped\nstrong.txt: unsupported encryption, skipped')"

# A ZIP64 end record and locator before an end record that holds no placeholder: the end
# record's own values stand.
check "ZIP64 record before a plain end record: test" exit_code 0 -t "$(native "$wild/zip64.zip")"
check "ZIP64 record before a plain end record: entry tested" grep -q "testing: a.txt .*OK" "$work/out"

check "longer than stated: test fails" exit_code 1 -t "$(native "$wild/long.zip")"
check "longer than stated: says so" test "$(errors)" = "long.txt: data runs past its stated size of 4 bytes"
check "unknown method: test fails" exit_code 1 -t "$(native "$wild/method.zip")"
check "unknown method: one line" test "$(errors)" = "odd.bin: unsupported compression method 14, skipped"

# --- symbolic links -----------------------------------------------------------------------------
# On Linux a link that stays inside the destination is made once every other entry is written;
# any other link stays a plain file holding its target, with a line, exit 1. Windows makes
# none: every link is such a plain file.
unix_link=attr=$((0120777 << 16))
tiny_zip "$wild/links.zip" "target.txt|hello" "in|target.txt|host=3|$unix_link" \
  "sub/up|../target.txt|host=3|$unix_link" "abs|/etc/passwd|host=3|$unix_link" \
  "sub/out|../../x|host=3|$unix_link" "twisty|sub/../target.txt|host=3|$unix_link" \
  "dir/|" "ln|dir|host=3|$unix_link" "ln/through.txt|written through the link?"
links=$(native "$wild/links.zip")
outside() { printf '%s: symbolic link to %s leads outside the destination, written as a plain file\n' "$1" "$2"; }
not_made() { printf '%s: symbolic link to %s cannot be made here, written as a plain file\n' "$1" "$2"; }
x=$wild/x-links
check "links: exit 1" exit_code 1 -d "$(native "$x")" "$links"
check "links: the later entry is not written through the link" \
  grep -qx 'ln/through.txt: Cannot create file ".*/ln/through.txt"\..*' "$work/err"
check "links: nothing went through the link" test ! -e "$x/dir/through.txt"
check "links: the target's file keeps its content" test "$(cat "$x/target.txt")" = hello
check "links: no link is a plain file in silence" test "$(grep -c 'written as a plain file' "$work/err")" -eq "$([ -n "$runner" ] && echo 6 || echo 3)"
if [ -z "$runner" ]; then
  check "links: the lines" test "$(grep -v Cannot "$work/err")" = \
    "$(outside abs /etc/passwd; outside sub/out ../../x; outside twisty sub/../target.txt)"
  check "links: the summary counts them" grep -qx '4 of 9 entries failed or were skipped.' "$work/out"
  check "links: says what it links" grep -qx "     linking: $x/in -> target.txt" "$work/out"
  for link in "in target.txt" "sub/up ../target.txt" "ln dir"; do
    set -- $link
    check "link $1: a link to $2" test "$(readlink "$x/$1")" = "$2"
  done
  check "links: read through the links" test "$(cat "$x/in")$(cat "$x/sub/up")" = hellohello
  for plain in "abs /etc/passwd" "sub/out ../../x" "twisty sub/../target.txt"; do
    set -- $plain
    check "link $1 outside: a plain file with its target" test ! -L "$x/$1" -a "$(cat "$x/$1")" = "$2"
    check "link $1 outside: mode 644" test "$(stat -c %a "$x/$1")" = 644
  done
  # A second run over the links replaces them; it never writes where they lead.
  check "links again: exit 1" exit_code 1 -o -q -d "$(native "$x")" "$links"
  check "links again: the target's file keeps its content" test "$(cat "$x/target.txt")" = hello
  check "links again: still a link" test "$(readlink "$x/in")" = target.txt
else
  check "links: the lines" test "$(grep -v Cannot "$work/err")" = \
    "$(not_made in target.txt; not_made sub/up ../target.txt; outside abs /etc/passwd
       outside sub/out ../../x; outside twisty sub/../target.txt; not_made ln dir)"
  check "links: plain files with their targets" test "$(cat "$x/in")|$(cat "$x/abs")" = "target.txt|/etc/passwd"
fi
check "links: a test run checks the data only" exit_code 0 -t -q "$links"

# --- names ------------------------------------------------------------------------------------------
# Without flag bit 11: from macOS or Unix a name that reads as UTF-8 is UTF-8, from MS-DOS it is
# code page 437; Info-ZIP's Unicode Path field gives the name when its CRC is the stored name's.
sekai=$(printf '\xe4\xb8\x96\xe7\x95\x8c')  # 世界
upath() {  # upath STORED UTF8: the Unicode Path field for the stored name
  printf '%s' "$(le 0x7075 2)$(le $((5 + $(bytes_of "$2"))) 2)$(le 1 1)$(le "$(crc_of "$1")" 4)"
  printf '%s' "$2" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/ *$//; s/ /\\x/g'
}
tiny_zip "$wild/names.zip" "$sekai/mac.txt|from macOS|host=19" "$sekai.txt|from MS-DOS" \
  "q.txt|named by its field|extra=$(upath q.txt "$sekai-u.txt")" "r.txt|a field of another name|extra=$(upath other "$sekai-r.txt")"
names=$(native "$wild/names.zip")
check "names: list" exit_code 0 -l "$names"
listed_names() { grep -E '^ *[0-9]+ +[0-9]+ +Stored' "$work/out" | awk '{ print $NF }'; }
if [ -z "$runner" ]; then
  check "names: as they are read" test "$(listed_names)" = \
    "$(printf '%s/mac.txt\n\xce\xa3\xe2\x95\x95\xc3\xbb\xcf\x84\xc3\xb2\xc3\xae.txt\n%s-u.txt\nr.txt' "$sekai" "$sekai")"
else
  check "names: as they are read" test "$(listed_names | sed -n '1p;3,4p')" = "$(printf '%s/mac.txt\n%s-u.txt\nr.txt' "$sekai" "$sekai")"
fi
check "names: extraction" exit_code 0 -q -d "$(native "$wild/x-names")" "$names"
check "names: macOS file" test "$(cat "$wild/x-names/$sekai/mac.txt")" = "from macOS"
check "names: Unicode Path file" test "$(cat "$wild/x-names/$sekai-u.txt")" = "named by its field"
check "names: unmatched field" test "$(cat "$wild/x-names/r.txt")" = "a field of another name"
check "zr_chinese: the name unzip gives" diff <(cd "$wild" && mvunzip -l "$(native "$testdata/modern/zr_chinese.zip")" | tr -d '\r' | awk '/Deflate/ { print $NF }') \
  <(unzip -Z1 "$testdata/modern/zr_chinese.zip")

# --- times ------------------------------------------------------------------------------------------
# The extended timestamp (UTC seconds) and the NTFS times (UTC, 100 ns) win over the MS-DOS
# time (local time); a read-only file and folders get theirs too, folders from Unix with
# their mode. The listing shows the time that is set.
moment=1620284889  # 2021-05-06 07:08:09 UTC
ut() { printf '%s' "$(le 0x5455 2)$(le 5 2)$(le 1 1)$(le "$1" 4)"; }
ntfs() {
  local ticks=$((($1 + 11644473600) * 10000000 + 1234567))
  printf '%s' "$(le 0x000a 2)$(le 32 2)$(le 0 4)$(le 1 2)$(le 24 2)$(le $ticks 8)$(le $ticks 8)$(le $ticks 8)"
}
tiny_zip "$wild/times.zip" "ut.txt|ut|host=3|extra=$(ut $moment)" "ntfs.txt|ntfs|host=10|extra=$(ntfs $moment)" \
  "dos.txt|dos" "locked.txt|read-only|attr=$(((0100444 << 16) | 1))|host=3|extra=$(ut $moment)" \
  "locked-dos.txt|read-only|attr=1" "unix/|" "unix/|" "unix/||host=3|attr=$(((040750 << 16) | 16))|extra=$(ut $moment)" \
  "unix/in.txt|inside" "dosdir/|" "dosdir/in.txt|inside"
times=$(native "$wild/times.zip")
dos_moment=$(date -d '2020-01-02 03:04:06' +%s)  # the MS-DOS time tiny_zip writes, as local time
mtime() { stat -c %Y "$1"; }
check "times: extraction" exit_code 0 -q -d "$(native "$wild/x-times")" "$times"
for f in ut.txt ntfs.txt locked.txt unix; do check "times: $f in UTC" test "$(mtime "$wild/x-times/$f")" = $moment; done
# Windows reads an MS-DOS time with the zone's present offset, date does with that of the date:
# under Wine the three need only agree with each other.
[ -n "$runner" ] && dos_moment=$(mtime "$wild/x-times/dos.txt")
for f in dos.txt locked-dos.txt dosdir; do check "times: $f in local time" test "$(mtime "$wild/x-times/$f")" = "$dos_moment"; done
check "times: NTFS to the 100 ns" test "$(stat -c %y "$wild/x-times/ntfs.txt" | cut -c 20-27)" = .1234567
check "times: contents" test "$(cat "$wild/x-times/ut.txt" "$wild/x-times/unix/in.txt")" = utinside
if [ -z "$runner" ]; then
  check "times: a Unix folder's mode" test "$(stat -c %a "$wild/x-times/unix")" = 750
  check "times: read-only" test "$(stat -c %a "$wild/x-times/locked.txt")" = 444
fi
check "times: list" exit_code 0 -l "$times"
listed_time() { awk -v name="$1" '$NF == name { print $4, $5 }' "$work/out"; }
check "times: listed UT time" test "$(listed_time ut.txt)" = "$(date -d @$moment '+%Y-%m-%d %H:%M')"
check "times: listed NTFS time" test "$(listed_time ntfs.txt)" = "$(date -d @$moment '+%Y-%m-%d %H:%M')"
check "times: listed MS-DOS time" test "$(listed_time dos.txt)" = "2020-01-02 03:04"
if [ -z "$runner" ]; then
  TZ=Asia/Tokyo mvunzip -l "$times" >"$work/out" 2>&1 </dev/null
  check "times: listed in the local zone" test "$(listed_time ut.txt)|$(listed_time dos.txt)" = "2021-05-06 16:08|2020-01-02 03:04"
fi

# --- paths in messages --------------------------------------------------------------------------
if [ -z "$runner" ]; then
  check "archive named with backslashes" exit_code 0 -t "${work}\\plain.zip"
  check "named back with slashes" grep -qx "No errors detected in compressed data of $work/plain.zip." "$work/out"
  check "the general error line names it with slashes" exit_code 2 -t "${work}\\none.zip"
  check "the general error line" grep -q "^mvunzip: $work/none.zip: " "$work/err"
fi

# --- damaged directories and ZIP64, as other tools leave them ---------------------------------
# Each case: the exit code, the line on standard error that says what was mended, and the
# entries with their content (unzip extracts the same from them, which the checks compare).
damage=$work/damage
mkdir -p "$damage/src"
seq 1 3000 >"$damage/src/foo.txt"
seq 1 500 >"$damage/src/bar.txt"
(cd "$damage/src" && zip -q - foo.txt bar.txt | cat >"$damage/stream.zip")  # data descriptors
(cd "$damage/src" && zip -q -fz "$damage/zip64.zip" foo.txt bar.txt)          # ZIP64 fields
(cd "$damage/src" && zip -q "$damage/plain.zip" foo.txt bar.txt)
(cd "$damage/src" && printf 'a long archive comment' | zip -q -z "$damage/comment.zip" foo.txt bar.txt)
u32_at() { od -An -j "$2" -N 4 -tu4 "$1" | tr -d ' '; }
directory_of() { u32_at "$1" $(($(stat -c %s "$1") - 22 + 16)); }  # an archive without comment
{ printf '#!/bin/sh\nexit 0\n'; cat "$damage/stream.zip"; } >"$damage/prefixed.zip"
head -c "$(directory_of "$damage/stream.zip")" "$damage/stream.zip" >"$damage/no-directory.zip"
head -c $(($(directory_of "$damage/stream.zip") - 40)) "$damage/stream.zip" >"$damage/cut.zip"
cp "$damage/plain.zip" "$damage/count0.zip"
printf '\0\0\0\0' | dd of="$damage/count0.zip" bs=1 seek=$(($(stat -c %s "$damage/plain.zip") - 22 + 8)) conv=notrunc status=none
head -c -5 "$damage/comment.zip" >"$damage/comment-cut.zip"

# damage_case NAME EXIT LINE: mvunzip -t gives EXIT, says LINE (after "mvunzip: ARCHIVE: ")
# on standard error, tests both entries fine, and extracts them as they were.
damage_case() {
  local name=$1 code=$2 line=$3 archive
  archive=$(native "$damage/$name.zip")
  check "$name: test exit $code" exit_code "$code" -t "$archive"
  check "$name: says what was mended" grep -qxF "mvunzip: $archive: $line" "$work/err"
  check "$name: every entry tested" test "$(grep -c 'testing: .* OK' "$work/out")" -eq 2
  check "$name: extraction exit $code" exit_code "$code" -q -d "$(native "$damage/x-$name")" "$archive"
  check "$name: both files as they were" diff -r "$damage/src" "$damage/x-$name"
}
damage_case prefixed 1 "17 bytes in front of the archive, its offsets taken that much later"
damage_case no-directory 1 "damaged directory, rebuilt from the local headers: 2 entries found"
damage_case count0 1 "the end record gives 0 entries, the central directory holds 2: all of them are read"
damage_case comment-cut 1 "the archive comment is cut short by the end of the file"

# Cut inside the last entry's data, whose sizes follow it: that entry is named, never
# written as an empty file, and the run says so.
check "cut: test fails" exit_code 1 -t "$(native "$damage/cut.zip")"
check "cut: the lost entry named" grep -qx "bar.txt: sizes unknown (no data descriptor found after its data), skipped" "$work/err"
check "cut: the rebuild said" grep -qx "mvunzip: $(native "$damage/cut.zip"): damaged directory, rebuilt from the local headers: 2 entries found" "$work/err"
check "cut: no success claimed" grep -q "1 of 2 entries failed" "$work/out"
check "cut: extraction fails" exit_code 1 -q -d "$(native "$damage/x-cut")" "$(native "$damage/cut.zip")"
check "cut: only the whole entry written" test "$(tree_of "$damage/x-cut")" = "./foo.txt"
check "cut: it is whole" cmp -s "$damage/src/foo.txt" "$damage/x-cut/foo.txt"

# ZIP64 fields in the central and local records and a ZIP64 end record: read as any other.
check "zip -fz: test" exit_code 0 -t "$(native "$damage/zip64.zip")"
check "zip -fz: no errors" grep -q "No errors detected" "$work/out"
check "zip -fz: list" exit_code 0 -l "$(native "$damage/zip64.zip")"
check "zip -fz: real sizes listed" grep -qE "^ +$(stat -c %s "$damage/src/foo.txt") .* foo.txt$" "$work/out"
check "zip -fz: extraction" exit_code 0 -q -d "$(native "$damage/x-zip64")" "$(native "$damage/zip64.zip")"
check "zip -fz: files as they were" diff -r "$damage/src" "$damage/x-zip64"

# --- the archives of other tools ---------------------------------------------------------------
contents() { (cd "$1" && find . -type f -exec cksum {} + | awk '{ print $1, $2 }' | sort); }
for archive in "$testdata"/modern/* "$testdata"/legacy/sd-deflate.zip; do
  name=$(basename "$archive")
  mvunzip -t -q "$(native "$archive")" >/dev/null 2>&1 </dev/null
  code=$?
  check "$name: no crash (exit $code)" test "$code" -le 2
  if unzip -tqq "$archive" >/dev/null 2>&1; then
    check "$name: test passes as with unzip" test "$code" -eq 0
    dest=$work/x-$name
    if mvunzip -q -o -d "$(native "$dest")" "$(native "$archive")" >/dev/null 2>&1 </dev/null; then
      mkdir -p "$work/u-$name" && unzip -qq -o -d "$work/u-$name" "$archive" >/dev/null 2>&1
      # Names outside ASCII differ by design (we read them in the OEM code page unless
      # flagged UTF-8), so the contents are compared, not the names.
      check "$name: extraction equals unzip's" diff <(contents "$work/u-$name") <(contents "$dest")
    else
      check "$name: extraction" false
    fi
  fi
done
for f in gpl3.txt cmake.bin one.txt empty.txt rand.bin; do
  check "sd-deflate $f byte for byte" cmp -s "$testdata/originals/$f" "$work/x-sd-deflate.zip/$f"
done

# The pre-Deflate methods: every legacy archive tests clean, and the sd-* ones extract to
# their originals byte for byte (unzip cannot serve as the oracle: it lacks Reduce).
for archive in "$testdata"/legacy/*; do
  name=$(basename "$archive")
  check "$name: test passes" exit_code 0 -t -q "$(native "$archive")"
  case $name in
    sd-*)
      dest=$work/legacy-$name
      check "$name: extraction" exit_code 0 -q -o -d "$(native "$dest")" "$(native "$archive")"
      for f in "$dest"/*; do
        check "$name: $(basename "$f") byte for byte" cmp -s "$testdata/originals/$(basename "$f")" "$f"
      done
      ;;
  esac
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
