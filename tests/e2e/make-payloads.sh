#!/usr/bin/env bash
# Makes the payload archives of the end-to-end tests, encrypted with the build's archive
# password:  make-payloads.sh <out folder> <password>
#
#   product.dat            the payload of setup.exe, one part: the programs that the
#                          shortcuts name, a preserved settings file, a TEACHER folder, an
#                          entry for the system folder and two environment folders
#   product-damaged.dat    the same with bytes flipped in the data of its last entry
#   product-cut.dat        the same cut short just before the local header of its last entry,
#                          as a download that stopped leaves it: no directory, no end record
#   product-hidden.dat     the same with ZI4Morvane.exe stored with the hidden attribute
#   product-dosfolder.dat  the same files, with the folder entry TEACHER as an MS-DOS archiver
#                          writes it: no trailing slash, the folder attribute, before its file
#   product-middle.dat     product.dat with bytes flipped in the data of TEACHER/NOTES.TXT, an
#                          entry in the middle (its CRC fails)
#   product-otherpw.dat    product.dat's entries, TEACHER/NOTES.TXT under another password
#   update.dat             a later version of the product: other contents in every file, one
#                          file more (TEACHER/LESSONS.TXT, in the middle)
#   update-damaged.dat     update.dat with bytes flipped in its last entry
#   update-middle.dat      update.dat with bytes flipped in TEACHER/LESSONS.TXT
#   testprofile.dat        the payload of the test build, which reads two parts: the
#   testprofile.dat2       product's files in the first, environment folders in the second
#   testprofile-damaged.dat2  the second part with bytes flipped in its last entry
#   testprofile-ru.dat     the first part for a Russian system: testprofile.dat's files and
#                          two Cyrillic names, "ЗАДАНИЯ\Урок 1.txt" in code page 866 without
#                          flag bit 11 (as old DOS and Windows zip tools write them) and
#                          "Пособие.txt" in UTF-8 with flag bit 11
#
# Contents and times are fixed (TZ=UTC, touch -d, zip -X); the last entry of every archive
# is the one named last on the zip command line, and its data ends where the central
# directory begins.
set -euo pipefail
out=$1
password=$2
export TZ=UTC LC_ALL=C
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# numbered text lines
lines() { awk -v n="$1" -v what="$2" 'BEGIN { for (i = 1; i <= n; i++) printf "%s, line %05d\r\n", what, i }'; }

# offset of the central directory, read from the end record (the last "PK\005\006")
central_offset() {
  local end
  end=$(od -An -v -tu1 -w1 "$1" | awk '{ b[NR - 1] = $1 } END {
    for (i = NR - 22; i >= 0; i--)
      if (b[i] == 80 && b[i+1] == 75 && b[i+2] == 5 && b[i+3] == 6) { print i; exit } }')
  od -An -j $((end + 16)) -N 4 -tu4 "$1" | tr -d ' '
}

# a copy of an archive with 8 bytes inverted 64 bytes before its central directory: inside
# the encrypted data of the last entry, past its 12-byte encryption header
damaged_copy() {
  local offset inverted
  offset=$(($(central_offset "$1") - 64))
  inverted=$(od -An -v -tu1 -j "$offset" -N 8 "$1" |
    awk '{ for (i = 1; i <= NF; i++) printf "\\%03o", 255 - $i }')
  cp "$1" "$2"
  printf "$inverted" | dd of="$2" bs=1 seek="$offset" conv=notrunc status=none
}

# the offsets of the central headers, one a line, in the order of the entries
central_records() {
  od -An -v -tu1 -w1 "$1" | awk -v at="$(central_offset "$1")" '{ b[NR - 1] = $1 } END {
    while (b[at] == 80 && b[at+1] == 75 && b[at+2] == 1 && b[at+3] == 2) {
      print at
      at += 46 + b[at+28] + 256 * b[at+29] + b[at+30] + 256 * b[at+31] + b[at+32] + 256 * b[at+33]
    } }'
}

# a copy of an archive with 8 bytes inverted 32 bytes before the local header that follows
# entry <index> (from 0): inside that entry's encrypted data, in front of the 16-byte data
# descriptor that zip writes after an encrypted entry
#   damaged_entry_copy <archive> <copy> <index>
damaged_entry_copy() {
  local records next offset inverted
  mapfile -t records < <(central_records "$1")
  next=$(od -An -j $((records[$3 + 1] + 42)) -N 4 -tu4 "$1" | tr -d ' ')
  offset=$((next - 32))
  inverted=$(od -An -v -tu1 -j "$offset" -N 8 "$1" |
    awk '{ for (i = 1; i <= NF; i++) printf "\\%03o", 255 - $i }')
  cp "$1" "$2"
  printf "$inverted" | dd of="$2" bs=1 seek="$offset" conv=notrunc status=none
}

