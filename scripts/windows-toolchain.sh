#!/usr/bin/env bash
# The two Windows builds of this machine, as shell assignments for the Makefile's recipes
# (eval "$(bash scripts/windows-toolchain.sh BUILD [--say])"):
#   product_toolchain        the product's toolchain: 32-bit x86 (cmake/mingw-w64.cmake) on
#                            every machine, since cross-compiling needs no 32-bit kernel; its
#                            folder is BUILD/windows, what a distributor ships.
#   test_dir, test_toolchain the build whose programs the Windows tests and the demo run
#                            under Wine. Where this machine runs 32-bit programs that is the
#                            product build itself. On a machine whose kernel runs no 32-bit
#                            programs, 32-bit Wine cannot start, so the tests run on a 64-bit
#                            build of the same sources in a folder of its own,
#                            BUILD/windows-test64 (cmake/mingw-w64-x64.cmake), without the
#                            cases that need a 32-bit build (the 32-bit prefix, WOW64).
# With --say, the second case is said on standard error.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
source "$here/scripts/wine-loader.sh"
echo "product_toolchain=$here/cmake/mingw-w64.cmake"
if [ "$WINE_RUNS_32BIT" = 1 ]; then
  echo "test_dir=$build/windows"
  echo "test_toolchain=$here/cmake/mingw-w64.cmake"
else
  if [ "${2:-}" = --say ]; then
    echo "windows: this machine runs no 32-bit programs (32-bit Wine cannot start): the Windows" \
         "tests and the demo's installation use a 64-bit test build in $build/windows-test64," \
         "without the 32-bit-only cases; $build/windows holds the 32-bit product" >&2
  fi
  echo "test_dir=$build/windows-test64"
  echo "test_toolchain=$here/cmake/mingw-w64-x64.cmake"
fi
