#!/usr/bin/env bash
# The demo: the life of the product, an installation of the bundled demo payload by the
# setup program and its removal by the uninstaller.
#
# It copies demo/payload, adding one larger file generated here (not kept in the repository)
# so that the progress window stays on screen long enough for its picture, and lays out a
# distribution folder as a distributor does, with the build's mvpack.exe: setup.dat packed
# under the password built into the packer and the setup program alike, setup.exe,
# readme.txt, license.txt and a setup.ini that starts the installation by itself
# (AutoRun=1), skips the final message (FinalMessage=0) and installs into the demo folder,
# not into Program Files. The payload ships the uninstaller remvalo.exe
# of this build in its SYSTEM folder, as a distributor ships it: the installation puts it
# into the system folder, so that both uninstall shortcuts are made. The Wine prefix inside
# the demo folder is the demo's machine (demo/machine), a 64-bit Windows on which the 32-bit
# setup.exe runs through WOW64: its 32-bit system folder (syswow64, which setup.exe knows as
# C:\windows\system32) receives the system-folder files, and the destination already holds
# the teacher's settings file of an earlier installation, which a preserved file of the
# payload must not replace.
#
# Then the distributor's signature: setup.exe, which carries mvpack's record of the parts'
# sizes and SHA-256 digests, is signed with osslsigncode and a test certificate made here
# with openssl (a release uses the distributor's code-signing certificate). The demo shows
# that the signature verifies, that it covers the record (one byte of the record changed and
# it no longer verifies), and that a copy of the distribution whose setup.dat was re-packed
# with one file changed is refused by the signed setup.exe with its message and exit code
# 1603, the destination as it was.
#
# The signed setup.exe then runs under Wine on a virtual screen (demo-screen.sh), and the demo shows
# what the installation left: the installed tree, the system-folder files and the folder of
# the machine they went to, the uninstall log, the shortcuts with their targets, the entry in
# the list of installed programs, and the
# screenshots of the main and the progress window. Then it starts what the "Morvane
# Uninstall" shortcut starts (its target with its arguments), answers the uninstaller's
# question with Yes, photographs the question and the final message, and shows what is left:
# only the system folder's files. It fails (non-zero) when the installation or the removal
# did not happen as it should, so it is a smoke test of both programs as well.
#
# With --gui the same distribution, without AutoRun and FinalMessage, runs interactively on
# the display of $DISPLAY; what it installed is shown afterwards, and then the uninstaller
# runs interactively too.
#
# Usage: demo.sh WINDOWS_BUILD_DIR [--gui] (the Windows build that runs on this machine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-loader.sh"  # $WINE, the loader that runs the build's programs here
build=$(cd "$1" && pwd)
gui=${2:-}

# The generated file: base64 text, which decodes slowly for its size (literals only).
readonly LARGE_FILE=TEACHER/lesson-archive.dat
readonly LARGE_FILE_RAW_BYTES=36000000
readonly SCREEN="-screen 0 1024x768x24"
readonly wine_fonts=/usr/share/wine/fonts

machine=$root/demo/machine
work=$build/demo
payload=$work/payload
dist=$work/dist
install_dir=$work/ZI4Morvane
shots=$work/screenshots
export MORVANE_WINEPREFIX=$work/wineprefix
setup_exe=$build/app/setup.exe
# The demo's programs are 64-bit only on a machine that runs no 32-bit programs, where the
# Makefile hands it the 64-bit test build (scripts/windows-toolchain.sh; the product is
# built 32-bit apart from it): the PE header's machine field is then x86-64 (0x8664).
programs_are_64bit() {
  local pe_header
  pe_header=$(od -An -tu4 -j60 -N4 "$setup_exe" | tr -d ' ')
  [ "$(od -An -tx1 -j$((pe_header + 4)) -N2 "$setup_exe" | tr -d ' ')" = 6486 ]
}
# The machine's system folder as setup.exe reaches it: for a 32-bit setup.exe the 32-bit
# one (syswow64; a 32-bit-only machine, WINEARCH=win32, has none other than system32).
machine_system_folder() {
  local windows=$MORVANE_WINEPREFIX/drive_c/windows
  if [ -d "$windows/syswow64" ] && ! programs_are_64bit; then
    echo "$windows/syswow64"
  else
    echo "$windows/system32"
  fi
}
signing=$work/signing
tampered=$work/dist-tampered
remvalo_exe=$build/uninstaller/remvalo.exe
helper=$build/tools/mvdemo/mvdemo.exe
packer=$build/tools/mvpack/mvpack.exe
log_name=tmorvaneql4.log
group_name="Morvane for ZI4"

