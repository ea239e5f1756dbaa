# Windows i686 with MinGW-w64's GCC (Debian: g++-mingw-w64-i686-posix); tests under Wine's
# 32-bit side (Debian: wine32, an i386 package, beside wine64).
#   cmake -S . -B build-mingw-i686 --toolchain cmake/toolchains/i686-w64-mingw32.cmake
set(QEFGCVT_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
