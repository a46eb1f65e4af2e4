#!/usr/bin/env bash
# A destination on a full disk: extraction fails to write a file, and the run must take its
# failure path (the data-read error, nothing placed left behind), never report success.
# The small disk is a tmpfs of its own, which needs the right to mount; without it the test
# is skipped (exit 77).
# Usage: full-disk-test.sh SETUP_EXE MVDEMO_EXE PASSWORD
set -euo pipefail
setup_exe=$1
watcher=$2
password=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
readonly SKIP=77
readonly DISK_SIZE=256k
readonly LARGE_FILE_BYTES=2000000   # more than the disk holds

work=$(mktemp -d)
disk=$work/disk
cleanup() {
  umount "$disk" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$disk"
if ! mount -t tmpfs -o size=$DISK_SIZE tmpfs "$disk" 2>/dev/null; then
  echo "skipped: no right to mount a small disk here"
  exit $SKIP
fi

# The payload: a small file that fits, then one that does not.
mkdir -p "$work/payload/DATA" "$work/dist"
echo "fits on the disk" > "$work/payload/ZI4Morvane.exe"
head -c $LARGE_FILE_BYTES /dev/zero | tr '\0' 'x' > "$work/payload/DATA/large.dat"
(cd "$work/payload" && zip -q -X -P "$password" "$work/dist/setup.dat" ZI4Morvane.exe DATA/large.dat)
cp "$setup_exe" "$work/dist/setup.exe"
install_dir=$disk/Morvane
printf '[Main]\r\nInstallDir=Z:%s\r\nAutoRun=1\r\nFinalMessage=1\r\n' "${install_dir//\//\\}" > "$work/dist/setup.ini"

dist_windows="Z:${work//\//\\}\\dist\\setup.exe"
report=$(yes '' | "$root/scripts/wine-run.sh" "$watcher" watch "$dist_windows" 2>/dev/null || true)
echo "$report"

fail() { echo "FAILED: $*"; exit 1; }
grep -q '^message Data-read error. It seems likely that the setup.dat file is corrupted.' <<<"$report" ||
  fail "no data-read error"
grep -q '^message The Morvane system is installed' <<<"$report" && fail "success was reported"
grep -q '^exit 1603' <<<"$report" || fail "the program did not end by itself with the failure path's exit code"
[ ! -e "$install_dir/ZI4Morvane.exe" ] || fail "a placed file was left behind"
[ ! -e "$install_dir/TEMP" ] || fail "the staging folder was left behind"
echo "passed"
