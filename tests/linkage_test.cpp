// The functions under test are this library's own, linked into the test binary.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "qefgcvt_r.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// The header's calls go to the library's own names, declared as the library defines them
// (src/api/qefgcvt_r.cpp, which does not include the header).
using Conversion = int(long double, int, int*, int*, char*, size_t) noexcept;
static_assert(std::is_same_v<decltype(qfcvt_r), Conversion>);
static_assert(std::is_same_v<decltype(qecvt_r), Conversion>);
#define QEFGCVT_NAME_OF(function) #function
#define QEFGCVT_CALLED_NAME(function) QEFGCVT_NAME_OF(function)
static_assert(std::string_view(QEFGCVT_CALLED_NAME(qfcvt_r)) == "qefgcvt_qfcvt_r");
static_assert(std::string_view(QEFGCVT_CALLED_NAME(qecvt_r)) == "qefgcvt_qecvt_r");

#ifdef _WIN32
// The module (program or DLL) that holds an address, by its handle.
const void* object_holding(const void* address) {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                        GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module)) return nullptr;
    return module;
}
const void* test_executable() { return GetModuleHandleA(nullptr); }
#else
std::string object_holding(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
}
std::string test_executable() {
    char self[PATH_MAX];
    return realpath("/proc/self/exe", self) != nullptr ? self : "";
}
#endif

TEST(Linkage, FunctionsLiveInTheTestExecutable) {
    const auto self = test_executable();
    ASSERT_NE(self, decltype(self){});
    EXPECT_EQ(object_holding(reinterpret_cast<const void*>(&qfcvt_r)), self);
    EXPECT_EQ(object_holding(reinterpret_cast<const void*>(&qecvt_r)), self);
}

}  // namespace
