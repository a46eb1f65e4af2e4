#!/usr/bin/env bash
# Drives mvunzip as a user would and checks exit codes, output and the files it leaves,
# with unzip as the oracle for what the archives hold.
# Usage: mvunzip_test.sh MVUNZIP TESTDATA WORKDIR [RUNNER]
set -uo pipefail
tool=$1
testdata=$2
work=$3
runner=${4:-}
passed=0
failed=0
rm -rf "$work"
mkdir -p "$work"

# Paths as the tool sees them (under Wine the Linux root is drive Z:).
native() { if [ -n "$runner" ]; then printf 'Z:%s' "$1"; else printf '%s' "$1"; fi; }
mvunzip() { $runner "$tool" "$@"; }
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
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
