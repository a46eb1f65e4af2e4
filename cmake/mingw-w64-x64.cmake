# Cross compilation for 64-bit Windows (x86-64) with Debian's mingw-w64, the posix thread model.
# Not the product's build (that is 32-bit, cmake/mingw-w64.cmake): it serves machines whose
# kernel runs no 32-bit programs, where Wine can run only 64-bit ones, so that the Windows
# code is still tested there, in a build folder of its own beside the 32-bit product
# (scripts/windows-toolchain.sh chooses).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
