#!/usr/bin/env bash
# Installs, with apt-get, whatever the builds, tests, demo, benchmarks and fuzzers need and
# this machine does not have yet. Safe to run again: it does nothing when all is present.
set -euo pipefail

# package -> a file or command that shows it is installed
declare -A probe=(
  [g++]=/usr/bin/g++
  [cmake]=/usr/bin/cmake
  [ninja-build]=/usr/bin/ninja
  [make]=/usr/bin/make
  [googletest]=/usr/src/googletest/CMakeLists.txt
  [mingw-w64]=/usr/bin/i686-w64-mingw32-g++-posix
  [wine]=/usr/bin/wine
  [wine64]=/usr/lib/wine/wine64
  # 32-bit Wine beside the 64-bit one: a 64-bit prefix then runs the 32-bit programs of the
  # Windows build through WOW64, as a 64-bit Windows does (the loader of the 32-bit side).
  [wine32:i386]=/usr/lib/wine/wine
  [fonts-wine]=/usr/share/wine/fonts/marlett.ttf
  [xvfb]=/usr/bin/Xvfb
  [xauth]=/usr/bin/xauth
  [clang]=/usr/bin/clang++
  [libclang-rt-14-dev]=/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
  [hyperfine]=/usr/bin/hyperfine
  [zip]=/usr/bin/zip
  [unzip]=/usr/bin/unzip
  [p7zip-full]=/usr/bin/7z
  [libarchive-tools]=/usr/bin/bsdtar
  [imagemagick]=/usr/bin/import
  [time]=/usr/bin/time
  [locales]=/usr/sbin/locale-gen
  [libdeflate-tools]=/usr/bin/libdeflate-gunzip
  # the library, for the bench's row of one Deflate stream decoded in memory
  [libdeflate-dev]=/usr/include/libdeflate.h
  # the bench's peer installer (makensis) and the bitness of the programs it compares
  [nsis]=/usr/bin/makensis
  [file]=/usr/bin/file
  [zlib1g-dev]=/usr/include/zlib.h
  # SHA-256 of mvpack's record of the payload (Linux build); the demo signs setup.exe
  [libssl-dev]=/usr/include/openssl/evp.h
  [osslsigncode]=/usr/bin/osslsigncode
  [libz-mingw-w64-dev]=/usr/i686-w64-mingw32/lib/libz.a
  # zones with summer time for the date conversion tests
  [tzdata]=/usr/share/zoneinfo/Europe/Berlin
)

missing=()
for pkg in "${!probe[@]}"; do
  [ -e "${probe[$pkg]}" ] || missing+=("$pkg")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Packages of another architecture (name:arch) come only once dpkg knows that architecture.
  for pkg in "${missing[@]}"; do
    case $pkg in
      *:*)
        arch=${pkg#*:}
        if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
          $SUDO dpkg --add-architecture "$arch"
        fi
        ;;
    esac
  done
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "setup: done"
fi

# The Russian runs of the installation and the uninstaller tests run Wine under ru_RU.UTF-8,
# which Wine honours (ANSI code page 1251, OEM 866) only when the locale is generated.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "setup: generating the locale ru_RU.UTF-8"
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
