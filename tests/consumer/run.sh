#!/usr/bin/env bash
# Builds the consumer against an installed qefgcvt_r by every route, from C and from C++, checks
# how each program is linked, and runs it:
#   tests/consumer/run.sh [--i686] WORK_DIR [PREFIX]
# PREFIX is what `cmake --install --prefix` was given; without it, the system's own directories
# hold the library (the Debian packages). The routes: find_package (qefgcvt_r::qefgcvt_r shared,
# then static with qefgcvt_r_USE_STATIC_LIBS, and qefgcvt_r::qefgcvt_r_static), pkg-config from
# CMake, and plain compiler lines: pkg-config's flags, pkg-config --static into a fully static
# program, and -lqefgcvt_r; the same for libqefgcvt_charconv (qefgcvt_r::qefgcvt_charconv,
# pkg-config qefgcvt_charconv, -lqefgcvt_charconv).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain=()
arch=()
if [ "${1:-}" = --i686 ]; then
  toolchain=(--toolchain "$here/../../cmake/toolchains/i686-linux-gnu.cmake")
  arch=(-m32)
  # pkg-config's own search path is the host's: the i386 one instead.
  export PKG_CONFIG_LIBDIR=/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig
  shift
fi
work=$1
prefix=${2:-}
cmake_args=()
plain=()
if [ -n "$prefix" ]; then
  export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  export LD_LIBRARY_PATH=$prefix/lib
  cmake_args=(-DCMAKE_PREFIX_PATH="$prefix")
  plain=(-I"$prefix/include" -L"$prefix/lib")
fi
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "consumer: $*" >&2
  exit 1
}

# check PROGRAM shared|static [LIBRARY]: a shared program binds the library's functions at its
# version from its .so.1, a static one holds them itself; then it runs and its checks pass.
# LIBRARY: qefgcvt_r (the header's qfcvt_r and qecvt_r, which are qefgcvt_qfcvt_r and
# qefgcvt_qecvt_r, QEFGCVT_R_1.1; the plain names never bound), the default, or qefgcvt_charconv
# (qefgcvt_to_chars, qefgcvt_to_chars_shortest, qefgcvt_strtold and qefgcvt_from_chars,
# QEFGCVT_CHARCONV_1).
check() {
  local program=$1 kind=$2 library=${3:-qefgcvt_r} functions version count
  if [ "$library" = qefgcvt_r ]; then
    functions='qefgcvt_qfcvt_r|qefgcvt_qecvt_r' version=QEFGCVT_R_1.1 count=2
    if readelf --dyn-syms -W "$program" | grep -E ' UND (qfcvt_r|qecvt_r)\b'; then
      fail "$program binds the plain names, which the platform's C library may define too"
    fi
  else
    functions='qefgcvt_to_chars|qefgcvt_to_chars_shortest|qefgcvt_strtold|qefgcvt_from_chars'
    version=QEFGCVT_CHARCONV_1 count=4
  fi
  if [ "$kind" = shared ]; then
    readelf -dW "$program" | grep "NEEDED.*\[lib$library\.so\.1\]" >/dev/null ||
      fail "$program does not load lib$library.so.1"
    [ "$(readelf --dyn-syms -W "$program" | grep -cE "UND ($functions)@$version\b")" -eq $count ] ||
      fail "$program does not bind $functions at version $version"
  else
    if readelf -dW "$program" | grep "lib$library" >/dev/null; then fail "$program loads the shared library"; fi
    [ "$(nm "$program" | grep -cE " T ($functions)\$")" -eq $count ] ||
      fail "$program does not hold $functions"
  fi
  "$program" >"$program.log" || { cat "$program.log"; fail "$program failed its checks"; }
  echo "   $(basename "$program") ($kind): $(tail -n 1 "$program.log")"
}

for language in C CXX; do
  if [ "$language" = C ]; then
    source=$here/consumer.c charconv_source=$here/charconv_consumer.c compiler=cc std=()
  else
    source=$here/consumer.cpp charconv_source=$here/charconv_consumer.cpp compiler=c++ std=(-std=c++17)
  fi
  for use_static in OFF ON; do
    dir=$work/$language-static-$use_static
    echo "== consumer, $language, CMake, qefgcvt_r_USE_STATIC_LIBS=$use_static"
    cmake -S "$here" -B "$dir" "${toolchain[@]}" "${cmake_args[@]}" -DCONSUMER_LANGUAGE=$language \
      -Dqefgcvt_r_USE_STATIC_LIBS=$use_static >/dev/null
    cmake --build "$dir" >/dev/null
    check "$dir/via_find_package" "$([ $use_static = ON ] && echo static || echo shared)"
    check "$dir/via_find_package_static" static
    check "$dir/via_pkg_config" shared
    check "$dir/charconv_via_find_package" "$([ $use_static = ON ] && echo static || echo shared)" qefgcvt_charconv
    check "$dir/charconv_via_find_package_static" static qefgcvt_charconv
    check "$dir/charconv_via_pkg_config" shared qefgcvt_charconv
  done

  echo "== consumer, $language, compiler lines"
  flags=(-Wall -Wextra -Werror "${arch[@]}")
  # shellcheck disable=SC2046  # pkg-config's output is a list of words
  $compiler "${flags[@]}" "$source" $(pkg-config --cflags --libs qefgcvt_r) -o "$work/$language-pkg-config"
  check "$work/$language-pkg-config" shared
  # shellcheck disable=SC2046
  $compiler "${flags[@]}" -static "$source" $(pkg-config --static --cflags --libs qefgcvt_r) \
    -o "$work/$language-pkg-config-static"
  check "$work/$language-pkg-config-static" static
  $compiler "${flags[@]}" "$source" "${plain[@]}" -lqefgcvt_r -o "$work/$language-plain"
  check "$work/$language-plain" shared

  # shellcheck disable=SC2046
  $compiler "${flags[@]}" "${std[@]}" "$charconv_source" $(pkg-config --cflags --libs qefgcvt_charconv) \
    -o "$work/$language-charconv-pkg-config"
  check "$work/$language-charconv-pkg-config" shared qefgcvt_charconv
  # shellcheck disable=SC2046
  $compiler "${flags[@]}" "${std[@]}" -static "$charconv_source" \
    $(pkg-config --static --cflags --libs qefgcvt_charconv) -o "$work/$language-charconv-pkg-config-static"
  check "$work/$language-charconv-pkg-config-static" static qefgcvt_charconv
  $compiler "${flags[@]}" "${std[@]}" "$charconv_source" "${plain[@]}" -lqefgcvt_charconv \
    -o "$work/$language-charconv-plain"
  check "$work/$language-charconv-plain" shared qefgcvt_charconv
done
