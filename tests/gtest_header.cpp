// The translation unit that makes the test programs' precompiled GoogleTest header
// (tests/CMakeLists.txt): it holds nothing else.
#include <gtest/gtest.h>
