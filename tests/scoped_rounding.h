// The rounding mode set for a scope, the mode before it back at the scope's end, for the tests
// and the fuzz targets alike (no test framework needed).
//
//   {
//       const qtest::ScopedRounding rounding(FE_UPWARD);
//       qefgcvt_strtold("0.1", nullptr);  // read rounding up
//   }                                     // the mode before it again
#pragma once

#include <cfenv>

namespace qtest {

class ScopedRounding {
public:
    explicit ScopedRounding(int mode) : saved_(std::fegetround()) { std::fesetround(mode); }
    ~ScopedRounding() { std::fesetround(saved_); }
    ScopedRounding(const ScopedRounding&) = delete;
    ScopedRounding& operator=(const ScopedRounding&) = delete;

private:
    int saved_;
};

}  // namespace qtest
