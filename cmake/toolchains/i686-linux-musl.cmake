# i686 Linux on the second C library: Debian's musl:i386 and musl-dev:i386 unpacked (not installed,
# as they would replace g++-multilib) below QEFGCVT_MUSL_I386_ROOT, with their specs file for the
# host gcc in -m32 mode pointed there: the static library and C programs, built against that
# library's headers and linked with it alone. The C++ sources compile with the host g++ -m32 on its
# own C++ headers and the second C library's headers in place of the host's, as in
# x86_64-linux-musl.cmake. scripts/stages/61-musl.sh unpacks the packages:
#   cmake -S tests/c_library -B build-musl-i686 --toolchain cmake/toolchains/i686-linux-musl.cmake \
#     -DQEFGCVT_MUSL_I386_ROOT=<folder the two packages are unpacked into>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

set(QEFGCVT_MUSL_I386_ROOT "" CACHE PATH "Where musl:i386 and musl-dev:i386 are unpacked")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QEFGCVT_MUSL_I386_ROOT)
set(musl_root ${QEFGCVT_MUSL_I386_ROOT})
if(NOT EXISTS ${musl_root}/usr/lib/i386-linux-musl/musl-gcc.specs)
  message(FATAL_ERROR "QEFGCVT_MUSL_I386_ROOT (${musl_root}) holds no unpacked musl-dev:i386")
endif()
set(musl_specs ${musl_root}/musl-gcc.specs)
if(NOT EXISTS ${musl_specs})
  file(READ ${musl_root}/usr/lib/i386-linux-musl/musl-gcc.specs specs)
  string(REPLACE "/usr/" "${musl_root}/usr/" specs "${specs}")
  file(WRITE ${musl_specs} "${specs}")
endif()

execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gcc_major OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -m32 -print-file-name=include OUTPUT_VARIABLE gcc_include
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_C_FLAGS_INIT "-m32 -specs ${musl_specs}")
# The host's search order for -m32 with the second C library's headers in place of /usr/include.
set(CMAKE_CXX_FLAGS_INIT "-m32 -nostdinc -isystem /usr/include/c++/${gcc_major} \
-isystem /usr/include/x86_64-linux-gnu/c++/${gcc_major}/32 -isystem ${gcc_include} \
-isystem ${musl_root}/usr/include/i386-linux-musl \
-include ${CMAKE_CURRENT_LIST_DIR}/x86_64-linux-musl.h")
# Programs link as C, statically: the second C library and nothing of the host's. The specs file
# replaces the link line, so the linker is told the 32-bit format itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,-m,elf_i386")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Static i686 programs run here as they are.
set(CMAKE_CROSSCOMPILING_EMULATOR "")
