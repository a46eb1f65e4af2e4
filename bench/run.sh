#!/usr/bin/env bash
# Speed and memory of mvunzip against the common unzip tools, and of mvpack against zip -9,
# with hyperfine.
#
# Deflate: a corpus of about 70 MB from this machine's own files (headers from /usr/include,
# programs from /usr/bin), packed with zip -9; test (mvunzip -t, unzip -tqq, 7z t) and
# extraction to /dev/shm (mvunzip, unzip, 7z x, bsdtar); and the corpus as one tar in a
# one-entry archive, tested against libdeflate-gunzip -t of the same tar as gzip -9 (one
# stream on one core). The pre-Deflate methods: the three archives of ../shared/bench. Prints each peer's mean time, our ratio to the fastest peer, and
# our peak memory on a small and a large archive (it should not grow with the archive).
# The directory rebuild of a damaged archive: mvunzip -t on about 49 MB of entries that
# announce data descriptors and have none (craft_zips), which the rebuild reads once.
# The traditional decryption alone (crypt_bench, MB/s). With a Windows build as well, its
# rows under Wine follow (bench/windows.sh): its decoders against these, its
# decryption, and the installation of the demo payload by setup.exe against NSIS.
# Usage: bench/run.sh LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
windows_build=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
shared=$(cd "$root/../shared" && pwd)
mvunzip=$build/tools/mvunzip/mvunzip
work=$build/bench
runs=${BENCH_RUNS:-5}
mkdir -p "$work"

