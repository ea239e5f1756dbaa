// The library's own exact formatter: the text that the platform's "%.*Lf" would give, from the
// 80-bit encoding itself, with no heap and bounded work.
//
// NativeFormatter::fixed(0.125L, 2, buf, 8) writes "0.12" (ties to even under the default mode)
// and returns 4; fixed(1.0L, 1000000, buf, 8) returns 1000002 at once and writes nothing. See
// formatter.h for the contract. Beyond it: a negative finite value gets "-" and the rounding
// direction turns with it, a negative precision means 6 as for snprintf, a text longer than
// INT_MAX fails with EOVERFLOW, and a text that does not fit leaves buf untouched.
// scientific_exponent takes 0 < v < 1.
//
// fixed tries the fast path in 64/128-bit arithmetic (fast_fixed.h), which may decline, then the
// exact path on big numbers (bignum.h), which always answers; both in native_formatter.cpp.
#pragma once

#include <cstddef>

namespace qefgcvt {

struct NativeFormatter {
    // Its fast path's digits serve the conversions directly (direct_digits.h).
    static constexpr bool kDirectDigits = true;
    static int fixed(long double v, int precision, char* buf, size_t len) noexcept;
    static int scientific_exponent(long double v, int ndigit, char* buf, size_t len) noexcept;
};

}  // namespace qefgcvt
