# The library and its tests on both targets.
build_and_test build "-DCMAKE_BUILD_TYPE=Release"
build_and_test build-i686 "${I686_TOOLCHAIN[@]}"
