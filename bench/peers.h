// The peer every ratio in the benchmark report is measured against: the same conversions as
// qfcvt_r and qecvt_r, run on the platform formatter (platform_formatter.h) instead of the one
// the build selects. The benchmarks reach the library's internals through these two functions
// only.
//
// platform_fixed(0.012L, 3, &decpt, &sign, buf, 16) gives "12" with decpt -1, as qfcvt_r does;
// platform_exponent(98.761L, 3, &decpt, &sign, buf, 16) gives "988" with decpt 2.
#pragma once

#include <cstddef>

#include "conversion/exponent_digits.h"
#include "conversion/fixed_digits.h"
#include "platform/platform_formatter.h"

namespace bench {

inline int platform_fixed(long double value, int ndigit, int* decpt, int* sign, char* buf,
                          size_t len) {
    return qefgcvt::fixed_digits<qefgcvt::PlatformFormatter>(value, ndigit, decpt, sign, buf,
                                                             len);
}

inline int platform_exponent(long double value, int ndigit, int* decpt, int* sign, char* buf,
                             size_t len) {
    return qefgcvt::exponent_digits<qefgcvt::PlatformFormatter>(value, ndigit, decpt, sign, buf,
                                                                len);
}

}  // namespace bench
