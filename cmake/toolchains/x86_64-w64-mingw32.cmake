# Windows x86_64 with MinGW-w64's GCC (Debian: g++-mingw-w64-x86-64-posix); tests under Wine
# (Debian: wine64).
#   cmake -S . -B build-mingw --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake
set(QEFGCVT_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
