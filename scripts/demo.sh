#!/usr/bin/env bash
# The demo: packs the bundled payload (demo/payload) with the build's password into
# setup.dat, as the setup program expects it, then lists, tests and extracts it with the
# command-line tool of both builds (Linux, and Windows under Wine) and shows what arrived.
# Usage: demo.sh BUILD_DIR PASSWORD
set -euo pipefail
build=$(cd "$1" && pwd)
password=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$build/demo
rm -rf "$work"
mkdir -p "$work"

(cd "$root/demo/payload" && TZ=UTC zip -q -X -r -P "$password" "$work/setup.dat" .)
echo "== the payload: $work/setup.dat"
linux=$build/linux/tools/mvunzip/mvunzip
"$linux" -l "$work/setup.dat"

echo; echo "== test with the Linux tool"
"$linux" -t -P "$password" "$work/setup.dat"

echo; echo "== extract with the Linux tool"
"$linux" -o -P "$password" -d "$work/linux" "$work/setup.dat"

echo; echo "== extract with the Windows tool under Wine"
"$root/scripts/wine-run.sh" "$build/windows/tools/mvunzip/mvunzip.exe" -o -P "$password" \
  -d "Z:$work/windows" "Z:$work/setup.dat"

echo; echo "== what arrived"
(cd "$work/linux" && find . -type f | sort | while read -r f; do printf '  %-28s %6d bytes\n' "$f" "$(stat -c %s "$f")"; done)
if diff -r "$root/demo/payload" "$work/linux" >/dev/null && diff -r "$root/demo/payload" "$work/windows" >/dev/null; then
  echo "Both extractions equal the payload byte for byte."
else
  echo "The extractions differ from the payload."; exit 1
fi