problems=()
problem() { problems+=("$*"); }

die() { echo "demo: $*" >&2; exit 1; }

# A Linux path as Windows programs under Wine see it (drive Z: is the Linux root).
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

# A Windows path of the demo's machine as a Linux path.
linux_path() {
  local path=${1//\\//}
  case ${path:0:2} in
    [Cc]:) printf '%s/drive_c%s' "$MORVANE_WINEPREFIX" "${path:2}" ;;
    [Zz]:) printf '%s' "${path:2}" ;;
    *) printf '%s' "$path" ;;
  esac
}

wine_run() { "$root/scripts/wine-run.sh" "$@"; }
# Waits until every Wine process of the demo's machine has ended, so that the next program
# starts with the screen (or none) that it is given.
wine_settle() { WINEPREFIX=$MORVANE_WINEPREFIX wineserver -w; }

# The payload: the demo's stand-ins and the large file. In path order the stand-ins
# Morvane.chm and others come before it, so the progress window shows the copying of files
# while its bar moves.
make_payload() {
  rm -rf "$payload"
  cp -r "$root/demo/payload" "$payload"
  cp "$remvalo_exe" "$payload/SYSTEM/remvalo.exe"
  head -c "$LARGE_FILE_RAW_BYTES" /dev/urandom | base64 >"$payload/$LARGE_FILE"
}

# The override file for setup.exe, in the Windows profile-file layout; mvpack copies it in.
write_override_file() {
  local unattended=$1
  {
    printf '[Main]\r\n'
    printf 'InstallDir=%s\r\n' "$(windows_path "$install_dir")"
    if [ "$unattended" = yes ]; then
      printf 'AutoRun=1\r\n'
      printf 'FinalMessage=0\r\n'
    fi
  } >"$work/setup.ini"
}

lay_out_distribution() {
  rm -rf "$dist" "$install_dir" "$shots"
  mkdir -p "$shots"
  cp -r "$machine/ZI4Morvane" "$install_dir"
  make_payload
  write_override_file "$([ "$gui" = --gui ] && echo no || echo yes)"
  echo "== mvpack: the distribution folder"
  wine_run "$packer" -q --setup "$(windows_path "$setup_exe")" \
    --readme "$(windows_path "$root/demo/readme.txt")" --license "$(windows_path "$root/demo/license.txt")" \
    --ini "$(windows_path "$work/setup.ini")" "$(windows_path "$payload")" "$(windows_path "$dist")" ||
    die "mvpack could not make the distribution folder"
  wine_settle
  wine_run "$packer" -l "$(windows_path "$dist")" | tr -d '\r' | sed 's/^/  /'
  wine_settle
}

# The signature's check as osslsigncode gives it: its verdict and the two digests.
verify_signature() {
  local output verdict
  output=$(osslsigncode verify -CAfile "$signing/cert.pem" -in "$1" 2>&1)
  verdict=$?
  printf '%s\n' "$output" | grep -E 'message digest *:|Subject:|Signature verification:' | sort -u | sed 's/^[[:space:]]*/  /'
  return $verdict
}

sign_distribution() {
  echo; echo "== signing setup.exe with osslsigncode (a test certificate made here with openssl)"
  rm -rf "$signing" && mkdir -p "$signing"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Morvane demo distributor (test only)" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null ||
    die "openssl could not make the test certificate"
  osslsigncode sign -certs "$signing/cert.pem" -key "$signing/key.pem" -n "Morvane" -h sha256 \
    -in "$dist/setup.exe" -out "$signing/setup.exe" >/dev/null || die "osslsigncode could not sign setup.exe"
  mv "$signing/setup.exe" "$dist/setup.exe"
  verify_signature "$dist/setup.exe" || problem "the signature of setup.exe does not verify"

  local record
  record=$(grep -obUaF MVRECORD "$dist/setup.exe" | tail -n 1 | cut -d: -f1)
  [ -n "$record" ] || { problem "setup.exe carries no record of the parts"; return; }
  echo "== one byte of the record of the parts (at byte $record of setup.exe) changed in a copy"
  cp "$dist/setup.exe" "$signing/changed-record.exe"
  printf '\x02' | dd of="$signing/changed-record.exe" bs=1 seek=$((record + 8)) conv=notrunc status=none
  if verify_signature "$signing/changed-record.exe"; then problem "a changed record kept the signature valid"; fi
}

# The destination's files with their sizes and times, and its folders.
destination_state() {
  (cd "$install_dir" && find . -type f -printf '%P %s %T@\n' && find . -type d -printf '%P/\n') | sort
}