# puts bytes (printf escapes) into a file at an offset:  put_bytes <file> <offset> <bytes>
put_bytes() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# ORs mask into the byte at an offset:  or_byte <file> <offset> <mask>
or_byte() {
  local value
  value=$(od -An -j "$2" -N 1 -tu1 "$1" | tr -d ' ')
  put_bytes "$1" "$2" "\\$(printf %03o $((value | $3)))"
}

# ORs mask into one byte of the central header (field offset central_field) and, unless
# local_field is "-", of the local header of the entries with the given indexes (from 0):
#   or_entry_byte <archive> <mask> <central_field> <local_field> <index>...
or_entry_byte() {
  local archive=$1 mask=$2 central_field=$3 local_field=$4 records index local_header
  shift 4
  mapfile -t records < <(central_records "$archive")
  for index in "$@"; do
    or_byte "$archive" $((records[index] + central_field)) "$mask"
    if [ "$local_field" != - ]; then
      local_header=$(od -An -j $((records[index] + 42)) -N 4 -tu4 "$archive" | tr -d ' ')
      or_byte "$archive" $((local_header + local_field)) "$mask"
    fi
  done
}

# flag bit 11 (names in UTF-8), in both headers: zip writes a name's bytes without it
set_utf8_flag() {
  local archive=$1
  shift
  or_entry_byte "$archive" 8 9 7 "$@"
}

# the MS-DOS hidden attribute, in the external attributes of the central header
set_hidden_attribute() {
  local archive=$1
  shift
  or_entry_byte "$archive" 2 38 - "$@"
}

# marks the central header of the entry with the given index (from 0) as an MS-DOS folder:
# version made by 2.0 on MS-DOS (host 0), external attributes 0x10 (the folder attribute)
# and nothing else:  mark_dos_folder <archive> <index>
mark_dos_folder() {
  local records
  mapfile -t records < <(central_records "$1")
  put_bytes "$1" $((records[$2] + 4)) '\024\000'
  put_bytes "$1" $((records[$2] + 38)) '\020\000\000\000'
}

# --- the source tree --------------------------------------------------------------------
src=$work/src
mkdir -p "$src/TEACHER" "$src/SYSTEM" "$src/VB6" "$src/DELPHI3" "$src/DELPHI4" "$src/DELPHI5"
lines 40 "ZI4Morvane program" >"$src/ZI4Morvane.exe"
lines 30 "QLBackupMaker program" >"$src/QLBackupMaker.exe"
lines 2000 "Morvane help" >"$src/Morvane.chm"
printf '[Settings]\r\nShipped=1\r\n' >"$src/RA4RIZAV.INI"
lines 10 "Teacher notes" >"$src/TEACHER/NOTES.TXT"
lines 20 "Morvane system library" >"$src/SYSTEM/MVE2ETST.DLL"
lines 25 "Visual Basic 6 tools" >"$src/VB6/VBTOOLS.TXT"
lines 25 "Delphi 3 tools" >"$src/DELPHI3/D3TOOLS.TXT"
lines 25 "Delphi 4 tools" >"$src/DELPHI4/D4TOOLS.TXT"
lines 25 "Delphi 5 tools" >"$src/DELPHI5/D5TOOLS.TXT"
# the Cyrillic names: one in code page 866 (its bytes are the name on this side), one in UTF-8
cp866_folder=$(printf 'ЗАДАНИЯ' | iconv -f UTF-8 -t CP866)
cp866_file=$(printf 'Урок 1.txt' | iconv -f UTF-8 -t CP866)
mkdir -p "$src/$cp866_folder"
lines 12 "Lesson 1" >"$src/$cp866_folder/$cp866_file"
lines 15 "Teaching aid" >"$src/Пособие.txt"
find "$src" -type f -exec touch -d '2007-03-05 10:20:30' {} +

