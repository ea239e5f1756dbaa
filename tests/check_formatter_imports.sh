#!/bin/sh
# A library built on the native formatter holds no other formatter: it takes no function of the
# platform's formatted output or floating-point environment (snprintf and the like, fe*, strchr):
#   [NM=nm] tests/check_formatter_imports.sh LIBRARY
# LIBRARY is a shared library (.so) or a static one (.a), whose undefined symbols are read.
set -eu
lib=$1
nm=${NM:-nm}
case $lib in
  *.so | *.so.*) undefined=$("$nm" -D --undefined-only "$lib" | awk '{ sub(/@.*/, "", $NF); print $NF }') ;;
  *.a) undefined=$("$nm" "$lib" | awk '$1 == "U" { print $2 }' | sort -u) ;;
  *) echo "$lib: neither a shared nor a static library"; exit 1 ;;
esac
for symbol in $undefined; do
  case $symbol in
    *printf* | fe[gs]et* | strchr)
      echo "$lib: takes $symbol, which only the platform formatter needs"
      exit 1 ;;
  esac
done
echo "takes: $(echo $undefined)"
