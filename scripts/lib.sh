# Helpers for the build and test scripts: installing what a fresh Debian 12 machine lacks, and
# building and testing one configuration.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc)
export DEBIAN_FRONTEND=noninteractive

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The package lists are fetched at most once a run of a script. The stages of scripts/test.sh run
# in subshells, which pass no variable back, so a file says it: APT_LISTS_MARK holds APT_RUN
# while the lists this run fetched are current, and goes when an architecture is added.
APT_RUN=$$.$(date +%s%N)
APT_LISTS_MARK=$ROOT/build-apt/lists-fetched

# ensure_package_lists: fetches Debian's package lists, once a run.
ensure_package_lists() {
  grep -qxF "$APT_RUN" "$APT_LISTS_MARK" 2>/dev/null && return 0
  as_root apt-get update -qq
  mkdir -p "$(dirname "$APT_LISTS_MARK")"
  echo "$APT_RUN" >"$APT_LISTS_MARK"
}

# require_packages PKG...: installs the Debian packages that are not installed yet.
require_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  ensure_package_lists
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Debian's i386 packages beside the amd64 ones (multiarch), for i686 libraries and packages.
require_i386_architecture() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    rm -f "$APT_LISTS_MARK"  # the package lists must be fetched again, with i386
  fi
}

# require_i386_packages PKG...: the same as require_packages, for Debian's i386 builds of them.
require_i386_packages() {
  require_i386_architecture
  require_packages "${@/%/:i386}"
}

# download_i386_packages DIR PKG...: puts the .deb files of Debian's i386 builds of the packages
# in DIR, installing nothing.
download_i386_packages() {
  local dir=$1
  shift
  require_i386_architecture
  ensure_package_lists
  mkdir -p "$dir"
  (cd "$dir" && apt-get download -qq "${@/%/:i386}")
}

# The locales the tests run in: a comma radix and a two-byte radix (U+066B).
require_locales() {
  require_packages locales
  local have
  have=$(locale -a)
  grep -qix 'de_DE.utf8' <<<"$have" || as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
  grep -qix 'ps_AF.utf8' <<<"$have" || as_root localedef -i ps_AF -f UTF-8 ps_AF.UTF-8
}

# The base toolchain for both targets, and MPFR and GMP on both for the exact-arithmetic tests.
require_toolchain() {
  require_packages cmake make g++ g++-multilib googletest libgtest-dev binutils libmpfr-dev libgmp-dev
  require_i386_packages libmpfr-dev libgmp-dev
}

# build_and_test DIR [CMAKE ARGS...]: configures in $ROOT/DIR, builds, runs every test.
build_and_test() {
  local dir=$1
  shift
  echo "== $dir: $*"
  cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS"
  (cd "$ROOT/$dir" && ctest -j "$JOBS" --output-on-failure --timeout 1500)
}

# install_fail MESSAGE...: ends the stage with what an install check found.
install_fail() {
  echo "install: $*" >&2
  exit 1
}

I686_TOOLCHAIN=(--toolchain "$ROOT/cmake/toolchains/i686-linux-gnu.cmake")

# Google Benchmark and {fmt}, a peer of the to_chars benchmark, for both targets: i686 needs
# Debian's 32-bit packages, through multiarch.
require_benchmark_libraries() {
  require_packages libbenchmark-dev libfmt-dev libfast-float-dev  # fast_float: headers alone, for both targets
  require_i386_packages libbenchmark-dev libfmt-dev
}
