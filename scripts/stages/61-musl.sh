# The second C library (Debian's musl-tools, x86_64): the static library built against its
# headers, and the C program of tests/c_library/ linked with it alone, by its C compiler and with
# no C++ library. The program runs the case tables and compares qfcvt_r with that C library's
# own snprintf("%.*Lf") in all four rounding modes.
require_packages musl-tools
echo "== build-musl: tests/c_library/ on x86_64-linux-musl"
cmake -S "$ROOT/tests/c_library" -B "$ROOT/build-musl" -DCMAKE_BUILD_TYPE=Release \
  -DQEFGCVT_WERROR=ON --toolchain "$ROOT/cmake/toolchains/x86_64-linux-musl.cmake" >/dev/null
cmake --build "$ROOT/build-musl" -j "$JOBS"
if grep -q 'stdc++' "$ROOT/build-musl/CMakeFiles/c_library_test.dir/link.txt"; then
  echo "build-musl: the C program links a C++ library"
  exit 1
fi
(cd "$ROOT/build-musl" && ctest -j "$JOBS" --output-on-failure --timeout 600)
