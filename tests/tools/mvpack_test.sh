#!/usr/bin/env bash
# Drives mvpack as a distributor would and checks exit codes, messages and the distribution
# folder it leaves. Our own reader (mvunzip) and two independent ones read the parts back:
# unzip -P for the content (it decrypts traditional encryption) and 7z for the names (unzip
# turns the UTF-8 names of archives made on MS-DOS or Windows into OEM look-alikes).
# Usage: mvpack_test.sh MVPACK MVPACK_TESTPROFILE MVUNZIP PASSWORD WORKDIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mvpack_common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pe_stand_in.sh"

names_in() {  # names_in TOOL DIST: the entries of the parts, in order, as our listing shows them
  "$1" -l "$2" | sed -nE 's/^ +[0-9]+ +[0-9]+ +(Stored|Deflate) +[^ ]+ +[^ ]+ +[0-9a-f]{8}  //p'
}
entry_lines() { unzip -Zv "$1" | grep -E "$2"; }

# --- the payload -----------------------------------------------------------------------------
src=$work/payload
mkdir -p "$src/docs/empty folder" "$src/bin" "$src/Папка" "$src/zz-empty" "$src/Пустая папка"
printf 'hello\n' > "$src/readme.txt"
printf 'read me, do not change me\n' > "$src/docs/locked.txt"
chmod a-w "$src/docs/locked.txt"
: > "$src/docs/empty.txt"
head -c 300000 /dev/urandom > "$src/bin/random.bin"
seq 1 200000 > "$src/bin/numbers.txt"
seq 1 150000 | rev > "$src/docs/reversed.txt"
printf 'Привет, учитель\n' > "$src/Папка/заметки.txt"
touch -d '2011-04-05 06:07:08' "$src/readme.txt"
ascii_files="readme.txt docs/locked.txt docs/empty.txt bin/random.bin bin/numbers.txt docs/reversed.txt"
expected_order="bin/
bin/numbers.txt
bin/random.bin
docs/
docs/empty folder/
docs/empty.txt
docs/locked.txt
docs/reversed.txt
readme.txt
zz-empty/
Папка/
Пустая папка/
Папка/заметки.txt"

# Path order puts the empty folder "Пустая папка/" last; the setup program needs a file
# there, so the folder goes in front of the last file. The empty folders are warnings: runs
# that pack this payload end with exit code 1.

# --- usage -----------------------------------------------------------------------------------
check "help" exit_code 0 "$mvpack" --help
check "help names the exit codes" grep -q "Exit codes" "$work/out"
check "no folders" exit_code 2 "$mvpack"
check "one folder" exit_code 2 "$mvpack" "$src"
check "unknown option" exit_code 2 "$mvpack" --password x "$src" "$work/d"
check "bad size" exit_code 2 "$mvpack" --max-part-size 12X "$src" "$work/d"
check "name with a folder" exit_code 2 "$mvpack" --name sub/setup.exe "$src" "$work/d"
check "nothing made by bad usage" test ! -e "$work/d"

# --- one part: the round trips -----------------------------------------------------------
dist=$work/dist
check "pack" exit_code 1 "$mvpack" "$src" "$dist"
check "one part, nothing else" only_files "$dist" setup.dat
check "plain lines name the entries" grep -q "adding: bin/random.bin (stored)" "$work/out"
# setup.exe makes only the folders its files need: each empty folder is named as one it will
# not install, and no other.
for folder in "docs/empty folder/" "zz-empty/" "Пустая папка/"; do
  check "empty folder warned of: $folder" grep -qxF "mvpack: warning: $folder: holds no file, so setup.exe will not install this folder" "$work/err"
done
check "only the empty folders are warned of" test "$(grep -c "will not install this folder" "$work/err")" -eq 3
check "unzip tests every entry" unzip -tq -P "$password" "$dist/setup.dat"
for f in $ascii_files; do
  check "unzip content: $f" bash -c "unzip -p -P '$password' '$dist/setup.dat' '$f' | cmp -s - '$src/$f'"
