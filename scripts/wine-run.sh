#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and headless, in a prefix of its own. The
# prefix lives in the build folder of the program (MORVANE_WINEPREFIX overrides it) and is
# created on first use (a 64-bit prefix, which runs the 32-bit programs through WOW64, or a
# 32-bit one when WINEARCH=win32); concurrent first uses wait for each other.
#
# A prefix holds Wine's own programs and libraries as they were when it was made: one made
# before the Wine installation changed (before 32-bit Wine was added, say) fails every
# program with "could not load kernel32.dll". So the prefix keeps a stamp of the installed
# Wine packages and of its architecture, and is made anew when the stamp no longer matches.
set -euo pipefail
program=$1
build_dir=$(cd "$(dirname "$program")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
export WINEPREFIX=${MORVANE_WINEPREFIX:-$build_dir/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
readonly stamp_file=$WINEPREFIX/morvane-wine-stamp
source "$(dirname "$0")/wine-loader.sh"

# The installed Wine packages with their architectures and versions, and the prefix's kind.
wine_stamp() {
  echo "prefix ${WINEARCH:-win64}"
  if command -v dpkg-query >/dev/null; then
    dpkg-query -W -f '${Package}:${Architecture} ${Version} ${db:Status-Status}\n' \
      'wine*' 'libwine*' 2>/dev/null | grep ' installed$' | sort
  else
    "$WINE" --version
  fi
}

prefix_is_current() {
  [ -f "$WINEPREFIX/system.reg" ] && [ -f "$stamp_file" ] && [ "$(cat "$stamp_file")" = "$stamp" ]
}

stamp=$(wine_stamp)
if ! prefix_is_current; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if ! prefix_is_current; then
      if [ -e "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
      fi
      "$WINE" wineboot -i >/dev/null 2>&1
      wineserver -w
      printf '%s\n' "$stamp" >"$stamp_file"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$WINE" "$@"
