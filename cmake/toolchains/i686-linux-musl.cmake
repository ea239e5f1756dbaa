# i686 Linux on the second C library: Debian's musl:i386 and musl-dev:i386 unpacked (not installed,
# as they would replace g++-multilib) below QEFGCVT_MUSL_I386_ROOT, and the host gcc in -m32 mode
# pointed at them: that library's headers in place of the host's, and static programs linked
# with its start files and libc alone. The C++ sources compile with the host g++ -m32 on its own
# C++ headers and the second C library's headers, as in x86_64-linux-musl.cmake.
# scripts/stages/61-musl.sh unpacks the packages:
#   cmake -S tests/c_library -B build-musl-i686 --toolchain cmake/toolchains/i686-linux-musl.cmake \
#     -DQEFGCVT_MUSL_I386_ROOT=<folder the two packages are unpacked into>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

set(QEFGCVT_MUSL_I386_ROOT "" CACHE PATH "Where musl:i386 and musl-dev:i386 are unpacked")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QEFGCVT_MUSL_I386_ROOT)
set(musl_include ${QEFGCVT_MUSL_I386_ROOT}/usr/include/i386-linux-musl)
set(musl_lib ${QEFGCVT_MUSL_I386_ROOT}/usr/lib/i386-linux-musl)
if(NOT EXISTS ${musl_lib}/libc.a)
  message(FATAL_ERROR "QEFGCVT_MUSL_I386_ROOT (${QEFGCVT_MUSL_I386_ROOT}) holds no unpacked musl-dev:i386")
endif()

execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gcc_major OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(name include crtbeginT.o crtend.o libgcc.a libgcc_eh.a)
  execute_process(COMMAND gcc -m32 -print-file-name=${name} OUTPUT_VARIABLE gcc_${name}
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
set(CMAKE_C_FLAGS_INIT "-m32 -nostdinc -isystem ${musl_include} -isystem ${gcc_include}")
# The host's search order for -m32 with the second C library's headers in place of /usr/include.
set(CMAKE_CXX_FLAGS_INIT "-m32 -nostdinc -isystem /usr/include/c++/${gcc_major} \
-isystem /usr/include/x86_64-linux-gnu/c++/${gcc_major}/32 -isystem ${gcc_include} \
-isystem ${musl_include} -include ${CMAKE_CURRENT_LIST_DIR}/x86_64-linux-musl.h")
# Programs link as C, statically, with the second C library's start files and libc and nothing of
# the host's but the compiler's own helpers.
set(CMAKE_C_LINK_EXECUTABLE "<CMAKE_C_COMPILER> -m32 -static -nostdlib <FLAGS> <CMAKE_C_LINK_FLAGS> \
<LINK_FLAGS> ${musl_lib}/crt1.o ${musl_lib}/crti.o ${gcc_crtbeginT.o} <OBJECTS> -o <TARGET> \
<LINK_LIBRARIES> -L${musl_lib} -lc ${gcc_libgcc.a} ${gcc_libgcc_eh.a} -lc ${gcc_crtend.o} \
${musl_lib}/crtn.o")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Static i686 programs run here as they are.
set(CMAKE_CROSSCOMPILING_EMULATOR "")
