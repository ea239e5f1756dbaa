# x86_64 Linux on the second C library of Debian's musl-tools (x86_64-linux-musl-gcc): the static library and
# C programs, built against that library's headers and linked with it alone. The C++ sources
# compile with the host g++ on its own C++ headers (templates and inline code only: the library
# calls no C++ runtime) and the second C library's headers in place of the host's.
#   cmake -S tests/c_library -B build-musl --toolchain cmake/toolchains/x86_64-linux-musl.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-linux-musl-gcc)
set(CMAKE_CXX_COMPILER g++)

execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gcc_major OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -print-file-name=include OUTPUT_VARIABLE gcc_include
  OUTPUT_STRIP_TRAILING_WHITESPACE)
# The host's search order with the second C library's headers in place of /usr/include.
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem /usr/include/c++/${gcc_major} \
-isystem /usr/include/x86_64-linux-gnu/c++/${gcc_major} -isystem ${gcc_include} \
-isystem /usr/include/x86_64-linux-musl -include ${CMAKE_CURRENT_LIST_DIR}/x86_64-linux-musl.h")
# Programs link as C, statically: the second C library and nothing of the host's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Static programs of this host's architecture run here as they are.
set(CMAKE_CROSSCOMPILING_EMULATOR "")