# The attack the signature and the record stop: setup.dat re-packed with one file of other
# text, under the same password, beside the signed setup.exe. Refused before anything stays.
run_tampered_copy() {
  echo; echo "== a copy of the signed distribution whose setup.dat was re-packed with TEACHER/lessons.txt changed"
  rm -rf "$tampered" "$work/payload-tampered" "$work/repacked"
  cp -r "$dist" "$tampered"
  cp -r "$payload" "$work/payload-tampered"
  printf 'Lessons replaced by someone with write access to the share.\r\n' >"$work/payload-tampered/TEACHER/lessons.txt"
  wine_run "$packer" -q "$(windows_path "$work/payload-tampered")" "$(windows_path "$work/repacked")" ||
    die "mvpack could not pack the changed payload"
  wine_settle
  cp "$work/repacked/setup.dat" "$tampered/setup.dat"
  printf '[Main]\r\nInstallDir=%s\r\nAutoRun=1\r\nFinalMessage=0\r\n' "$(windows_path "$install_dir")" >"$tampered/setup.ini"
  mkdir -p "$work/screenshots-tampered"
  # On the virtual screen, watched like the installation below: the watch answers the
  # error box and reports it with the exit code.
  local before after watched
  before=$(destination_state)
  watched=$(xvfb-run -a -s "$SCREEN" bash "$root/scripts/demo-screen.sh" \
    "$helper" "$work/screenshots-tampered" "main" watch "$(windows_path "$tampered/setup.exe")" 2>&1 |
    sed '/^wine: Read access denied for device/d') || true
  wine_settle
  after=$(destination_state)
  printf '%s\n' "$watched" | grep -E 'showed a message|exit code' | sed 's/^demo: /  /'
  grep -q 'was changed after the distribution was made' <<<"$watched" ||
    problem "the changed distribution was not refused as changed"
  grep -q 'exit code: 1603' <<<"$watched" || problem "the changed distribution did not end with exit code 1603"
  if [ "$before" = "$after" ]; then
    echo "  the destination $install_dir is as it was"
  else
    problem "the refused run changed the destination"
  fi
}

# The demo's machine: a Wine prefix that keeps between demos, without what an earlier demo
# installed there.
prepare_machine() {
  local managed=$1
  # Without a window manager on the virtual screen, Wine draws the window frames itself.
  wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null
  wine_settle
  find "$MORVANE_WINEPREFIX/drive_c/users" -type d -name "$group_name" -prune -exec rm -rf {} +
  system_dir=$(machine_system_folder)
  (cd "$root/demo/payload/SYSTEM" && find . -type f) | while read -r file; do rm -f "$system_dir/$file"; done
  rm -f "$system_dir/remvalo.exe"
  # Wine draws the buttons of the window frames with its Marlett font, which it finds only
  # in the machine's own font folder.
  if [ -f "$wine_fonts/marlett.ttf" ]; then cp "$wine_fonts/marlett.ttf" "$MORVANE_WINEPREFIX/drive_c/windows/Fonts/"; fi
}

run_unattended() {
  echo "== installing, unattended, on a virtual screen"
  prepare_machine N
  # Wine remarks that the volume label of drive Z: (the Linux root) is unreadable.
  xvfb-run -a -s "$SCREEN" bash "$root/scripts/demo-screen.sh" \
    "$helper" "$shots" "main progress" watch "$(windows_path "$dist/setup.exe")" 2>&1 |
    sed '/^wine: Read access denied for device/d' || problem "the unattended run failed (see above)"
  wine_settle
}

run_interactively() {
  [ -n "${DISPLAY:-}" ] || die "the interactive demo needs a display (DISPLAY is not set)"
  echo "== setup.exe on $DISPLAY: install, or exit, as you like"
  prepare_machine Y
  wine_run "$dist/setup.exe" || true
  wine_settle
}

show_installed_tree() {
  echo; echo "== installed into $install_dir"
  (cd "$install_dir" && find . -mindepth 1 -printf '%y %s %P\n' | sort -k3) |
    while read -r type size path; do
      if [ "$type" = d ]; then
        printf '  %10s  %s/\n' "" "$path"
      elif cmp -s "$machine/ZI4Morvane/$path" "$install_dir/$path"; then
        printf '  %10d  %s   (kept from the earlier installation, not replaced)\n' "$size" "$path"
      else
        printf '  %10d  %s\n' "$size" "$path"
      fi
    done
}

