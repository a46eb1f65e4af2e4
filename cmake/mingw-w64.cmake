# Cross compilation for 32-bit Windows (x86) with Debian's mingw-w64, the posix thread model,
# so that the standard library's threads and mutexes exist. The programs are 32-bit as the
# product they install: one file that runs on every Windows, on 64-bit Windows through WOW64.
# Programs of this build run under Wine through scripts/wine-run.sh, with a prefix of their
# own inside the build folder (a 64-bit prefix, which runs them through WOW64 as well).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
