# The platform formatter build on both targets (stage 10 builds the default, the native one).
build_and_test build-platform -DQEFGCVT_FORMATTER=platform
build_and_test build-platform-i686 "${I686_TOOLCHAIN[@]}" -DQEFGCVT_FORMATTER=platform
