#!/usr/bin/env bash
# mvpack on payloads past the plain ZIP format: a file of 5 GiB (sparse, so the disk is not
# filled: zeros with marks around the 4 GiB line) and 65,536 entries. Each distribution is
# read back by our reader, unzip, 7z and bsdtar; a full disk in the middle of the large file
# leaves the distribution as it was. Slow (a few minutes): its own test.
# Usage: mvpack_large_test.sh MVPACK MVPACK_TESTPROFILE MVUNZIP PASSWORD WORKDIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mvpack_common.sh"
trap 'rm -rf "$work"' EXIT

GiB=$((1 << 30))
mark() { printf '%s' "$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }
last_signature() {  # last_signature FILE BYTES_FROM_END: the 4 bytes there, in hex
  tail -c "$2" "$1" | head -c 4 | od -An -tx1 | tr -d ' \n'
}
locator_at_end() { [ "$(last_signature "$1" 42)" = 504b0607 ]; }  # the ZIP64 locator before the end record
no_locator_at_end() { ! locator_at_end "$1"; }

# --- a file of 5 GiB ---------------------------------------------------------------------
src=$work/payload
mkdir -p "$src/media" "$src/docs"
big=$src/media/lesson.bin
truncate -s $((5 * GiB)) "$big"
mark "$big" "first bytes" 0
mark "$big" "just below 4 GiB" $((4 * GiB - 16))
mark "$big" "just past 4 GiB" $((4 * GiB + 3))
mark "$big" "last" $((5 * GiB - 4))
head -c 3000000 /dev/urandom > "$src/media/noise.bin"  # several pieces that do not shrink
printf 'notes\n' > "$src/docs/notes.txt"

dist=$work/dist
check "pack 5 GiB, part limit over 4 GiB" exit_code 0 "$mvpack" --max-part-size 6G "$src" "$dist"
check "the part verified" grep -q "setup.dat: 5 entries, .* bytes, verified" "$work/out"
part=$dist/setup.dat
# mvpack's own check has just read every byte back with our reader; its listing shows the size.
check "our reader lists it" exit_code 0 "$mvunzip" -l "$part"
check "with its 64-bit size" grep -q "$((5 * GiB)) .*media/lesson.bin" "$work/out"
check "unzip tests it" exit_code 0 unzip -tq -P "$password" "$part"
check "7z tests it" exit_code 0 7z t -p"$password" "$part"
check "bsdtar reads the large file" bash -c "bsdtar -xOf '$part' --passphrase '$password' media/lesson.bin | cmp -s - '$big'"
check "bsdtar reads the file stored from its pieces" \
  bash -c "bsdtar -xOf '$part' --passphrase '$password' media/noise.bin | cmp -s - '$src/media/noise.bin'"
check "the large entry is ZIP64" bash -c "unzip -Zv '$part' media/lesson.bin | grep -q 'minimum software version required to extract: *4.5'"
check "the small entries are not" \
  test "$(unzip -Zv "$part" | grep -c 'minimum software version required to extract: *2.0')" -eq 4
check "a part that fits has no ZIP64 end" no_locator_at_end "$part"

# A full disk half-way into the large file: exit 3, the distribution as it was.
disk=$work/disk
mkdir -p "$disk"
if mount -t tmpfs -o size=1M tmpfs "$disk" 2>/dev/null; then
  mkdir -p "$work/small" && printf 'small\n' > "$work/small/small.txt"
  check "a small distribution" exit_code 0 "$mvpack" -q "$work/small" "$disk"
  cp "$disk/setup.dat" "$work/small-good.dat"
  check "full disk in the large file" exit_code 3 "$mvpack" "$src" "$disk"
  check "full disk named" says "cannot be written (is the disk full?)"
  check "the distribution as it was" only_files "$disk" setup.dat
  check "its part unchanged" same_file "$work/small-good.dat" "$disk/setup.dat"
  umount "$disk"
else
  echo "skipped: the full disk (no right to mount a small disk here)"
fi
rm -rf "$src" "$dist"

# --- 65,535 and 65,536 entries -----------------------------------------------------------
many=$work/many
mkdir -p "$many/files"
(cd "$many/files" && seq -w 1 65533 | xargs touch)
printf 'last\n' > "$many/z.txt"  # with the folder entry: 65,535 entries
check "65,535 entries" exit_code 0 "$mvpack" -q "$many" "$work/plain"
check "65,535 entries need no ZIP64" no_locator_at_end "$work/plain/setup.dat"
check "unzip counts 65,535" test "$(unzip -Z1 "$work/plain/setup.dat" | wc -l)" -eq 65535
touch "$many/files/65534"
check "65,536 entries" exit_code 0 "$mvpack" -q "$many" "$work/zip64"
many_part=$work/zip64/setup.dat
check "65,536 entries end in ZIP64" locator_at_end "$many_part"
check "our reader tests 65,536" exit_code 0 "$mvunzip" -t -P "$password" "$many_part"
check "unzip tests 65,536" exit_code 0 unzip -tq -P "$password" "$many_part"
check "7z counts 65,535 files" bash -c "7z t -p'$password' '$many_part' | grep -q '^Files: 65535'"
check "bsdtar lists 65,536" test "$(bsdtar -tf "$many_part" | wc -l)" -eq 65536

echo "mvpack large: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
