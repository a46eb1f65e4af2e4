#!/usr/bin/env bash
# mvunzip on ZIP64 archives too large to make by hand in a unit test: an entry of 5 GiB packed
# by zip from a sparse file, and an archive over 4 GiB whose second entry lies past the first
# 4 GiB (made here as a sparse file, so that it takes no room on the disk). Listed with their
# real sizes and tested on both builds; extracted on Linux (under Wine the test mode keeps
# the run short). The slowest test of the tool: it decodes and checks 5 GiB.
# Usage: mvunzip_large_test.sh MVUNZIP TESTDATA WORKDIR [RUNNER]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mvunzip_common.sh"
trap 'rm -rf "$work"' EXIT

big=$((5 * 1024 * 1024 * 1024))
big_crc=0x193838c3  # CRC-32 of 5 GiB of zero bytes
exit_code() {  # exit_code EXPECTED ARGS...
  local expected=$1; shift
  mvunzip "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  sed -i 's/\r$//' "$work/out" "$work/err"
  [ "$got" -eq "$expected" ] || { echo "  mvunzip $*: exit $got, expected $expected"; cat "$work/err"; return 1; }
}
le() {  # le N BYTES: N in BYTES little-endian bytes, as printf escapes
  local i out=
  for ((i = 0; i < $2; i++)); do out+=$(printf '\\x%02x' $((($1 >> (8 * i)) & 255))); done
  printf '%s' "$out"
}

src=$work/src
mkdir -p "$src"
truncate -s "$big" "$src/big.bin"
printf 'after the big one\n' >"$src/small.txt"
small_crc=$(gzip -c "$src/small.txt" | tail -c 8 | head -c 4 | od -An -tu4 | tr -d ' ')

# --- a 5 GiB entry packed by zip ------------------------------------------------------------
(cd "$src" && zip -q -1 "$work/zip.zip" big.bin small.txt)
zipped=$(native "$work/zip.zip")
check "zip: list" exit_code 0 -l "$zipped"
check "zip: the real size listed" grep -qE "^ *$big .* big.bin$" "$work/out"
check "zip: the total" grep -qE "^ *$((big + 18)) .* 2 entries$" "$work/out"
check "zip: test" exit_code 0 -t "$zipped"
check "zip: both entries tested" test "$(grep -c 'testing: .* OK' "$work/out")" -eq 2
if [ -z "$runner" ]; then
  check "zip: extraction" exit_code 0 -q -d "$work/x" "$zipped"
  check "zip: 5 GiB written" test "$(stat -c %s "$work/x/big.bin")" -eq "$big"
  check "zip: the small one after it" cmp -s "$src/small.txt" "$work/x/small.txt"
  rm -rf "$work/x"
fi

# --- an archive over 4 GiB: big.bin stored, small.txt after it ------------------------------
# ZIP64 fields for what passes 32 bits: big.bin's sizes (local and central), small.txt's
# offset (central), the directory's offset (ZIP64 end record; the end record holds 0xFFFFFFFF).
over=$work/over.zip
at_small=$((30 + 7 + 20 + big))
{ printf "$(le 0x04034b50 4)$(le 45 2)$(le 0 2)$(le 0 2)$(le 0x50221883 4)$(le $big_crc 4)"
  printf "$(le 0xFFFFFFFF 4)$(le 0xFFFFFFFF 4)$(le 7 2)$(le 20 2)big.bin"
  printf "$(le 1 2)$(le 16 2)$(le $big 8)$(le $big 8)"; } >"$over"
truncate -s "$at_small" "$over"  # big.bin's data: a hole of zeros
{ printf "$(le 0x04034b50 4)$(le 10 2)$(le 0 2)$(le 0 2)$(le 0x50221883 4)$(le "$small_crc" 4)"
  printf "$(le 18 4)$(le 18 4)$(le 9 2)$(le 0 2)small.txt"
  cat "$src/small.txt"; } >>"$over"
central=$(stat -c %s "$over")
{ printf "$(le 0x02014b50 4)$(le 45 2)$(le 45 2)$(le 0 2)$(le 0 2)$(le 0x50221883 4)$(le $big_crc 4)"
  printf "$(le 0xFFFFFFFF 4)$(le 0xFFFFFFFF 4)$(le 7 2)$(le 20 2)$(le 0 6)$(le 32 4)$(le 0 4)big.bin"
  printf "$(le 1 2)$(le 16 2)$(le $big 8)$(le $big 8)"
  printf "$(le 0x02014b50 4)$(le 45 2)$(le 10 2)$(le 0 2)$(le 0 2)$(le 0x50221883 4)$(le "$small_crc" 4)"
  printf "$(le 18 4)$(le 18 4)$(le 9 2)$(le 12 2)$(le 0 6)$(le 32 4)$(le 0xFFFFFFFF 4)small.txt"
  printf "$(le 1 2)$(le 8 2)$(le $at_small 8)"; } >>"$over"
end64=$(stat -c %s "$over")
size=$((end64 - central))
{ printf "$(le 0x06064b50 4)$(le 44 8)$(le 45 2)$(le 45 2)$(le 0 8)$(le 2 8)$(le 2 8)$(le $size 8)$(le "$central" 8)"
  printf "$(le 0x07064b50 4)$(le 0 4)$(le "$end64" 8)$(le 1 4)"
  printf "$(le 0x06054b50 4)$(le 0 4)$(le 2 2)$(le 2 2)$(le $size 4)$(le 0xFFFFFFFF 4)$(le 0 2)"; } >>"$over"
overname=$(native "$over")
check "over 4 GiB: unzip agrees" unzip -tq "$over" small.txt
check "over 4 GiB: list" exit_code 0 -l "$overname"
check "over 4 GiB: big.bin's real size" grep -qE "^ *$big .* big.bin$" "$work/out"
check "over 4 GiB: small.txt listed" grep -qE "^ *18 .* small.txt$" "$work/out"
check "over 4 GiB: the entry past 4 GiB tests" exit_code 0 -t "$overname" small.txt
check "over 4 GiB: tested OK" grep -q "testing: small.txt .*OK" "$work/out"
if [ -z "$runner" ]; then
  check "over 4 GiB: the entry past 4 GiB extracts" exit_code 0 -q -d "$work/y" "$overname" small.txt
  check "over 4 GiB: as it was" cmp -s "$src/small.txt" "$work/y/small.txt"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
