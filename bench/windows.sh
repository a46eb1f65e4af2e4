#!/usr/bin/env bash
# The Windows build under Wine, as the users run it: the decoders of the Windows build
# against the 64-bit Linux build on the same archives, the decryption speed of the Windows
# build, and the installation of the demo payload by setup.exe against an NSIS installer of
# the same files, with mvunzip.exe's extraction of the same setup.dat as the floor.
#
# Wine runs with a prefix of its own (inside WINDOWS_BUILD_DIR/bench) and a persistent
# wineserver, so that a start of a Windows program costs about 0.1 s; that start-up is
# measured (mvunzip.exe testing a one-file archive) and taken off the 32-bit rows. The
# installations need a screen: run.sh starts this script inside xvfb-run. There is no window
# manager (Managed=N), so nothing but the programs themselves draws.
#
# Installation row: the demo payload (demo/payload, the uninstaller of this build in its
# SYSTEM folder and a 48 MB base64 file, one large entry) packed by mvpack into setup.dat
# beside setup.exe, with a setup.ini that starts the installation by itself (AutoRun=1)
# and ends it without the final message (FinalMessage=0); and an installer made by
# makensis of the same files (solid zlib, the same five shortcuts, an uninstaller written
# into UNINST) run with /S. Both install into a fresh copy of the demo's destination on
# every run, with their program group removed before it.
#
# WINDOWS_BUILD_DIR is the Windows build that runs here: the 32-bit product build, or on a
# machine that runs no 32-bit programs the 64-bit test build (the Makefile's choice, from
# scripts/windows-toolchain.sh), whose rows then say so; the shipped programs are 32-bit.
#
# Usage: bench/windows.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR (after run.sh made the corpus)
set -euo pipefail
linux=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
shared=$(cd "$root/../shared" && pwd)
work=$linux/bench
runs=${BENCH_RUNS:-5}
out=/dev/shm/morvane-bench-windows

mvunzip=$linux/tools/mvunzip/mvunzip
mvunzip_exe=$win/tools/mvunzip/mvunzip.exe
crypt_bench_exe=$win/bench/crypt_bench.exe
sha256_bench_exe=$win/bench/sha256_bench.exe
setup_exe=$win/app/setup.exe
remvalo_exe=$win/uninstaller/remvalo.exe
mvpack=$linux/tools/mvpack/mvpack
password=$(sed -n 's/^MORVANE_ARCHIVE_PASSWORD:[A-Z]*=//p' "$win/CMakeCache.txt")
readonly group_name="Morvane for ZI4"
readonly large_file=TEACHER/lesson-archive.dat
readonly large_file_raw_bytes=36000000

export MORVANE_WINEPREFIX=$win/bench/wineprefix
export WINEPREFIX=$MORVANE_WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# The loader that runs the build's programs here ($WINE: the 64-bit one where the machine
# runs no 32-bit programs and the build is the 64-bit test build).
source "$root/scripts/wine-loader.sh"

