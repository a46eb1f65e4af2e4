#!/usr/bin/env bash
# Prints the CMake toolchain file of the Windows build on this machine. The programs are
# 32-bit (cmake/mingw-w64.cmake), as the product is; on a machine whose kernel runs no 32-bit
# programs Wine cannot run them, so the build and its tests there are 64-bit
# (cmake/mingw-w64-x64.cmake), with the same sources: everything but the WOW64 cases is
# tested the same way. Says so on standard error.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/wine-loader.sh"
if [ "$WINE_RUNS_32BIT" = 1 ]; then
  echo "$here/cmake/mingw-w64.cmake"
else
  echo "windows: this machine runs no 32-bit programs (32-bit Wine cannot start); the Windows" \
       "build and its tests are 64-bit here, the 32-bit-only cases are left out" >&2
  echo "$here/cmake/mingw-w64-x64.cmake"
fi
