# The whole suite built by clang on LLVM's C++ library, libc++, instead of the default one; the
# test programs must load libc++ (the library itself loads no C++ runtime, which its tests check).
require_packages clang libc++-dev libc++abi-dev
build_and_test build-libcxx --toolchain "$ROOT/cmake/toolchains/clang-libcxx.cmake"
readelf -dW "$ROOT/build-libcxx/tests/conversion_tests" | grep 'NEEDED.*\[libc++\.so\.1\]' >/dev/null ||
  { echo "build-libcxx: the tests do not run on libc++"; exit 1; }
echo "== build-libcxx: the tests ran on libc++"
