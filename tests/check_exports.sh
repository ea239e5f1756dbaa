#!/bin/sh
# The shared library exports exactly qfcvt_r, qecvt_r and the names the header's calls reach,
# qefgcvt_qfcvt_r and qefgcvt_qecvt_r (or the names EXPORTS lists), calls none of them through a
# PLT slot and binds what it imports when it loads (no lazy binding within
# a call); a DLL exports exactly those by name ([OBJDUMP=objdump] [EXPORTS="a b"]
# tests/check_exports.sh LIBRARY).
set -eu
lib=$1
exports=${EXPORTS:-qfcvt_r qecvt_r qefgcvt_qfcvt_r qefgcvt_qecvt_r}
expected=$(echo $exports | tr ' ' '\n' | sort | tr '\n' ' ')
names=$(echo $exports | sed 's/ /|/g')
case $lib in
  *.dll)
    # The export table's name pointers: "[   0] qecvt_r".
    exported=$("${OBJDUMP:-objdump}" -p "$lib" |
      awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^\t\[/ { print $NF; next } on { exit }' |
      sort | tr '\n' ' ')
    ;;
  *)
    exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TWiDBR]$/ { sub(/@.*/, "", $3); print $3 }' | sort | tr '\n' ' ')
    ;;
esac
if [ "$exported" != "$expected" ]; then
  echo "exported: $exported"
  exit 1
fi
case $lib in
  *.dll) ;;
  *)
    if readelf -rW "$lib" | grep -E "\\b($names)\\b"; then
      echo "the library relocates its own functions through the symbol table"
      exit 1
    fi
    if ! readelf -dW "$lib" | grep -qE '\(FLAGS\).*BIND_NOW'; then
      echo "the library binds its imports lazily"
      exit 1
    fi
    ;;
esac
echo "exports: $exported"
