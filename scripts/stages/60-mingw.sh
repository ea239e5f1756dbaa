# Windows x86_64 and i686 (x86_64-w64-mingw32 and i686-w64-mingw32, Debian's
# g++-mingw-w64-x86-64-posix and g++-mingw-w64-i686-posix): the DLLs of libqefgcvt_r and
# libqefgcvt_charconv, their import libraries and static libraries, and the whole GoogleTest
# suite, GoogleTest built from Debian's sources by the cross compiler, run under Wine (wine64,
# and wine32 for i686) in a Wine prefix of its own. What Windows lacks (dlsym(RTLD_NEXT), UTF-8
# and per-thread locales, a printf that follows the rounding mode) narrows the tests that need
# it, as tests/support.h and tests/CMakeLists.txt say.
require_i386_architecture
require_packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386
export WINEDEBUG=-all WINEPREFIX=$ROOT/build-mingw-wine  # one prefix, 64- and 32-bit, for both
mkdir -p "$WINEPREFIX"
# The prefix is set up, and Wine's services started, once before any test, under a server that
# stays up for the stage: a test started while Wine sets the prefix up can fail at once, and
# services started by a test hold its output open, so that ctest waits for them to end.
stop_wine_server() { /usr/lib/wine/wineserver64 -k 2>/dev/null || true; }
trap stop_wine_server EXIT  # the server ends with the stage, passed or failed
stop_wine_server  # a server left from an earlier run would refuse -p
/usr/lib/wine/wineserver64 -p >/dev/null 2>&1 </dev/null
"$ROOT/cmake/toolchains/wine-run.sh" wineboot --init >/dev/null 2>&1 </dev/null
# The platform's printf is an oracle to nearest only there: four times the cases, one mode in four.
export QEFGCVT_DIFFERENTIAL_CASES=4000000
declare -A MINGW_BUILD=([x86_64-w64-mingw32]=build-mingw [i686-w64-mingw32]=build-mingw-i686)
for triplet in x86_64-w64-mingw32 i686-w64-mingw32; do
  dir=${MINGW_BUILD[$triplet]}
  build_and_test "$dir" --toolchain "$ROOT/cmake/toolchains/$triplet.cmake"
  for library in qefgcvt_r qefgcvt_charconv; do
    for file in bin/lib$library.dll src/lib$library.dll.a src/lib$library.a; do
      [ -e "$ROOT/$dir/$file" ] || { echo "$dir: $file is missing"; exit 1; }
    done
  done
  echo "== $dir: each library's DLL, import library and static library"
done
