// The functions under test are this library's own, linked into the test binary.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "qefgcvt_r.h"

namespace {

std::string object_holding(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
}

TEST(Linkage, FunctionsLiveInTheTestExecutable) {
    char self[PATH_MAX];
    ASSERT_NE(realpath("/proc/self/exe", self), nullptr);
    EXPECT_EQ(object_holding(reinterpret_cast<const void*>(&qfcvt_r)), self);
    EXPECT_EQ(object_holding(reinterpret_cast<const void*>(&qecvt_r)), self);
}

}  // namespace
