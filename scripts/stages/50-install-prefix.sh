# Installing like any C library into a prefix. On both targets: `cmake --install` into a prefix
# of its own, the installed tree checked (files, SONAME, exports, .pc files, manual pages rendered
# without a warning), and a consumer built against it by every route; an x86_64 project refuses
# the i686 tree. On x86_64 the build is configured as the README's recipe has it, tests on, with
# GoogleTest out of reach: it must say that the GoogleTest suites are skipped, and install.
require_packages pkgconf man-db groff-base

# check_installed_tree PREFIX [COMPILER FLAGS...]: what `cmake --install` promises is there;
# the manual pages render without a warning and their examples print what they show.
check_installed_tree() {
  local prefix=$1 page warnings library exports flags
  shift
  for file in include/qefgcvt_r.h include/qefgcvt_charconv.h include/qefgcvt_charconv.hpp \
    lib/cmake/qefgcvt_r/qefgcvt_r-config.cmake lib/cmake/qefgcvt_r/qefgcvt_r-config-version.cmake \
    share/man/man3/qfcvt_r.3 share/man/man3/qecvt_r.3 share/man/man3/qefgcvt_to_chars.3 \
    share/man/man3/qefgcvt_strtold.3 share/man/man3/qefgcvt_from_chars.3; do
    [ -e "$prefix/$file" ] || install_fail "$prefix/$file is missing"
  done
  for library in "qefgcvt_r:qfcvt_r qecvt_r qefgcvt_qfcvt_r qefgcvt_qecvt_r" \
    "qefgcvt_charconv:qefgcvt_to_chars qefgcvt_to_chars_shortest qefgcvt_from_chars qefgcvt_strtold"; do
    exports=${library#*:}
    library=${library%%:*}
    for file in lib/lib$library.a lib/lib$library.so lib/lib$library.so.1 lib/pkgconfig/$library.pc; do
      [ -e "$prefix/$file" ] || install_fail "$prefix/$file is missing"
    done
    [[ "$(readlink "$prefix/lib/lib$library.so.1")" =~ ^lib$library\.so\.1\.[0-9]+\.[0-9]+$ ]] ||
      install_fail "lib$library.so.1 does not name a file lib$library.so.1.x.y"
    readelf -dW "$prefix/lib/lib$library.so.1" | grep "SONAME.*\[lib$library\.so\.1\]" >/dev/null ||
      install_fail "lib$library.so.1's SONAME is not lib$library.so.1"
    EXPORTS=$exports sh "$ROOT/tests/check_exports.sh" "$prefix/lib/lib$library.so.1"
    # Relocatable: the flags name the prefix through the .pc file's own place.
    # shellcheck disable=SC2046 # pkg-config's words, without its trailing space
    flags=$(echo $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs "$library"))
    [ "$flags" = "-I$prefix/lib/pkgconfig/../../include -L$prefix/lib/pkgconfig/../../lib -l$library" ] ||
      install_fail "$library.pc: $flags"
  done
  for page in "$prefix"/share/man/man3/*.3; do
    warnings=$({ man --warnings -l "$page" >/dev/null; } 2>&1)
    warnings+=$(groff -ww -z -man -Tutf8 "$page" 2>&1)
    [ -z "$warnings" ] || install_fail "$page: $warnings"
    bash "$ROOT/tests/consumer/man_examples.sh" "$page" "$(dirname "$prefix")/man-examples" "$prefix" "$@"
  done
  echo "   installed tree and manual pages: as promised"
}

for target in x86_64 i686; do
  build=$ROOT/build-install-$target
  target_args=()
  consumer_args=()
  compiler_args=()
  if [ "$target" = i686 ]; then
    target_args=("${I686_TOOLCHAIN[@]}")
    consumer_args=(--i686)
    compiler_args=(-m32)
  fi
  echo "== install, $target"
  if [ "$target" = x86_64 ]; then
    # Neither Debian's GoogleTest package nor its sources found: no GTest package, an empty folder.
    rm -rf "$build"
    mkdir -p "$build/no-googletest"
    cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DGOOGLETEST_SOURCE_DIR="$build/no-googletest" \
      >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; install_fail "configure without GoogleTest failed"; }
    grep -q '^-- GoogleTest not found .*the GoogleTest suites are skipped' "$build/configure.log" ||
      install_fail "configure without GoogleTest does not say that its suites are skipped"
    ! grep -q 'CMake \(Warning\|Error\)' "$build/configure.log" ||
      { cat "$build/configure.log"; install_fail "configure without GoogleTest warns"; }
    echo "   configured without GoogleTest: $(grep -o 'the GoogleTest suites are skipped[^.;]*' "$build/configure.log")"
  else
    cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON -DBUILD_TESTING=OFF \
      "${target_args[@]}" >/dev/null
  fi
  cmake --build "$build" -j "$JOBS" >/dev/null
  if [ "$target" = x86_64 ]; then
    ctest --test-dir "$build" -j "$JOBS" >"$build/ctest.log" 2>&1 ||
      { cat "$build/ctest.log"; install_fail "the tests without GoogleTest failed"; }
    echo "   without GoogleTest: $(grep -o '[0-9]*% tests passed.*' "$build/ctest.log")"
  fi
  rm -rf "$build/prefix"
  cmake --install "$build" --prefix "$build/prefix" >/dev/null
  check_installed_tree "$build/prefix" "${compiler_args[@]}"
  bash "$ROOT/tests/consumer/run.sh" "${consumer_args[@]}" "$build/consumer" "$build/prefix"
done

# The version file holds the pointer size: an x86_64 project does not take the i686 tree.
rm -rf "$ROOT/build-install-i686/wrong-size"
wrong_size=$(cmake -S "$ROOT/tests/consumer" -B "$ROOT/build-install-i686/wrong-size" \
  -DCMAKE_PREFIX_PATH="$ROOT/build-install-i686/prefix" 2>&1) &&
  install_fail "an x86_64 project found the i686 package"
grep -q 'qefgcvt_r-config.cmake, version: .* (32bit)' <<<"$wrong_size" ||
  install_fail "the x86_64 project failed otherwise: $wrong_size"
echo "   an x86_64 project does not take the i686 package"
