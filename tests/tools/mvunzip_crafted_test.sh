#!/usr/bin/env bash
# mvunzip on the crafted archives (tests/zip/CraftedArchives.h, written by craft_zips):
# overlapping entries refused as possible zip bombs, end records behind the longest
# comments, ZIP64 part numbers at the limits, data larger than stated, and the small damaged
# shapes the directory rebuild reads. Each case: the exit code of a test run (-t) and a line
# it must print; then what an extraction leaves of the overlapping archives.
# Usage: mvunzip_crafted_test.sh MVUNZIP CRAFT_ZIPS WORKDIR [RUNNER]
set -uo pipefail
tool=$1
craft=$2
work=$3
runner=${4:-}
passed=0
failed=0
rm -rf "$work"
mkdir -p "$work/archives"

# Paths as the tools see them (under Wine the Linux root is drive Z:).
native() { if [ -n "$runner" ]; then printf 'Z:%s' "$1"; else printf '%s' "$1"; fi; }
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
exit_code() {  # exit_code EXPECTED ARGS...: mvunzip's exit code equals EXPECTED
  local expected=$1; shift
  $runner "$tool" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  sed -i 's/\r$//' "$work/out" "$work/err"  # a Windows console ends its lines with CR LF
  [ "$got" -eq "$expected" ] || { echo "  mvunzip $*: exit $got, expected $expected"; cat "$work/err"; return 1; }
}
said() { grep -qF -- "$1" "$work/out" "$work/err"; }

$runner "$craft" "$(native "$work/archives")" || { echo "FAILED: craft_zips"; exit 1; }

zip_bomb=": overlaps another entry's data (possible zip bomb), skipped"
rebuilt="damaged directory, rebuilt from the local headers"
# archive | exit code of -t | a line of the output
while IFS='|' read -r archive code line; do
  check "$archive: exit $code" exit_code "$code" -t "$(native "$work/archives/$archive")"
  check "$archive: says '$line'" said "$line"
done <<EOF_CASES
overlap-nested.zip|1|bomb50.txt$zip_bomb
overlap-range.zip|1|inner.txt$zip_bomb
overlap-range.zip|1|testing: after.txt
comment-65507.zip|0|No errors detected
comment-65535.zip|0|No errors detected
zip64-comment-65487.zip|0|No errors detected
zip64-comment-65535.zip|0|No errors detected
zip64-last-part-ffffffff.zip|1|$rebuilt: 1 entry found
zip64-last-part-7fffffff.zip|1|$rebuilt: 1 entry found
zip64-last-part-7ffffffd.zip|0|No errors detected
zip64-directory-part-ffffffff.zip|1|$rebuilt: 1 entry found
zip64-entry-part-ffffffff.zip|0|No errors detected
zip64-entry-part-missing.zip|1|nowhere.txt: on part 2147483648, after the archive's last part, skipped
larger-than-stated-stored.zip|1|long.txt: data runs past its stated size of 100 bytes
larger-than-stated-deflated.zip|1|long.txt: data runs past its stated size of 100 bytes
descriptors-no-directory.zip|1|testing: third.txt
descriptors-missing.zip|1|part00003.bin: sizes unknown
prefixed.zip|1|1000 bytes in front of the archive
zip64-small.zip|0|No errors detected
EOF_CASES

# Every one of the fifty nested entries is refused, and nothing else is said of them.
exit_code 1 -t "$(native "$work/archives/overlap-nested.zip")"
check "overlap-nested.zip: fifty refused" test "$(grep -c "possible zip bomb" "$work/err")" -eq 50
check "overlap-nested.zip: none tested OK" test "$(grep -c " OK" "$work/out")" -eq 0

# An extraction writes what does not overlap, and nothing of what does.
out=$work/out-range
check "overlap-range.zip: extraction exit 1" exit_code 1 -q -d "$(native "$out")" "$(native "$work/archives/overlap-range.zip")"
check "overlap-range.zip: only after.txt written" test "$(cd "$out" && find . -type f)" = "./after.txt"
out=$work/out-nested
check "overlap-nested.zip: extraction exit 1" exit_code 1 -q -d "$(native "$out")" "$(native "$work/archives/overlap-nested.zip")"
check "overlap-nested.zip: nothing written" test -z "$(find "$out" -type f 2>/dev/null)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
