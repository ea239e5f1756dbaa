#!/bin/sh
# A null buffer is -1 with errno EINVAL, and the caller's own null test after the call holds, in
# every mode a caller compiles in: tests/null_buffer_caller.c built by one C compiler and its C++
# compiler, as C (GNU and ISO modes, and ISO with _GNU_SOURCE) and as C++ (GNU and ISO modes), at
# -O0 to -O3 and -Os, with the platform's <stdlib.h> before the library's header or after it,
# linked with the shared library and run; each build warning-free (-Wall -Wextra -Wpedantic
# -Werror). One line a build; any failure fails the whole.
#   tests/null_buffer_matrix.sh CC CXX INCLUDE_DIR LIBRARY WORK_DIR [FLAG...]
# FLAGs go to every compile and link (-m32 for i686).
set -eu
cc=$1 cxx=$2 include=$3 library=$4 work=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
libdir=$(dirname "$library")
mkdir -p "$work"
status=0
for mode in "c -std=gnu99" "c -std=c99" "c -std=gnu17" "c -std=c17" "c -std=c17 -D_GNU_SOURCE" \
            "c++ -std=gnu++17" "c++ -std=c++17" "c++ -std=c++20"; do
  language=${mode%% *}
  std=${mode#* }
  compiler=$cc
  [ "$language" = c ] || compiler=$cxx
  for level in -O0 -O1 -O2 -O3 -Os; do
    for order in stdlib-first header-first; do
      define=
      [ "$order" = header-first ] || define=-DSTDLIB_FIRST
      program=$work/null_buffer_$(printf '%s' "$language$std$level-$order" | tr -c 'A-Za-z0-9+_-' _)
      # shellcheck disable=SC2086 # std holds the mode's flags, word by word
      if ! "$compiler" "$@" -Wall -Wextra -Wpedantic -Werror -x "$language" $std $level $define \
          -I"$include" "$here/null_buffer_caller.c" -x none -o "$program" -L"$libdir" -Wl,-rpath,"$libdir" \
          -lqefgcvt_r 2>"$program.log"; then
        result="does not build: $(head -n 3 "$program.log")"
        status=1
      elif ! result=$("$program"); then
        status=1
      fi
      echo "$(basename "$compiler") $std $level $order: $result"
    done
  done
done
exit $status
