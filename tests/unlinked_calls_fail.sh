#!/bin/sh
# A program that includes the library's header and is linked without the library fails to link,
# naming this library's own function: its calls never bind to same-named functions of the
# platform's C library. Builds tests/null_buffer_caller.c as C and as C++.
#   tests/unlinked_calls_fail.sh CC CXX INCLUDE_DIR WORK_DIR [FLAG...]
set -eu
cc=$1 cxx=$2 include=$3 work=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
for language in c c++; do
  compiler=$cc
  [ "$language" = c ] || compiler=$cxx
  program=$work/unlinked_$language
  rm -f "$program"
  if "$compiler" "$@" -x "$language" -O2 -I"$include" "$here/null_buffer_caller.c" -x none \
      -o "$program" 2>"$program.log"; then
    echo "$language: linked without the library"
    exit 1
  fi
  for name in qefgcvt_qfcvt_r qefgcvt_qecvt_r; do
    grep -q "undefined reference to .$name" "$program.log" ||
      { echo "$language: the link failed otherwise:"; cat "$program.log"; exit 1; }
  done
  echo "$language: $(grep -m 1 'undefined reference' "$program.log")"
done
