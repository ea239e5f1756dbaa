# The Debian packages, amd64 and i386: built with Debian's layout (-DCMAKE_INSTALL_PREFIX=/usr: the
# multiarch directories) and Debian's build flags, lintian-clean (no error, no warning), then for
# each architecture in turn installed with dpkg, a consumer built against the system, and purged,
# leaving the machine as it was.
require_packages pkgconf man-db file dpkg-dev lintian
require_i386_architecture
require_packages libc6:i386
DEB_PACKAGES=(libqefgcvt-r1 libqefgcvt-r-dev)
VERSION=$(sed -n 's/^project(qefgcvt_r VERSION \([0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt")
declare -A DEB_ARCHITECTURE=([x86_64]=amd64 [i686]=i386)
declare -A MULTIARCH=([x86_64]=x86_64-linux-gnu [i686]=i386-linux-gnu)
installed_packages() {
  dpkg-query -W -f='${Package}:${Architecture} ${Status}\n' "${DEB_PACKAGES[@]}" 2>/dev/null |
    grep 'ok installed' || true
}
# Debian's flags for packages: hardening (fortified calls, full RELRO, immediate binding).
debian_flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }

echo "== Debian packages, amd64 and i386"
if [ -n "$(installed_packages)" ]; then
  echo "   skipped: ${DEB_PACKAGES[*]} already installed here, and left as they are"
else
  for target in x86_64 i686; do
    build=$ROOT/build-deb-$target
    architecture=${DEB_ARCHITECTURE[$target]}
    libdir=/usr/lib/${MULTIARCH[$target]}
    target_args=()
    consumer_args=()
    if [ "$target" = i686 ]; then
      target_args=("${I686_TOOLCHAIN[@]}")
      consumer_args=(--i686)
    fi
    rm -rf "$build"
    CFLAGS="$(debian_flags CPPFLAGS) $(debian_flags CFLAGS)" \
      CXXFLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" LDFLAGS="$(debian_flags LDFLAGS)" \
      cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON \
      -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr "${target_args[@]}" >/dev/null
    cmake --build "$build" -j "$JOBS" >/dev/null
    (cd "$build" && cpack -G DEB -B "$build/packages" >/dev/null)
    debs=()
    for package in "${DEB_PACKAGES[@]}"; do
      deb=$build/packages/${package}_${VERSION}_${architecture}.deb
      [ -e "$deb" ] || install_fail "cpack made no $deb"
      debs+=("$deb")
    done
    for library in qefgcvt_r qefgcvt_charconv; do
      dpkg-deb -c "${debs[0]}" | grep " \.$libdir/lib$library\.so\.$VERSION$" >/dev/null ||
        install_fail "${debs[0]} holds no $libdir/lib$library.so.$VERSION"
      dpkg-deb -c "${debs[1]}" | grep " \.$libdir/lib$library\.a$" >/dev/null ||
        install_fail "${debs[1]} holds no $libdir/lib$library.a"
    done
    for file in /usr/include/qefgcvt_charconv.h /usr/include/qefgcvt_charconv.hpp \
      "$libdir/pkgconfig/qefgcvt_charconv.pc" /usr/share/man/man3/qefgcvt_to_chars.3qefgcvt_r.gz \
      /usr/share/man/man3/qefgcvt_strtold.3qefgcvt_r.gz /usr/share/man/man3/qefgcvt_from_chars.3qefgcvt_r.gz; do
      dpkg-deb -c "${debs[1]}" | grep " \.$file$" >/dev/null || install_fail "${debs[1]} holds no $file"
    done
    [ "$(dpkg-deb -f "${debs[0]}" Depends)" = "$(cd "$build" &&
      dpkg-shlibdeps -O -esrc/libqefgcvt_r.so.$VERSION -esrc/libqefgcvt_charconv.so.$VERSION 2>/dev/null | sed -n 's/^shlibs:Depends=//p')" ] ||
      install_fail "${debs[0]}: Depends is not what dpkg-shlibdeps finds"

    # Every tag lintian gives, informational and pedantic ones included; an error or a warning fails.
    lintian_log=$build/lintian.txt
    lintian --pedantic --display-info "${debs[@]}" 2>&1 | grep -v 'running with root privileges' >"$lintian_log" || true
    if grep -qE '^[EW]:' "$lintian_log"; then
      cat "$lintian_log"
      install_fail "lintian reports errors or warnings on the $architecture packages"
    fi
    echo "   $architecture packages: lintian gives $(grep -cE '^[A-Z]:' "$lintian_log") tags, Depends: $(dpkg-deb -f "${debs[0]}" Depends)"

    # Whatever fails in between, the packages are purged before the next step.
    deb_status=0
    as_root dpkg -i "${debs[@]}" >/dev/null || deb_status=$?
    if [ "$deb_status" -eq 0 ]; then
      bash "$ROOT/tests/consumer/run.sh" "${consumer_args[@]}" "$build/consumer" || deb_status=$?
    fi
    # The .pc files name /usr plainly: pkg-config leaves out the system's directories.
    for library in qefgcvt_r qefgcvt_charconv; do
      # shellcheck disable=SC2046 # pkg-config's words, without its trailing space
      flags=$(echo $(PKG_CONFIG_LIBDIR=$libdir/pkgconfig pkg-config --cflags --libs $library 2>&1)) || true
      echo "   pkg-config --cflags --libs $library: $flags"
      [ "$deb_status" -ne 0 ] || [ "$flags" = "-l$library" ] || [ "$flags" = "-L$libdir -l$library" ] ||
        { echo "pkg-config $library: $flags"; deb_status=1; }
    done
    for page in qfcvt_r qecvt_r qefgcvt_to_chars qefgcvt_strtold qefgcvt_from_chars; do  # the section suffix picks the library's page, not the platform's
      [ "$deb_status" -ne 0 ] || [ "$(man -w 3qefgcvt_r "$page" 2>/dev/null)" = \
        "/usr/share/man/man3/$page.3qefgcvt_r.gz" ] || { echo "man 3qefgcvt_r $page: not the package's page"; deb_status=1; }
    done
    as_root dpkg -P "${DEB_PACKAGES[@]/%/:$architecture}" >/dev/null
    [ "$deb_status" -eq 0 ] || install_fail "dpkg -i or the consumer against the $architecture packages failed"
    [ -z "$(installed_packages)" ] || install_fail "dpkg -P left a package installed"
    for left in /usr/include/qefgcvt_r.h /usr/include/qefgcvt_charconv.h \
      /usr/share/man/man3/qfcvt_r.3qefgcvt_r.gz /usr/share/man/man3/qefgcvt_to_chars.3qefgcvt_r.gz \
      /usr/share/man/man3/qefgcvt_strtold.3qefgcvt_r.gz /usr/share/man/man3/qefgcvt_from_chars.3qefgcvt_r.gz \
      /usr/share/doc/libqefgcvt-r1 "$libdir"/libqefgcvt_r* "$libdir"/libqefgcvt_charconv* \
      "$libdir/cmake/qefgcvt_r" "$libdir/pkgconfig/qefgcvt_r.pc" "$libdir/pkgconfig/qefgcvt_charconv.pc" \
      /usr/lib/libqefgcvt_r* /usr/lib/libqefgcvt_charconv* /usr/lib/cmake/qefgcvt_r \
      /usr/lib/pkgconfig/qefgcvt_r.pc /usr/lib/pkgconfig/qefgcvt_charconv.pc; do
      [ ! -e "$left" ] || install_fail "$left is left after dpkg -P"
    done
    echo "   $architecture: installed, built against, purged"
  done
fi
