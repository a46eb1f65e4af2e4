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
# Usage: bench/windows.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR [installs]
# (after run.sh made the corpus; with "installs", only the installation rows)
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
wineserver -p 2>/dev/null || true  # one may run already (a persistent one from before)
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

only_installs=0
[ "${3:-}" = installs ] && only_installs=1

# --- the decoders of the Windows build against the Linux build ------------------------------
if [ "$only_installs" = 0 ]; then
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
fi

# --- the installations: setup.exe against NSIS, and against the floor ---------------------
# Two payloads: the demo's (one large entry) and the demo's files with 4,000 small text
# files in 200 folders. Each is installed by setup.exe as a teacher watches it (AutoRun),
# by setup.exe /S and by an NSIS installer of the same files /S, each into a fresh copy of
# the demo's destination with no program group before it; mvunzip.exe's extraction of the
# same setup.dat is the floor that no installer of these parts can go below.
setup_phases_exe=$win/bench/setup_phases.exe
payload_root=$work/install-payloads
fresh_dest=$root/demo/machine/ZI4Morvane
# Where the program group lands: the all-users Start menu, or the user's for NSIS.
group_folders="$WINEPREFIX/drive_c/ProgramData $WINEPREFIX/drive_c/users"

# The demo payload: demo/payload, the uninstaller of this build in its SYSTEM folder and a
# 48 MB base64 file.
make_demo_payload() {
  local payload=$1
  rm -rf "$payload"
  cp -r "$root/demo/payload" "$payload"
  cp "$remvalo_exe" "$payload/SYSTEM/remvalo.exe"
  head -c "$large_file_raw_bytes" /dev/urandom | base64 >"$payload/$large_file"
}

# The small-file payload: the product's files and 4,000 text files of 1 to 64 KB (most of
# them small, about 37 MB in all) in 200 folders, the same on every machine.
make_small_payload() {
  local payload=$1
  rm -rf "$payload"
  cp -r "$root/demo/payload" "$payload"
  cp "$remvalo_exe" "$payload/SYSTEM/remvalo.exe"
  awk -v root="$payload/LESSONS" 'BEGIN {
    srand(20261217)
    for (w = 0; w < 600; w++) {
      word = ""; n = 2 + int(rand() * 9)
      for (c = 0; c < n; c++) word = word substr("etaoinshrdlcumwfgypbvkjxqz", 1 + int(rand() * rand() * 26), 1)
      words[w] = word
    }
    for (f = 0; f < 4000; f++) {
      if (f % 20 == 0) { folder = sprintf("%s/UNIT%03d", root, f / 20); system("mkdir -p " folder) }
      u = rand(); size = int(1024 * 64 ^ (u * u))
      file = sprintf("%s/NOTE%04d.TXT", folder, f); written = 0; line = ""
      while (written < size) {
        line = line words[int(rand() * rand() * 600)] " "
        if (length(line) > 70) { printf "%s\r\n", line > file; written += length(line) + 2; line = "" }
      }
      close(file)
    }
  }'
}

# The NSIS installer of a payload, of the same bitness as setup.exe: solid zlib, the same
# five shortcuts, an uninstaller written into UNINST.
make_nsis_installer() {
  local payload=$1 installer=$2 dest=$3 script=$2.nsi target=x86-unicode
  case $(file -b "$setup_exe") in PE32+*) target=amd64-unicode ;; esac
  local group='$SMPROGRAMS\'$group_name
  local uninstall_log='"$INSTDIR\UNINST\tmorvaneql4.log"'
  cat >"$script" <<NSIS
Unicode true
Target $target
SetCompressor /SOLID zlib
Name "Morvane for ZI4"
OutFile "$installer"
InstallDir "$(windows_path "$dest")"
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
NSIS
  makensis -V1 "$script"
}

# The distribution of a payload: setup.exe (or SETUP_PROGRAM) and setup.dat by mvpack, with
# a setup.ini that starts the installation by itself and ends it without the final message.
make_distribution() {
  local payload=$1 dist=$2 dest=$3 program=${4:-$setup_exe}
  printf '[Main]\r\nInstallDir=%s\r\nAutoRun=1\r\nFinalMessage=0\r\n' "$(windows_path "$dest")" >"$dist.ini"
  rm -rf "$dist"
  "$mvpack" -q --setup "$program" --ini "$dist.ini" "$payload" "$dist"
}

fresh() {  # fresh DEST: the demo's destination as before an installation, no program group
  echo "rm -rf $1 && cp -r $fresh_dest $1 &&" \
    "find $group_folders -type d -name '$group_name' -prune -exec rm -rf {} +"
}

