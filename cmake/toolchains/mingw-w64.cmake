# Windows with MinGW-w64's GCC in its POSIX thread model (for std::thread), for the target that
# QEFGCVT_MINGW_TRIPLET names: read by x86_64-w64-mingw32.cmake and i686-w64-mingw32.cmake. Test
# programs run under Wine through wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${QEFGCVT_MINGW_TRIPLET})
set(CMAKE_C_COMPILER ${QEFGCVT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QEFGCVT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QEFGCVT_MINGW_TRIPLET}-windres)

# Libraries and headers from the cross toolchain's tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${QEFGCVT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs hold the toolchain's C++ and thread runtimes, so that no DLL of the toolchain need lie
# beside them; the library's DLL links the toolchain's support code statically as well, and so
# imports from the system's DLLs alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