# --- the Deflate corpus ------------------------------------------------------------------
take_files() {  # take_files DIR BYTES DEST: copy sorted regular files until BYTES are taken
  local src=$1 limit=$2 dest=$3 total=0 size
  while IFS= read -r -d '' f; do
    size=$(stat -c %s "$f")
    [ "$size" -gt 0 ] && [ "$size" -lt 8000000 ] || continue
    mkdir -p "$dest/$(dirname "${f#$src/}")"
    cp "$f" "$dest/${f#$src/}" 2>/dev/null || continue
    total=$((total + size))
    [ "$total" -lt "$limit" ] || break
  done < <(find "$src" -type f -print0 | sort -z)
}
if [ ! -f "$work/corpus.zip" ]; then
  echo "bench: building the corpus"
  rm -rf "$work/corpus"
  take_files /usr/include 35000000 "$work/corpus/include"
  take_files /usr/bin 35000000 "$work/corpus/bin"
  (cd "$work" && zip -9 -r -q corpus.zip corpus)
fi
small=$work/small.zip
[ -f "$small" ] || (cd "$work" && zip -9 -q small.zip "$(unzip -Z1 corpus.zip | grep -v '/$' | head -n 1)")
# One large file, the whole corpus as a tar: a single Deflate stream, as a one-entry zip -9
# archive for us and as gzip -9 for libdeflate.
if [ ! -f "$work/single.zip" ] || [ ! -f "$work/single.tar.gz" ]; then
  echo "bench: building the single-stream case"
  tar -cf "$work/single.tar" -C "$work" corpus
  gzip -9 -c "$work/single.tar" > "$work/single.tar.gz"
  rm -f "$work/single.zip"
  (cd "$work" && zip -9 -q single.zip single.tar)
  rm -f "$work/single.tar"
fi
echo "bench: corpus $(du -sm "$work/corpus" | cut -f1) MB in $(du -m "$work/corpus.zip" | cut -f1) MB, $(unzip -Z1 "$work/corpus.zip" | wc -l) entries"

# --- helpers -----------------------------------------------------------------------------
# compare TITLE N COMMAND...: one hyperfine run over all commands; the first N are ours, the
# rest the peers. Prints every mean time, and each of ours as a ratio to the fastest peer.
compare() {
  local title=$1 ours=$2; shift 2
  local csv=$work/result.csv
  echo; echo "== $title"
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-csv "$csv" "$@" >/dev/null 2>&1 ||
    hyperfine --warmup 1 --runs "$runs" --style none --export-csv "$csv" "$@" >/dev/null
  awk -F, -v ours="$ours" 'NR > 1 { gsub(/"/, "", $1); t[NR - 1] = $2; n[NR - 1] = $1 }
    END {
      best = 0
      for (i = ours + 1; i < NR; i++) if (best == 0 || t[i] < best) best = t[i]
      for (i = 1; i < NR; i++) printf "  %-70s %8.3f s\n", n[i], t[i]
      for (i = 1; i <= ours && best > 0; i++)
        printf "  ratio to the fastest peer: %.2f  (%s)\n", t[i] / best, n[i]
    }' "$csv"
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
load() { echo "bench: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

out=/dev/shm/morvane-bench
cleanup() { rm -rf "$out"; }
trap cleanup EXIT
mkdir -p "$out"
one="$mvunzip --threads 1"  # one core: the decoders' own speed
load

# --- Deflate -----------------------------------------------------------------------------
compare "Deflate, one stream of $(du -m "$work/single.zip" | cut -f1) MB, test on one core" 1 \
  "$one -t -q $work/single.zip" "libdeflate-gunzip -t $work/single.tar.gz"
# The decoder alone against libdeflate's library, both into memory (the tool above also pays
# for its whole-file output buffer's page faults): target at most 1.10.
if [ -x "$build/bench/inflate_bench" ]; then
  echo "  in memory, best of $runs (inflate_bench; target at most 1.10):"
  "$build/bench/inflate_bench" "$work/single.zip" "$runs" | sed 's/^/    /'
fi
compare "Deflate corpus, test: one core, then every core" 2 \
  "$one -t -q $work/corpus.zip" "$mvunzip -t -q $work/corpus.zip" \
  "unzip -tqq $work/corpus.zip" "7z t $work/corpus.zip"
compare "Deflate corpus, extract to /dev/shm: one core, then every core" 2 \
  "$one -q -o -d $out/ours1 $work/corpus.zip" "$mvunzip -q -o -d $out/ours $work/corpus.zip" \
  "unzip -qq -o -d $out/unzip $work/corpus.zip" "7z x -y -o$out/7z $work/corpus.zip" \
  "bsdtar -xf $work/corpus.zip -C $out"
echo
echo "== peak memory of mvunzip -t (one core / every core)"
echo "  small archive: $(peak_kb $one -t -q "$small") KB / $(peak_kb "$mvunzip" -t -q "$small") KB"
echo "  corpus:        $(peak_kb $one -t -q "$work/corpus.zip") KB / $(peak_kb "$mvunzip" -t -q "$work/corpus.zip") KB"
echo "  one stream:    $(peak_kb $one -t -q "$work/single.zip") KB"

# --- packing: mvpack against zip -9 -P ------------------------------------------------------
# The same corpus packed with encryption under the build's password: mvpack into its
# distribution folder, zip -9 into one archive. Targets: mvpack's part within 1% of zip's
# size, its time at most 0.6 of zip's. mvpack refuses names that Windows could not keep
# apart (the headers hold xt_CONNMARK.h beside xt_connmark.h), so both pack the corpus
# without the second name of each such pair.
mvpack=$build/tools/mvpack/mvpack
password=$(sed -n 's/^MORVANE_ARCHIVE_PASSWORD:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ ! -d "$work/pack-corpus" ]; then
  cp -r "$work/corpus" "$work/pack-corpus"
  (cd "$work" && find pack-corpus -depth | sort |
    awk '{ folded = tolower($0); if (folded in seen) print; else seen[folded] = 1 }' |
    while IFS= read -r path; do rm -rf "$path"; done)
fi
echo
echo "== Packing the corpus: mvpack against zip -9 -P"
(
  cd "$work"
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-csv "$work/result.csv" \
    --prepare "rm -f $out/zip-corpus.zip" \
    "$mvpack -q pack-corpus $out/mvpack-dist" "zip -9 -q -r -P $password $out/zip-corpus.zip pack-corpus" >/dev/null
)
ours_bytes=$(stat -c %s "$out/mvpack-dist/setup.dat")
zip_bytes=$(stat -c %s "$out/zip-corpus.zip")
awk -F, -v ours="$ours_bytes" -v peer="$zip_bytes" 'NR > 1 { t[NR] = $2 }
  END {
    printf "  mvpack     %8.3f s  %12d bytes\n", t[2], ours
    printf "  zip -9 -P  %8.3f s  %12d bytes\n", t[3], peer
    printf "  time ratio mvpack/zip: %.2f (target at most 0.60)\n", t[2] / t[3]
    printf "  size ratio mvpack/zip: %.4f (target at most 1.01)\n", ours / peer
  }' "$work/result.csv"

# Peak memory of mvpack: flat in the size of the files. The large case is one sparse file of
# 6 GiB (zeros with a few marks, so the disk is not filled), a ZIP64 entry.
echo
echo "== peak memory of mvpack"
echo "  corpus:               $(cd "$work" && peak_kb "$mvpack" -q pack-corpus "$out/mvpack-memory") KB"
large=$work/large-payload
rm -rf "$large" && mkdir -p "$large"
truncate -s 6G "$large/video.bin"
printf 'marks' | dd of="$large/video.bin" bs=1 seek=$((4 << 30)) conv=notrunc status=none
printf 'notes\n' > "$large/notes.txt"
large_run=$(/usr/bin/time -f '%e %M' "$mvpack" -q "$large" "$out/mvpack-large" 2>&1 >/dev/null | tail -n 1)
echo "  one file of 6 GiB:    ${large_run#* } KB, ${large_run%% *} s"
rm -rf "$large" "$out/mvpack-large" "$out/mvpack-memory"

# --- the pre-Deflate methods -------------------------------------------------------------
for method in shrink implode; do
  zipfile=$shared/bench/legacy-$method.zip
  compare "${method^}, test: one core, then every core" 2 \
    "$one -t -q $zipfile" "$mvunzip -t -q $zipfile" "unzip -tqq $zipfile" "7z t $zipfile"
done
# No peer decodes Reduce: it is measured against Implode of the same content, on one core.
reduce=$shared/bench/legacy-reduce2.zip
compare "Reduce (factor 2), test on one core, against Implode of the same content" 1 \
  "$one -t -q $reduce" "$one -t -q $shared/bench/legacy-implode.zip"
bytes=$(unzip -Zt "$reduce" | awk '{ print $3 }')
awk -F, -v bytes="$bytes" 'NR == 2 { printf "  Reduce: %.0f MB/s of output\n", bytes / $2 / 1e6 }' "$work/result.csv"

# --- the directory rebuild ----------------------------------------------------------------
# 3,000 entries of 16 KiB that announce data descriptors and have none, and no directory: the
# rebuild's slowest case. mvunzip ends with 1 (every entry's sizes are unknown), so hyperfine
# ignores the exit code.
rebuild=$work/descriptorless.zip
[ -f "$rebuild" ] || "$build/tests/zip/craft_zips" --descriptorless "$rebuild" 3000 16384
echo
echo "== Directory rebuild, test: $(($(stat -c %s "$rebuild") / 1000000)) MB, 3,000 entries announcing data descriptors without them"
hyperfine -N -i --warmup 1 --runs "$runs" --style none --export-csv "$work/result.csv" "$mvunzip -t -q $rebuild" >/dev/null
awk -F, 'NR == 2 { gsub(/"/, "", $1); printf "  %-70s %8.3f s\n", $1, $2 }' "$work/result.csv"

echo
echo "== Traditional decryption (one core)"
echo "  $("$build/bench/crypt_bench" 64 3)"
echo
echo "== SHA-256 of the payload record (libcrypto, one core)"
echo "  $("$build/bench/sha256_bench" 64 3)"
echo
load

if [ -n "$windows_build" ]; then
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/bench/windows.sh" "$build" "$windows_build"
fi