done
mkdir -p "$work/7z" && (cd "$work/7z" && 7z x -p"$password" "$dist/setup.dat" >/dev/null)
check "7z tree equals the payload, names included" diff -r "$src" "$work/7z"
check "our reader tests every entry" exit_code 0 "$mvunzip" -t -P "$password" "$dist/setup.dat"
check "our reader extracts the payload" exit_code 0 "$mvunzip" -q -P "$password" -d "$work/ours" "$dist/setup.dat"
check "our tree equals the payload" diff -r "$src" "$work/ours"
check "read-only arrives read-only" test "$(stat -c %A "$work/ours/docs/locked.txt" | cut -c3)" = -
check "time arrives" test "$(stat -c %y "$work/ours/readme.txt" | cut -c1-19)" = "2011-04-05 06:07:08"
check "entries in path order" diff <(names_in "$mvpack" "$dist") <(echo "$expected_order")
check "incompressible file stored" bash -c "unzip -Zs '$dist/setup.dat' bin/random.bin | grep -q ' stor '"
check "text deflated" bash -c "unzip -Zs '$dist/setup.dat' bin/numbers.txt | grep -q ' def'"
check "files encrypted, no data descriptor" test "$(entry_lines "$dist/setup.dat" 'file security status: +encrypted' | wc -l)" -eq 7
check "no data descriptors" test "$(entry_lines "$dist/setup.dat" 'extended local header: +yes' | wc -l)" -eq 0
check "made by MS-DOS" test "$(entry_lines "$dist/setup.dat" 'of origin: +MS-DOS' | wc -l)" -eq "$(unzip -Z1 "$dist/setup.dat" | wc -l)"
check "read-only attribute" bash -c "unzip -Zv '$dist/setup.dat' docs/locked.txt | grep -q 'MS-DOS file attributes (01 hex)'"
check "a wrong password is refused" bash -c "! unzip -tq -P 1$password '$dist/setup.dat' >/dev/null 2>&1"

# The same entries, methods, sizes and CRCs on one core as on all: only the random
# encryption headers differ.
entry_facts() { unzip -Zv "$1" | grep -E '^Central directory entry|compression method|compressed size|32-bit CRC|file name'; }
check "one core packs the same" exit_code 1 taskset -c 0 "$mvpack" -q "$src" "$work/one-core"
check "same entries on one core" diff <(entry_facts "$dist/setup.dat") <(entry_facts "$work/one-core/setup.dat")
check "-q prints nothing on standard output" test ! -s "$work/out"
check "-q keeps the warnings" test "$(grep -c "will not install this folder" "$work/err")" -eq 3

# --- listing -----------------------------------------------------------------------------------
check "list" exit_code 0 "$mvpack" -l "$dist"
check "list names a Cyrillic file" grep -q "Папка/заметки.txt" "$work/out"
check "list of a folder without parts" exit_code 2 "$mvpack" -l "$src"
check "list names the missing part" says "setup.dat: no such payload part"

# --- two parts (the test profile) --------------------------------------------------------
two=$work/two
check "pack two parts" exit_code 1 "$mvpack_two" "$src" "$two"
check "two parts, nothing else" only_files "$two" setup.dat setup.dat2
check "part 1 tests" exit_code 0 "$mvunzip" -t -P "$password" "$two/setup.dat"
check "part 2 tests" exit_code 0 "$mvunzip" -t -P "$password" "$two/setup.dat2"
check "the parts hold every entry once, in order" diff <(names_in "$mvpack_two" "$two" | sort) <(names_in "$mvpack" "$dist" | sort)
check "the last entry of the last part is a file" test "$(names_in "$mvpack_two" "$two" | tail -n 1)" = "Папка/заметки.txt"
check "the empty folder after it moved in front" test "$(names_in "$mvpack_two" "$two" | tail -n 2 | head -n 1)" = "Пустая папка/"
sizes_balanced() {
  local a b
  a=$(stat -c %s "$two/setup.dat"); b=$(stat -c %s "$two/setup.dat2")
  [ $((a * 3)) -gt "$b" ] && [ $((b * 3)) -gt "$a" ] || { echo "  parts of $a and $b bytes"; return 1; }
}
check "parts about equal" sizes_balanced
check "list shows both parts" exit_code 0 "$mvpack_two" -l "$two"
check "list names part 2" grep -q "^setup.dat2:" "$work/out"

