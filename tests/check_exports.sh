#!/bin/sh
# The shared library exports exactly qfcvt_r and qecvt_r, and calls neither through a PLT slot.
set -eu
lib=$1
exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TWiDBR]$/ { sub(/@.*/, "", $3); print $3 }' | sort | tr '\n' ' ')
if [ "$exported" != "qecvt_r qfcvt_r " ]; then
  echo "exported: $exported"
  exit 1
fi
if readelf -rW "$lib" | grep -E '\b(qfcvt_r|qecvt_r)\b'; then
  echo "the library relocates its own functions through the symbol table"
  exit 1
fi
echo "exports: $exported"
