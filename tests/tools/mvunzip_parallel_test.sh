#!/usr/bin/env bash
# mvunzip on several workers against itself on one: for each run, standard output, standard
# error, the exit code and the files left must be the same with --threads 1 and --threads 4.
# The ThreadSanitizer build runs this script too.
# Usage: mvunzip_parallel_test.sh MVUNZIP TESTDATA WORKDIR [RUNNER]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mvunzip_common.sh"

tree() { (cd "$1" && find . -type f -exec cksum {} + | sort -k 3; find . -type f -printf '%p %m\n' | sort); }

# run_both NAME [--dest] ARGS...: the run with 1 and with 4 workers; with --dest, each
# extracts into its own copy of $work/start (an empty folder when there is none) given
# with -d, and the two trees are compared too.
run_both() {
  local name=$1; shift
  local with_dest=0
  if [ "$1" = --dest ]; then with_dest=1; shift; fi
  local n dir
  for n in 1 4; do
    dir=$work/run$n
    rm -rf "$dir"; mkdir -p "$dir/dest"
    [ -d "$work/start" ] && cp -a "$work/start/." "$dir/dest/"
    if [ $with_dest -eq 1 ]; then
      mvunzip --threads $n -d "$(native "$dir/dest")" "$@" >"$dir/out" 2>"$dir/err" </dev/null
    else
      mvunzip --threads $n "$@" >"$dir/out" 2>"$dir/err" </dev/null
    fi
    echo $? >"$dir/code"
    sed -i "s/\r$//; s#$dir/dest#DEST#g" "$dir/out" "$dir/err"
  done
  check "$name: output" cmp -s "$work/run1/out" "$work/run4/out"
  check "$name: errors" cmp -s "$work/run1/err" "$work/run4/err"
  check "$name: exit code" cmp -s "$work/run1/code" "$work/run4/code"
  [ $with_dest -eq 1 ] && check "$name: files" diff <(tree "$work/run1/dest") <(tree "$work/run4/dest")
  return 0
}

# --- an archive of many entries, one of them damaged ---------------------------------------
src=$work/src
mkdir -p "$src/a/deep" "$src/b"
for i in $(seq 1 120); do seq 1 $((i * 37)) >"$src/a/file$i.txt"; done
for i in $(seq 1 40); do head -c $((i * 911)) /dev/urandom >"$src/b/blob$i.bin"; done
head -c 300000 /dev/urandom >"$src/b/big.bin"
printf 'deep\n' >"$src/a/deep/note.TXT"
(cd "$src" && zip -q -r "$work/many.zip" . && zip -q -r -P s3cret "$work/locked.zip" a/deep b/blob1.bin b/blob2.bin)
many=$(native "$work/many.zip")
cp "$work/many.zip" "$work/flipped.zip"
header=$(unzip -Zv "$work/many.zip" | awk '$1 == "b/big.bin" { found = 1 } found && /offset of local header/ { print $NF; exit }')
printf '\xff' | dd of="$work/flipped.zip" bs=1 seek=$((header + 5000)) conv=notrunc status=none
flipped=$(native "$work/flipped.zip")

check "--threads without a number" bash -c '"$@" >/dev/null 2>&1; test $? -eq 3' _ $runner "$tool" --threads x -t "$many"
check "--threads 0" bash -c '"$@" >/dev/null 2>&1; test $? -eq 3' _ $runner "$tool" --threads=0 -t "$many"

run_both "test" -t "$many"
run_both "test quiet" -t -q "$many"
run_both "test damaged" -t "$flipped"
run_both "test with pattern" -t "$many" 'a/file1*' '*.TXT'
run_both "test right password" -t -P s3cret "$(native "$work/locked.zip")"
run_both "test wrong password" -t -P wrong "$(native "$work/locked.zip")"
run_both "extract" --dest -o "$many"
run_both "extract damaged" --dest -o "$flipped"
run_both "extract junk paths" --dest -o -j "$many" 'a/*'
mkdir -p "$work/start/a"
printf 'mine\n' >"$work/start/a/file7.txt"
printf 'mine\n' >"$work/start/a/file70.txt"
run_both "keep existing" --dest -n "$many"
run_both "no terminal: keep existing" --dest "$many"
run_both "replace existing" --dest -o "$many"
rm -rf "$work/start"