mkdir -p "$work/one-file"
echo "alone" > "$work/one-file/only.txt"
check "fewer files than parts" exit_code 2 "$mvpack_two" "$work/one-file" "$work/too-few"
check "fewer files than parts says so" says "fewer than the 2 payload part(s)"
check "nothing left after too few files" only_files "$work/too-few"

# --- a size limit and a failed run over a good distribution ---------------------------------
cp "$dist/setup.dat" "$work/good.dat"
check "a part over the limit" exit_code 2 "$mvpack" --max-part-size 100K "$src" "$dist"
check "the limit names the part" says "setup.dat would be"
check "the good part stays" same_file "$work/good.dat" "$dist/setup.dat"
check "nothing else left" only_files "$dist" setup.dat
check "parts under the limit" exit_code 1 "$mvpack_two" --max-part-size 1M "$src" "$work/limit-ok"
check "a limit with M" exit_code 2 "$mvpack_two" --max-part-size=1K "$src" "$work/limit-bad"
check "the limit names part 1" says "setup.dat would be"

# --- the record of the parts in setup.exe -----------------------------------------------------
hex_of() { od -An -tx1 -v | tr -d ' \n'; }
little_endian64() { printf '%016x' "$1" | sed 's/../&\n/g' | sed '/^$/d' | tac | tr -d '\n'; }
# The program is the stand-in followed by one record: MVRECORD, version 1, the part count,
# then each part's size and SHA-256 as sha256sum gives it, in order.
carries_record_of() {  # carries_record_of PROGRAM STAND_IN PART...
  local program=$1 stand_in=$2; shift 2
  local length=$((PAYLOAD_RECORD_FIXED_BYTES + PAYLOAD_RECORD_BYTES_PER_PART * $#)) hex k=0 part
  [ "$(stat -c %s "$program")" -eq $(($(stat -c %s "$stand_in") + length)) ] || { echo "  $program: not the stand-in and one record"; return 1; }
  cmp -s -n "$(stat -c %s "$stand_in")" "$program" "$stand_in" || { echo "  $program: the image changed"; return 1; }
  hex=$(tail -c "$length" "$program" | hex_of)
  [ "${hex:0:32}" = "$(printf 'MVRECORD\x01\x00\x00\x00' | hex_of)$(printf '%02x000000' $#)" ] || { echo "  $program: record head ${hex:0:32}"; return 1; }
  for part in "$@"; do
    local at=$(((16 + 40 * k) * 2))
    [ "${hex:$at:16}" = "$(little_endian64 "$(stat -c %s "$part")")" ] || { echo "  $part: size differs in the record"; return 1; }
    [ "${hex:$((at + 16)):64}" = "$(sha256sum "$part" | cut -c1-64)" ] || { echo "  $part: digest differs in the record"; return 1; }
    k=$((k + 1))
  done
}
make_program "$work/setup-build.exe"
check "the record of one part" exit_code 1 "$mvpack" --setup "$work/setup-build.exe" "$src" "$work/recorded"
check "the record matches sha256sum" carries_record_of "$work/recorded/setup.exe" "$work/setup-build.exe" "$work/recorded/setup.dat"
check "the record is reported" grep -qF "setup.exe: copied from $work/setup-build.exe, with the digests of 1 part(s)" "$work/out"
printf 'changed\n' > "$src/readme.txt"
touch -d '2011-04-05 06:07:08' "$src/readme.txt"
cp "$work/recorded/setup.exe" "$work/recorded-setup.exe"
check "re-packing from a setup.exe with a record" exit_code 1 "$mvpack" --setup "$work/recorded-setup.exe" "$src" "$work/recorded"
check "the new record replaces the old" carries_record_of "$work/recorded/setup.exe" "$work/setup-build.exe" "$work/recorded/setup.dat"
printf 'hello\n' > "$src/readme.txt"
touch -d '2011-04-05 06:07:08' "$src/readme.txt"
check "the record of two parts" exit_code 1 "$mvpack_two" --setup "$work/setup-build.exe" "$src" "$work/recorded-two"
check "both parts in the record" carries_record_of "$work/recorded-two/setup.exe" "$work/setup-build.exe" \
  "$work/recorded-two/setup.dat" "$work/recorded-two/setup.dat2"
printf 'MZ stand-in\n' > "$work/not-a-program.exe"
check "a setup.exe that is no program" exit_code 2 "$mvpack" --setup "$work/not-a-program.exe" "$src" "$work/no-program"
check "no program is named" says "not-a-program.exe: the file is no Windows program"

# --- copies and another setup name -------------------------------------------------------------
printf 'About\r\n' > "$work/readme-src.txt"
printf 'License\r\n' > "$work/license-src.txt"
printf '[Main]\r\nAutoRun=1\r\n' > "$work/override.ini"
named=$work/named
check "pack with copies" exit_code 1 "$mvpack" --name morvane11.exe --setup "$work/setup-build.exe" \
  --readme "$work/readme-src.txt" --license "$work/license-src.txt" --ini "$work/override.ini" "$src" "$named"
check "the folder a distributor ships" only_files "$named" morvane11.exe morvane11.dat readme.txt license.txt morvane11.ini
check "setup copied with the record" carries_record_of "$named/morvane11.exe" "$work/setup-build.exe" "$named/morvane11.dat"
check "readme copied" same_file "$work/readme-src.txt" "$named/readme.txt"
check "ini copied" same_file "$work/override.ini" "$named/morvane11.ini"
check "a missing copy source" exit_code 2 "$mvpack" --readme "$work/none.txt" "$src" "$work/no-readme"
check "the missing source is named" says "none.txt: no such file"
check "nothing made for a missing source" test ! -e "$work/no-readme"

# --- bad input: a clear message naming the file, nothing left --------------------------------
bad_payload() {  # bad_payload NAME EXPECTED_TEXT MAKE...: a payload made by MAKE is refused
  local name=$1 text=$2; shift 2
  local p=$work/bad-$name
  rm -rf "$p"; mkdir -p "$p"; echo ok > "$p/fine.txt"
  (cd "$p" && "$@")
  cp "$work/good.dat" "$work/bad-dist/setup.dat" 2>/dev/null || { mkdir -p "$work/bad-dist"; cp "$work/good.dat" "$work/bad-dist/setup.dat"; }
  exit_code 2 "$mvpack" "$p" "$work/bad-dist" && says "$text" &&
    only_files "$work/bad-dist" setup.dat && same_file "$work/good.dat" "$work/bad-dist/setup.dat"
}
check "missing payload folder" exit_code 2 "$mvpack" "$work/none" "$work/bad-dist"
check "missing payload folder named" says "none: no such folder"
# Paths in messages read as on Linux, with slashes.
check "a link to nothing" bad_payload link "$work/bad-link/gone.txt: cannot be read" ln -s nowhere gone.txt
check "a name Windows ends otherwise" bad_payload dot "bad-dot/notes. : cannot be stored in the archive: the name has a component that ends in a dot or a blank" touch 'notes. '
# Names that Windows takes for one: both are named.
check "files that differ in case" bad_payload case \
  "$work/bad-case/A.txt and $work/bad-case/a.txt: the names differ only in letter case" bash -c 'echo 1 > A.txt; echo 2 > a.txt'
check "folders that differ in case" bad_payload folder-case "$work/bad-folder-case/Sub and $work/bad-folder-case/sub: the names" \
  bash -c 'mkdir Sub sub; echo 1 > Sub/one.txt; echo 2 > sub/two.txt'
check "Cyrillic names that differ in case" bad_payload cyrillic-case "Отчёт.txt and $work/bad-cyrillic-case/отчёт.txt" \
  bash -c 'echo 1 > Отчёт.txt; echo 2 > отчёт.txt'
check "a colon" bad_payload colon "c:d.txt: cannot be stored in the archive: the name holds a colon" touch c:d.txt
check "a backslash" bad_payload backslash "holds a backslash" touch 'a\b.txt'
check "only dots" bad_payload dots "made only of dots" touch ...
check "a question mark" bad_payload question "a character that a Windows file name cannot hold" touch 'why?.txt'
check "not UTF-8" bad_payload latin1 "is not UTF-8 text" touch "$(printf 'caf\xe9.txt')"
if [ "$(id -u)" -ne 0 ]; then
  check "an unreadable file" bad_payload unreadable "secret.txt" bash -c 'echo x > secret.txt && chmod 000 secret.txt'
  check "an unreadable folder" bad_payload unreadable-folder "closed: cannot read this folder" bash -c 'mkdir closed && chmod 000 closed'
fi

# A distribution folder inside the payload folder would pack the last distribution again.
check "dist folder inside the payload" exit_code 2 "$mvpack" "$work/one-file" "$work/one-file/new/dist"
check "dist inside is named" says "the distribution folder lies inside the payload folder"
check "nothing made inside" only_files "$work/one-file" only.txt
check "the payload folder as dist" exit_code 2 "$mvpack" "$work/one-file" "$work/one-file"
check "a relative dist inside" exit_code 2 bash -c "cd '$work/one-file' && '$mvpack' . dist"

# A distribution folder that cannot be made: a write failure.
echo "a file" > "$work/plain-file"
check "a failed run removes the folder it made" exit_code 2 "$mvpack" --max-part-size 10 "$src" "$work/new-dist"
check "no folder left" test ! -e "$work/new-dist"
check "dist folder cannot be made" exit_code 3 "$mvpack" "$src" "$work/plain-file/dist"
check "the folder is named" says "plain-file/dist: cannot create this folder"

# A full disk (a small tmpfs; skipped without the right to mount): exit 3, the good part stays.
disk=$work/disk
mkdir -p "$disk"
if mount -t tmpfs -o size=1M tmpfs "$disk" 2>/dev/null; then
  check "a small part" exit_code 0 "$mvpack" -q "$work/one-file" "$disk"
  cp "$disk/setup.dat" "$work/small-good.dat"
  mkdir -p "$work/large"
  head -c 1500000 /dev/urandom > "$work/large/big.bin"
  check "full disk" exit_code 3 "$mvpack" "$work/large" "$disk"
  check "full disk names the file" says "cannot be written (is the disk full?)"
  check "full disk leaves the good part" only_files "$disk" setup.dat
  check "full disk keeps it unchanged" same_file "$work/small-good.dat" "$disk/setup.dat"
  umount "$disk"
else
  echo "skipped: the full disk (no right to mount a small disk here)"
fi

# A read-only file among those to replace: nothing is replaced.
chmod a-w "$named/readme.txt"
cp "$named/morvane11.dat" "$work/named-good.dat"
check "a read-only file to replace" exit_code 3 "$mvpack" --name morvane11.exe --readme "$work/license-src.txt" "$src" "$named"
check "the read-only file is named" says "readme.txt: is read-only and cannot be replaced"
check "the part is not replaced either" same_file "$work/named-good.dat" "$named/morvane11.dat"
check "no temporary files left" only_files "$named" morvane11.exe morvane11.dat readme.txt license.txt morvane11.ini
chmod u+w "$named/readme.txt"

# A part of an earlier build with more parts: a warning, exit 1.
cp "$two/setup.dat2" "$dist/setup.dat2"
check "a stale part warns" exit_code 1 "$mvpack" -q "$src" "$dist"
check "the warning names it" says "setup.dat2: left from another build"

echo "mvpack: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