cd "$src"
rm -f "$out"/*.dat "$out"/*.dat2

zip -q -X -P "$password" "$out/product.dat" ZI4Morvane.exe QLBackupMaker.exe RA4RIZAV.INI \
  TEACHER/NOTES.TXT SYSTEM/MVE2ETST.DLL VB6/VBTOOLS.TXT DELPHI3/D3TOOLS.TXT Morvane.chm
damaged_copy "$out/product.dat" "$out/product-damaged.dat"
mapfile -t records < <(central_records "$out/product.dat")
last_local=$(od -An -j $((records[-1] + 42)) -N 4 -tu4 "$out/product.dat" | tr -d ' ')
head -c "$last_local" "$out/product.dat" >"$out/product-cut.dat"
cp "$out/product.dat" "$out/product-hidden.dat"
set_hidden_attribute "$out/product-hidden.dat" 0

# zip writes a folder with a slash, so the folder entry starts as an empty file of that name
# (from another tree, unencrypted as an archiver leaves folders) between the encrypted files
dosfolder=$work/dosfolder
mkdir -p "$dosfolder"
: >"$dosfolder/TEACHER"
touch -d '2007-03-05 10:20:30' "$dosfolder/TEACHER"
zip -q -X -P "$password" "$out/product-dosfolder.dat" ZI4Morvane.exe QLBackupMaker.exe RA4RIZAV.INI
(cd "$dosfolder" && zip -q -X "$out/product-dosfolder.dat" TEACHER)
zip -q -X -P "$password" "$out/product-dosfolder.dat" TEACHER/NOTES.TXT SYSTEM/MVE2ETST.DLL \
  VB6/VBTOOLS.TXT DELPHI3/D3TOOLS.TXT Morvane.chm
mark_dos_folder "$out/product-dosfolder.dat" 3  # TEACHER

zip -q -X -P "$password" "$out/testprofile.dat" ZI4Morvane.exe QLBackupMaker.exe RA4RIZAV.INI \
  TEACHER/NOTES.TXT Morvane.chm
zip -q -X -P "$password" "$out/testprofile.dat2" DELPHI3/D3TOOLS.TXT DELPHI4/D4TOOLS.TXT \
  DELPHI5/D5TOOLS.TXT VB6/VBTOOLS.TXT
damaged_copy "$out/testprofile.dat2" "$out/testprofile-damaged.dat2"
zip -q -X -P "$password" "$out/testprofile-ru.dat" ZI4Morvane.exe QLBackupMaker.exe RA4RIZAV.INI \
  TEACHER/NOTES.TXT "$cp866_folder/$cp866_file" Пособие.txt Morvane.chm
set_utf8_flag "$out/testprofile-ru.dat" 5

damaged_entry_copy "$out/product.dat" "$out/product-middle.dat" 3  # TEACHER/NOTES.TXT
zip -q -X -P "$password" "$out/product-otherpw.dat" ZI4Morvane.exe QLBackupMaker.exe RA4RIZAV.INI
zip -q -X -P "another $password" "$out/product-otherpw.dat" TEACHER/NOTES.TXT
zip -q -X -P "$password" "$out/product-otherpw.dat" SYSTEM/MVE2ETST.DLL VB6/VBTOOLS.TXT \
  DELPHI3/D3TOOLS.TXT Morvane.chm

# --- a later version of the product -----------------------------------------------------
update=$work/update
mkdir -p "$update/TEACHER" "$update/SYSTEM" "$update/VB6" "$update/DELPHI3"
lines 44 "ZI4Morvane program 2" >"$update/ZI4Morvane.exe"
lines 33 "QLBackupMaker program 2" >"$update/QLBackupMaker.exe"
printf '[Settings]\r\nShipped=2\r\n' >"$update/RA4RIZAV.INI"
lines 11 "Teacher notes 2" >"$update/TEACHER/NOTES.TXT"
lines 50 "Lessons 2" >"$update/TEACHER/LESSONS.TXT"
lines 21 "Morvane system library 2" >"$update/SYSTEM/MVE2ETST.DLL"
lines 26 "Visual Basic 6 tools 2" >"$update/VB6/VBTOOLS.TXT"
lines 26 "Delphi 3 tools 2" >"$update/DELPHI3/D3TOOLS.TXT"
lines 2100 "Morvane help 2" >"$update/Morvane.chm"
find "$update" -type f -exec touch -d '2009-04-06 11:21:32' {} +
cd "$update"
zip -q -X -P "$password" "$out/update.dat" ZI4Morvane.exe QLBackupMaker.exe RA4RIZAV.INI \
  TEACHER/NOTES.TXT TEACHER/LESSONS.TXT SYSTEM/MVE2ETST.DLL VB6/VBTOOLS.TXT DELPHI3/D3TOOLS.TXT Morvane.chm
damaged_copy "$out/update.dat" "$out/update-damaged.dat"
damaged_entry_copy "$out/update.dat" "$out/update-middle.dat" 4  # TEACHER/LESSONS.TXT
