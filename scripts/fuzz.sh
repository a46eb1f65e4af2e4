#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for the given number of seconds each, seeded from the
# shared test archives and the crafted archives of the build (seeds/); the corpora grow in
# the build folder.
# Usage: fuzz.sh BUILD_DIR SECONDS. Fails on the first crash, hang or sanitizer report.
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
shared=$(cd "$root/../shared" && pwd)

fuzzers=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
[ -n "$fuzzers" ] || { echo "fuzz: no fuzzers built in $build/fuzz"; exit 1; }

for fuzzer in $fuzzers; do
  name=$(basename "$fuzzer")
  corpus=$build/corpus/$name
  mkdir -p "$corpus" "$build/artifacts"
  if [ -z "$(ls -A "$corpus")" ]; then
    find "$shared/testdata" "$shared/bench" "$build/seeds" -type f -iname '*.zip' -size -2M -exec cp {} "$corpus/" \;
  fi
  echo "fuzz: $name for ${seconds}s"
  "$fuzzer" "$corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=262144 -print_final_stats=0 -artifact_prefix="$build/artifacts/$name-" \
    >"$build/$name.log" 2>&1 || { tail -n 60 "$build/$name.log"; echo "fuzz: $name FAILED"; exit 1; }
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs)' "$build/$name.log" | tail -n 1 || true
done
echo "fuzz: all fuzzers ran clean"