# install_rows TITLE PAYLOAD: the four runs of one payload in one hyperfine run, then the
# ratios against NSIS and against the floor.
install_rows() {
  local title=$1 payload=$2 name
  name=$(basename "$payload")
  local dist=$payload_root/$name-dist nsis=$payload_root/$name-nsis.exe
  local dest=$out/$name-dest nsis_dest=$out/$name-nsis-dest floor=$out/$name-floor
  make_distribution "$payload" "$dist" "$dest"
  make_nsis_installer "$payload" "$nsis" "$nsis_dest"
  echo
  echo "== Installing $title: $(find "$payload" -type f | wc -l) files, setup.dat $(du -m "$dist/setup.dat" | cut -f1) MB, fresh destination per run"
  # Exit codes are not judged here (-i): the checks of the installed files below are.
  hyperfine -N -i --warmup 1 --runs "$runs" --style none --export-csv "$out/install.csv" \
    --prepare "bash -c \"$(fresh "$dest")\"" "$WINE $(quoted_windows_path "$dist/setup.exe")" \
    --prepare "bash -c \"$(fresh "$dest")\"" "$WINE $(quoted_windows_path "$dist/setup.exe") /S" \
    --prepare "bash -c \"$(fresh "$nsis_dest")\"" \
    "$WINE $(quoted_windows_path "$nsis") /S '/D=$(windows_path "$nsis_dest")'" \
    --prepare "rm -rf $floor" \
    "$WINE $mvunzip_exe -q -o -P $password -d $(quoted_windows_path "$floor") $(quoted_windows_path "$dist/setup.dat")" \
    >/dev/null
  local missing
  missing=$(cd "$payload" && find . -path ./SYSTEM -prune -o -type f -print |
    while IFS= read -r file; do [ -f "$dest/$file" ] || echo "$file"; done | wc -l)
  [ "$missing" -eq 0 ] || echo "  warning: setup.exe left $missing files of the payload out"
  awk -F, -v nsis_bits="$(file -b "$nsis" | cut -d' ' -f1)" 'NR > 1 { t[NR - 1] = $2 }
    END {
      printf "  setup.exe, visible (AutoRun) %8.3f s\n", t[1]
      printf "  setup.exe /S                 %8.3f s\n", t[2]
      printf "  NSIS installer /S (%s)    %8.3f s\n", nsis_bits, t[3]
      printf "  mvunzip.exe, the floor       %8.3f s (extracting setup.dat)\n", t[4]
      printf "  ratio /S/NSIS:        %.2f (target at most 1.00)\n", t[2] / t[3]
      printf "  ratio visible/NSIS:   %.2f (target at most 1.20)\n", t[1] / t[3]
      printf "  ratio /S/floor:       %.2f (target at most 1.15)\n", t[2] / t[4]
      printf "  ratio visible/floor:  %.2f (target at most 1.40)\n", t[1] / t[4]
    }' "$out/install.csv"
  install_phases "$payload" "$dest"
}

# install_phases PAYLOAD DEST: where the time of each kind of run goes, from setup_phases.exe
# (the product with a clock on its checkpoints), the median of three runs of each.
install_phases() {
  local payload=$1 dest=$2 dist=$payload_root/$(basename "$1")-phases mode run
  [ -f "$setup_phases_exe" ] || return 0
  make_distribution "$payload" "$dist" "$dest" "$setup_phases_exe"
  for mode in visible silent; do
    for run in 1 2 3; do
      bash -c "$(fresh "$dest")"
      local log=$out/phases-$mode-$run.txt
      rm -f "$log"
      echo "$(date +%s%6N) launched" >"$log"
      MORVANE_PHASE_LOG=$(windows_path "$log") "$WINE" "$(windows_path "$dist/setup.exe")" \
        $([ "$mode" = silent ] && echo /S) || true
      echo "$(date +%s%6N) exited" >>"$log"
    done
    echo "  phases, $mode run (ms, median of 3):"
    bash "$root/bench/install-phases.sh" "$out"/phases-$mode-[123].txt | sed 's/^/    /'
  done
}

if [ ! -f "$payload_root/demo/$large_file" ] || [ "$remvalo_exe" -nt "$payload_root/demo/SYSTEM/remvalo.exe" ]; then
  mkdir -p "$payload_root"
  make_demo_payload "$payload_root/demo"
fi
if [ ! -f "$payload_root/small/LESSONS/UNIT199/NOTE3999.TXT" ] ||
   [ "$remvalo_exe" -nt "$payload_root/small/SYSTEM/remvalo.exe" ]; then
  make_small_payload "$payload_root/small"
fi
case $(file -b "$setup_exe") in
  PE32+*) echo
          echo "== Installations: this machine runs no 32-bit programs, and NSIS makes its 64-bit installer"
          echo "   here too; the targets against NSIS are for 32-bit programs, the ones against the floor apply here" ;;
esac
install_rows "the demo payload" "$payload_root/demo"
install_rows "4,000 small files" "$payload_root/small"
echo
load