show_system_files() {
  local machine_folder=${system_dir#"$MORVANE_WINEPREFIX/drive_c/"}
  echo; echo "== ${1:-into the system folder}: C:\\windows\\system32 to setup.exe, on this machine C:\\${machine_folder//\//\\}"
  (cd "$payload/SYSTEM" && find . -type f -printf '%P\n' | sort) | while read -r file; do
    if [ -f "$system_dir/$file" ]; then printf '  %10d  %s\n' "$(stat -c %s "$system_dir/$file")" "$file"; fi
  done
}

# Under WOW64 nothing of the payload may land in the 64-bit system folder.
check_system_folder() {
  local native=$MORVANE_WINEPREFIX/drive_c/windows/system32 file
  [ "$system_dir" != "$native" ] || return 0
  while read -r file; do
    [ ! -e "$native/$file" ] || problem "in the 64-bit system folder, where 32-bit programs never look: $file"
  done < <(cd "$root/demo/payload/SYSTEM" && find . -type f -printf '%P\n')
}

# The log's lines as UTF-8 without their line ends; it is written in the ANSI code page.
log_lines() { iconv -f CP1251 -t UTF-8 "$install_dir/UNINST/$log_name" | tr -d '\r'; }

show_uninstall_log() {
  echo; echo "== the uninstall log, UNINST\\$log_name"
  log_lines | sed 's/^/  /'
}

show_shortcuts() {
  echo; echo "== the shortcuts"
  local links=()
  mapfile -t links < <(log_lines | grep -i '\.lnk$')
  [ ${#links[@]} -gt 0 ] || return 0
  local report target
  report=$(wine_run "$helper" links "${links[@]}" | tr -d '\r') || problem "a shortcut could not be read"
  wine_settle
  printf '%s\n' "$report" | sed 's/^/  /'
  # The machine's files as the 64-bit shell that opens the shortcuts sees them.
  while read -r target; do
    [ -e "$(linux_path "$target")" ] || problem "a shortcut's target is not there for the shell: $target"
  done < <(printf '%s\n' "$report" | sed -n 's/^ *target: *//p')
}

# Wine's own list of installed programs ("key|||name"), as `wine uninstaller --list` gives it.
installed_programs() {
  WINEPREFIX=$MORVANE_WINEPREFIX WINEDEBUG=-all "$WINE" uninstaller --list 2>/dev/null | tr -d '\r'
}

# The installation's entry in the list of installed programs (the 32-bit view of the
# Uninstall key), with its values as the registry holds them.
show_installed_programs() {
  echo; echo "== the list of installed programs (wine uninstaller --list)"
  local listed key
  listed=$(installed_programs)
  printf '%s\n' "$listed" | sed 's/^/  /'
  key=$(printf '%s\n' "$listed" | sed -n 's/^\(Morvane [0-9A-F]\{8\}\)|||Morvane$/\1/p' | head -n 1)
  if [ -z "$key" ]; then
    problem "Morvane is not in the list of installed programs"
    return
  fi
  echo; echo "== its entry: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$key (32-bit view)"
  WINEPREFIX=$MORVANE_WINEPREFIX WINEDEBUG=-all "$WINE" reg query \
    "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$key" /reg:32 2>/dev/null |
    tr -d '\r' | sed -n 's/^ \{4\}/  /p'
  wine_settle
}

show_screenshots() {
  echo; echo "== screenshots"
  local shot
  for shot in "$shots"/*.png; do
    if [ -f "$shot" ]; then echo "  $shot ($(identify -format '%wx%h' "$shot"))"; fi
  done
}

# What a payload file should be once installed: the file of the payload, or the file of the
# earlier installation that it must not replace.
expected_file() {
  if [ -f "$machine/ZI4Morvane/$1" ]; then echo "$machine/ZI4Morvane/$1"; else echo "$payload/$1"; fi
}

# What a complete installation of the demo payload leaves; each miss is a problem.
check_installation() {
  local log=$install_dir/UNINST/$log_name
  if [ ! -s "$log" ]; then
    problem "no uninstall log ($log): the installation did not happen"
    return
  fi
  [ ! -e "$install_dir/TEMP" ] || problem "the staging folder TEMP was left behind"
  local file
  while read -r file; do
    case $file in
      SYSTEM/*) cmp -s "$payload/$file" "$system_dir/${file#SYSTEM/}" || problem "not in the system folder: $file" ;;
      *)
        cmp -s "$(expected_file "$file")" "$install_dir/$file" || problem "not installed as expected: $file"
        log_lines | grep -qixF "$(windows_path "$install_dir/$file")" || problem "not in the uninstall log: $file"
        ;;
    esac
  done < <(cd "$payload" && find . -type f -printf '%P\n')
  local links=() link
  mapfile -t links < <(log_lines | grep -i '\.lnk$')
  [ ${#links[@]} -eq 5 ] || problem "${#links[@]} shortcuts in the uninstall log, expected 5"
  for link in "${links[@]}"; do
    [ -f "$(linux_path "$link")" ] || problem "shortcut missing: $link"
  done
}

# The uninstaller, started as the "Morvane Uninstall" shortcut starts it: on the virtual
# screen with its question answered Yes, or interactively.
uninstall_link() { log_lines | grep -i '\\Morvane Uninstall\.lnk$' | head -n 1; }

run_uninstaller_unattended() {
  local link=$1
  echo; echo "== uninstalling through \"$link\", unattended, on a virtual screen"
  xvfb-run -a -s "$SCREEN" bash "$root/scripts/demo-screen.sh" \
    "$helper" "$shots" "uninstall-question uninstall-final" uninstall "$link" 2>&1 |
    sed '/^wine: Read access denied for device/d' || problem "the uninstaller did not run through (see above)"
  wine_settle
}

# What the shortcut starts, run on $DISPLAY until the person there is done with it.
run_uninstaller_interactively() {
  local link=$1
  echo; echo "== uninstalling through \"$link\" on $DISPLAY: answer as you like"
  wine_run "$helper" start "$link" | tr -d '\r' | sed 's/^/  /' || problem "the uninstall shortcut could not be run"
  wine_settle
}

# After a complete removal only the system folder's files are left: a listed file that
# stays, the installation folder or the program group is a problem.
show_what_is_left() {
  local listed=("$@") line
  echo; echo "== left after uninstalling"
  for line in "${listed[@]}"; do
    if [ -e "$(linux_path "$line")" ]; then
      echo "  $line"
      problem "left after uninstalling: $line"
    fi
  done
  if [ -e "$install_dir" ]; then
    (cd "$install_dir" && find . -mindepth 1 -printf '  %P\n')
    problem "the installation folder is left: $install_dir"
  else
    echo "  nothing of the installation folder $install_dir"
  fi
  if find "$MORVANE_WINEPREFIX/drive_c/users" -type d -name "$group_name" | grep -q .; then
    problem "the program group \"$group_name\" is left"
  else
    echo "  nothing of the program group \"$group_name\""
  fi
  if installed_programs | grep -q '|||Morvane$'; then
    problem "Morvane is still in the list of installed programs"
  else
    echo "  nothing in the list of installed programs (wine uninstaller --list)"
  fi
  show_system_files "still in the system folder, as an uninstaller leaves shared files"
}

uninstall() {
  local link listed=()
  link=$(uninstall_link)
  if [ -z "$link" ]; then
    problem "no \"Morvane Uninstall\" shortcut in the uninstall log"
    return
  fi
  mapfile -t listed < <(log_lines | tail -n +2)
  if [ "$gui" = --gui ]; then run_uninstaller_interactively "$link"; else run_uninstaller_unattended "$link"; fi
  if [ "$gui" = --gui ] && [ -e "$install_dir/UNINST/$log_name" ]; then
    echo "the uninstaller ended without uninstalling"
    return
  fi
  show_what_is_left "${listed[@]}"
}

check_screenshots() {
  local name
  for name in main progress uninstall-question uninstall-final; do
    [ -s "$shots/$name-window.png" ] || problem "no screenshot of the $name window"
  done
}

report() {
  if [ -s "$install_dir/UNINST/$log_name" ]; then
    show_installed_tree
    show_system_files
    show_uninstall_log
    show_shortcuts
    show_installed_programs
  elif [ "$gui" = --gui ]; then
    echo "setup.exe ended without installing"
    return 0
  fi
  check_installation
  check_system_folder
  [ ${#problems[@]} -gt 0 ] || uninstall
  if [ "$gui" != --gui ]; then
    show_screenshots
    check_screenshots
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    echo; echo "== THE DEMO FAILED"
    printf '  %s\n' "${problems[@]}"
    return 1
  fi
  echo; echo "The demo installation and its removal are complete."
}

for program in "$setup_exe" "$remvalo_exe" "$helper" "$packer"; do
  [ -f "$program" ] || die "$program is missing: build the targets setup, remvalo, mvdemo and mvpack of $build first"
done
if programs_are_64bit; then
  echo "== this machine runs no 32-bit programs: the demo runs the 64-bit test build in $build;" \
       "the product that a distributor ships is the 32-bit build (make windows)"
fi
lay_out_distribution
echo "== the distribution folder: $dist"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{printf "  %10d  %s\n", $5, $NF}')
sign_distribution
run_tampered_copy
if [ "$gui" = --gui ]; then run_interactively; else run_unattended; fi
report
