# Sourced by the scripts that run Windows programs: which Wine loader starts them here.
# Debian's `wine` command always starts the 32-bit loader when wine32 is installed, and a
# 64-bit prefix runs 32-bit programs through it (WOW64). Some machines' kernels run no 32-bit
# programs at all: there the 32-bit loader cannot start, only the 64-bit one works, and only
# for 64-bit programs (scripts/windows-toolchain.sh then has the Windows tests run on a
# 64-bit test build, while the product stays 32-bit).
# Sets WINE to the loader; `"$WINE" wineboot`, `"$WINE" wineserver`-free calls go through it.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  WINE=wine
  WINE_RUNS_32BIT=1
else
  WINE=/usr/lib/wine/wine64
  WINE_RUNS_32BIT=0
  export WINELOADER=$WINE
fi