# --- entries that write to the same place --------------------------------------------------
# Among many others: names that differ in letter case only, a file that a later entry needs
# as a folder, and a folder entry where an earlier entry wrote a file. Each such entry waits
# for the one before it, so the order of the one-worker run holds.
clash=$work/clash
mkdir -p "$clash/one/a" "$clash/two/c" "$clash/three"
for i in $(seq 1 60); do seq 1 $((i * 53)) >"$clash/one/a/f$i.txt"; done
seq 1 5000 >"$clash/one/a/Note.txt"
seq 1 7000 >"$clash/one/a/NOTE.txt"
seq 1 3000 >"$clash/one/c"
printf 'below\n' >"$clash/two/c/d"
seq 1 4000 >"$clash/one/e"
mkdir -p "$clash/three/e"
(cd "$clash/one" && zip -q -r "$work/clash.zip" a/f1*.txt a/Note.txt c a/NOTE.txt e a/f2*.txt a/f3*.txt)
(cd "$clash/two" && zip -q -r "$work/clash.zip" c)
(cd "$clash/three" && zip -q -r "$work/clash.zip" e)
(cd "$clash/one" && zip -q -r "$work/clash.zip" a)
# two entries of one name: a large one, then a small one that replaces it under -o
seq 1 600000 >"$clash/one/dup1.txt"
printf 'the second\n' >"$clash/one/dup2.txt"
(cd "$clash/one" && zip -q "$work/clash.zip" dup1.txt dup2.txt)
for offset in $(grep -obUa 'dup2\.txt' "$work/clash.zip" | cut -d: -f1); do
  printf '1' | dd of="$work/clash.zip" bs=1 seek=$((offset + 3)) conv=notrunc status=none
done
clashing=$(native "$work/clash.zip")
run_both "extract clashing names" --dest -o "$clashing"
run_both "extract clashing names, keep existing" --dest -n "$clashing"

# --- links and folders, made once every worker is done ---------------------------------------
late=$work/late
mkdir -p "$late/d/e" "$late/f"
for i in $(seq 1 30); do seq 1 $((i * 41)) >"$late/d/e/g$i.txt"; seq 1 $((i * 29)) >"$late/f/h$i.txt"; done
ln -s ../../f/h1.txt "$late/d/e/in"
ln -s /etc/passwd "$late/f/out"
chmod 750 "$late/d/e"
touch -d '2003-04-05 06:07:08' "$late/d/e" "$late/d"
touch -d '2004-05-06 07:08:09' "$late/f"
(cd "$late" && zip -q -r -y "$work/late.zip" .)
late_facts() { (cd "$1" && find . -type l -printf '%p -> %l\n' | sort; find . -mindepth 1 -type d -printf '%p %T@ %m\n' | sort); }
run_both "extract links and folders" --dest -o "$(native "$work/late.zip")"
check "links and folders: the same links, folder times and modes" \
  diff <(late_facts "$work/run1/dest") <(late_facts "$work/run4/dest")
check "links and folders: the stored folder time" \
  test "$(find "$work/run4/dest/d" -maxdepth 0 -printf '%TY-%Tm-%Td %TH:%TM:%TS')" = "2003-04-05 06:07:08.0000000000"

# --- archives of other tools -----------------------------------------------------------------
for archive in "$testdata"/modern/* "$testdata"/legacy/sd-*.zip "$testdata"/legacy/zr_*.zip; do
  run_both "$(basename "$archive")" -t "$(native "$archive")"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
