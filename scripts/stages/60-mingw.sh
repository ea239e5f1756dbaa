# Windows x86_64 (x86_64-w64-mingw32, Debian's g++-mingw-w64-x86-64-posix): the DLL, its import
# library and the static library, and the whole GoogleTest suite, GoogleTest built from Debian's
# sources by the cross compiler, run under Wine (wine64) in a Wine prefix of its own. What Windows
# lacks (dlsym(RTLD_NEXT), UTF-8 and per-thread locales, a printf that follows the rounding mode)
# narrows the tests that need it, as tests/support.h and tests/CMakeLists.txt say.
require_packages g++-mingw-w64-x86-64-posix wine64
export WINEPREFIX=$ROOT/build-mingw/wineprefix WINEDEBUG=-all
# The platform's printf is an oracle to nearest only there: four times the cases, one mode in four.
export QEFGCVT_DIFFERENTIAL_CASES=4000000
mkdir -p "$WINEPREFIX"
build_and_test build-mingw --toolchain "$ROOT/cmake/toolchains/x86_64-w64-mingw32.cmake"
for file in bin/libqefgcvt_r.dll src/libqefgcvt_r.dll.a src/libqefgcvt_r.a; do
  [ -e "$ROOT/build-mingw/$file" ] || { echo "build-mingw: $file is missing"; exit 1; }
done
echo "== build-mingw: the DLL, its import library and the static library"
/usr/lib/wine/wineserver64 -k 2>/dev/null || true  # the prefix's server, which outlives the tests
unset WINEPREFIX WINEDEBUG QEFGCVT_DIFFERENTIAL_CASES