# A Linux path as Windows programs under Wine see it (drive Z: is the Linux root).
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
# The same in single quotes, for a hyperfine command line (its splitting takes backslashes
# as escapes outside quotes).
quoted_windows_path() { printf "'%s'" "$(windows_path "$1")"; }
load() { echo "bench: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

# hyperfine over the commands; the mean times, in order, one a line.
mean_times() {
  local csv=$out/result.csv
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-csv "$csv" "$@" >/dev/null
  awk -F, 'NR > 1 { print $2 }' "$csv"
}

# --- can this machine run the build's programs at all? ------------------------------------
mkdir -p "$out" "$(dirname "$MORVANE_WINEPREFIX")"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT
probe_status=0
probe=$("$root/scripts/wine-run.sh" "$mvunzip_exe" -t -q "$(windows_path "$work/small.zip")" 2>&1) ||
  probe_status=$?
if [ "$probe_status" -ne 0 ]; then
  echo
  echo "== Windows build: skipped, its programs do not run here under Wine (exit code $probe_status)"
  printf '%s\n' "$probe" | grep -v '^[[:space:]]*$' | tail -n 1 | sed 's/^/  /' || true
  if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1 && [ -e /lib/ld-linux.so.2 ]; then
    echo "  this kernel runs no 32-bit x86 programs, and 32-bit Wine is one"
  fi
  exit 0
fi
# One wineserver for every run that follows: starting Wine then costs about 0.1 s.
wineserver -p
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# --- the decoders of the Windows build against the Linux build ------------------------------
# Start-up: mvunzip.exe testing a one-file archive of a few kilobytes.
startup=$(mean_times "$WINE $mvunzip_exe --threads 1 -t -q $(quoted_windows_path "$work/small.zip")")
echo
echo "== The Windows build ($(file -b "$mvunzip_exe" | cut -d, -f1)) under Wine against the 64-bit Linux build, test on one core"
printf '  Wine start-up, taken off: %.3f s\n' "$startup"
row() {  # row TITLE ARCHIVE: one archive tested by both builds
  local title=$1 archive=$2 times
  times=$(mean_times "$WINE $mvunzip_exe --threads 1 -t -q $(quoted_windows_path "$archive")" \
    "$mvunzip --threads 1 -t -q $archive")
  awk -v title="$title" -v startup="$startup" 'NR == 1 { w = $1 } NR == 2 { l = $1 }
    END { printf "  %-34s Windows %7.3f s, Linux %7.3f s, ratio %.2f (target at most 1.20)\n",
                 title, w - startup, l, (w - startup) / l }' <<<"$times"
}
row "Deflate, one stream" "$work/single.zip"
row "Deflate corpus" "$work/corpus.zip"
row "Shrink" "$shared/bench/legacy-shrink.zip"
row "Implode" "$shared/bench/legacy-implode.zip"
row "Reduce (factor 2)" "$shared/bench/legacy-reduce2.zip"

echo
echo "== Traditional decryption of the Windows build (one core)"
echo "  $("$WINE" "$crypt_bench_exe" 64 3 | tr -d '\r')"
echo
echo "== SHA-256 of the payload record, the Windows build (CryptoAPI under Wine, one core)"
echo "  $("$WINE" "$sha256_bench_exe" 64 3 | tr -d '\r')"

# --- the installation: setup.exe against NSIS -----------------------------------------------
payload=$work/install-payload
dist=$work/install-dist
nsis_setup=$work/install-nsis.exe
dest=$out/ZI4Morvane
nsis_dest=$out/nsis-ZI4Morvane
floor=$out/floor
if [ ! -f "$payload/$large_file" ] || [ "$remvalo_exe" -nt "$payload/SYSTEM/remvalo.exe" ]; then
  rm -rf "$payload"
  cp -r "$root/demo/payload" "$payload"
  cp "$remvalo_exe" "$payload/SYSTEM/remvalo.exe"
  head -c "$large_file_raw_bytes" /dev/urandom | base64 >"$payload/$large_file"
fi
{
  printf '[Main]\r\n'
  printf 'InstallDir=%s\r\n' "$(windows_path "$dest")"
  printf 'AutoRun=1\r\n'
  printf 'FinalMessage=0\r\n'
} >"$work/install-setup.ini"
rm -rf "$dist"
"$mvpack" -q --setup "$setup_exe" --ini "$work/install-setup.ini" "$payload" "$dist"

# The NSIS installer of the same files: the same bitness as setup.exe.
nsis_target=x86-unicode
case $(file -b "$setup_exe") in PE32+*) nsis_target=amd64-unicode ;; esac
group='$SMPROGRAMS\'$group_name
uninstall_log='"$INSTDIR\UNINST\tmorvaneql4.log"'
cat >"$work/install.nsi" <<EOF
Unicode true
Target $nsis_target
SetCompressor /SOLID zlib
Name "Morvane for ZI4"
OutFile "$nsis_setup"
InstallDir "$(windows_path "$nsis_dest")"
RequestExecutionLevel user
Section
  SetOutPath "\$INSTDIR"
  File /r /x SYSTEM "$payload/*"
  SetOutPath "\$SYSDIR"
  File /r "$payload/SYSTEM/*"
  CreateDirectory "$group"
  CreateDirectory "\$INSTDIR\\UNINST"
  SetOutPath "\$INSTDIR"
  CreateShortCut "$group\\ZI4 Morvane.lnk" "\$INSTDIR\\ZI4Morvane.exe"
  CreateShortCut "$group\\QL BackupMaker.lnk" "\$INSTDIR\\QLBackupMaker.exe"
  CreateShortCut "$group\\Morvane Info.lnk" "\$INSTDIR\\Morvane.chm"
  SetOutPath "\$SYSDIR"
  CreateShortCut "\$INSTDIR\\UNINST\\XarboUninstall.lnk" "\$SYSDIR\\remvalo.exe" '$uninstall_log'
  CreateShortCut "$group\\Morvane Uninstall.lnk" "\$SYSDIR\\remvalo.exe" '$uninstall_log'
  WriteUninstaller "\$INSTDIR\\UNINST\\uninstall.exe"
SectionEnd
Section Uninstall
SectionEnd
EOF
makensis -V1 "$work/install.nsi"

fresh() {  # fresh DEST: the demo's destination as before an installation, no program group
  echo "rm -rf $1 && cp -r $root/demo/machine/ZI4Morvane $1 &&" \
    "find $WINEPREFIX/drive_c/users -type d -name '$group_name' -prune -exec rm -rf {} +"
}
echo
echo "== Installing the demo payload ($(du -m "$dist/setup.dat" | cut -f1) MB setup.dat, one large entry) under Wine, fresh destination per run"
# Exit codes are not judged here (-i): the check of the installed file below is.
hyperfine -N -i --warmup 1 --runs "$runs" --style none --export-csv "$out/install.csv" \
  --prepare "bash -c \"$(fresh "$dest")\"" "$WINE $(quoted_windows_path "$dist/setup.exe")" \
  --prepare "bash -c \"$(fresh "$nsis_dest")\"" \
  "$WINE $(quoted_windows_path "$nsis_setup") /S '/D=$(windows_path "$nsis_dest")'" \
  --prepare "rm -rf $floor" \
  "$WINE $mvunzip_exe -q -o -P $password -d $(quoted_windows_path "$floor") $(quoted_windows_path "$dist/setup.dat")" \
  >/dev/null
[ -f "$dest/$large_file" ] && cmp -s "$dest/$large_file" "$payload/$large_file" ||
  echo "  warning: setup.exe did not install the payload"
awk -F, 'NR > 1 { t[NR - 1] = $2 }
  END {
    printf "  setup.exe             %8.3f s\n", t[1]
    printf "  NSIS installer, /S    %8.3f s\n", t[2]
    printf "  mvunzip.exe, the floor %7.3f s (extracting setup.dat)\n", t[3]
    printf "  ratio setup.exe/NSIS: %.2f (target at most 1.00)\n", t[1] / t[2]
  }' "$out/install.csv"
echo
load
