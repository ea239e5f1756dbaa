# The second C library (Debian's musl-tools on x86_64; on i686 musl:i386 and musl-dev:i386,
# unpacked rather than installed, as they would replace g++-multilib): the static library built
# against its headers, and the C program of tests/c_library/ linked with it alone, by its C
# compiler and with no C++ library. The program runs the case tables and compares qfcvt_r with
# that C library's own snprintf("%.*Lf") in all four rounding modes, and qefgcvt_to_chars (its
# static library beside) with snprintf's %Le, %Lf and %Lg to nearest.
require_packages musl-tools
musl_i386=$ROOT/build-musl-i686-root
if [ ! -e "$musl_i386/usr/lib/i386-linux-musl/libc.a" ]; then
  rm -rf "$musl_i386"
  download_i386_packages "$musl_i386/debs" musl musl-dev
  for deb in "$musl_i386"/debs/*.deb; do dpkg-deb -x "$deb" "$musl_i386"; done
fi
for target in x86_64 i686; do
  dir=build-musl$([ "$target" = i686 ] && echo -i686 || true)
  echo "== $dir: tests/c_library/ on $target-linux-musl"
  cmake -S "$ROOT/tests/c_library" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release \
    -DQEFGCVT_WERROR=ON -DQEFGCVT_MUSL_I386_ROOT="$musl_i386" \
    --toolchain "$ROOT/cmake/toolchains/$target-linux-musl.cmake" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS"
  if grep 'stdc++' "$ROOT/$dir/CMakeFiles/c_library_test.dir/link.txt" >/dev/null; then
    echo "$dir: the C program links a C++ library"
    exit 1
  fi
  (cd "$ROOT/$dir" && ctest -j "$JOBS" --output-on-failure --timeout 600)
done
