# The platform formatter build on both targets (stage 10 builds the default, the native one),
# and MPFR and GMP, on both targets, for the native formatter's exact-digit and big-number tests.
require_packages libmpfr-dev libgmp-dev
require_i386_packages libmpfr-dev libgmp-dev
build_and_test build-platform -DQEFGCVT_FORMATTER=platform
build_and_test build-platform-i686 "${I686_TOOLCHAIN[@]}" -DQEFGCVT_FORMATTER=platform
