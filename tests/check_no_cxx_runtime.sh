#!/bin/sh
# The library needs the platform's C library and its math library, never a C++ runtime:
#   [NM=nm] [OBJDUMP=objdump] tests/check_no_cxx_runtime.sh LIBRARY
# A shared library (.so) loads libc and libm alone; a DLL imports from the system's DLLs alone
# (KERNEL32.dll, msvcrt.dll and the api-ms-win-* sets); a static library (.a) leaves no C++
# runtime symbol undefined (operator new and delete, __cxa_*, __gxx_*, std::, _Unwind_*).
# NM and OBJDUMP name the binutils that read the file (the cross ones for a Windows target).
set -eu
lib=$1
nm=${NM:-nm}
objdump=${OBJDUMP:-objdump}
fail() {
  echo "$lib: $*"
  exit 1
}
case $lib in
  *.so | *.so.*)
    needed=$(readelf -dW "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
    case $needed in
      "libc.so.6 libm.so.6 " | "libc.so.6 " | "libm.so.6 libc.so.6 ") ;;
      *) fail "loads $needed" ;;
    esac
    echo "loads: $needed"
    ;;
  *.dll)
    imported=$("$objdump" -p "$lib" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f | tr '\n' ' ')
    for dll in $imported; do
      case $dll in
        KERNEL32.dll | msvcrt.dll | api-ms-win-*) ;;
        *) fail "imports from $dll (all: $imported)" ;;
      esac
    done
    echo "imports from: $imported"
    ;;
  *.a)
    # Undefined in one member and defined in none: what a program must bring.
    "$nm" "$lib" | awk '$1 == "U" { print $2 }' | sort -u >"$lib.undefined"
    "$nm" --defined-only "$lib" | awk 'NF == 3 { print $3 }' | sort -u >"$lib.defined"
    outside=$(comm -23 "$lib.undefined" "$lib.defined" | tr '\n' ' ')
    rm -f "$lib.undefined" "$lib.defined"
    for symbol in $outside; do
      case $symbol in
        _Z* | __cxa_* | __gxx_* | _Unwind_* | __dynamic_cast | __gcc_personality*)
          fail "needs the C++ runtime's $symbol (all: $outside)" ;;
      esac
    done
    echo "needs from outside: $outside"
    ;;
  *) fail "neither a shared, a static library nor a DLL" ;;
esac
