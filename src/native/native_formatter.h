// The library's own exact formatter: the text that the platform's "%.*Lf" would give, from the
// decoded 80-bit value itself, with no heap and bounded work.
//
// NativeFormatter::fixed(decode(0.125L), 2, Direction::kNearestEven, buf, 8) writes "0.12" (ties
// to even) and returns 4; fixed(decode(1.0L), 1000000, ...) into 8 bytes returns 1000002 at once
// and writes nothing. See formatter.h for the contract; beyond it, a text longer than INT_MAX fails
// with EOVERFLOW, and a text that does not fit leaves buf untouched.
//
// fixed reads as: the text of an infinity or a NaN; else the fast path in 64/128-bit arithmetic
// (fast_fixed.h), which may decline; else the exact path on big numbers (exact_digits.h), which
// always answers. direct_fixed serves the fast path's digits to the conversions (direct_digits.h),
// and where that declines the exact path's long integers and deep fractions (exact_digits.h).
#pragma once

#include <cstddef>

#include "common/rounding.h"
#include "conversion/decoded.h"
#include "native/direct_digits.h"
#include "native/exact_digits.h"

namespace qefgcvt {

struct NativeFormatter {
    static constexpr bool kUsesNoHeap = true;
    static int fixed(const Decoded& v, int precision, Direction direction, char* buf,
                     size_t len) noexcept;
    static int scientific_exponent(const Decoded& v, int ndigit, Direction direction, char* buf,
                                   size_t len) noexcept;
    // Inlined into both conversions: their fast path runs through it.
    [[gnu::always_inline]] static int direct_fixed(const Decoded& v, int places, Direction direction, int* decpt,
                            char* buf, size_t len) noexcept {
        const int status = direct_digits(v.significand, v.exponent, places, direction, decpt, buf, len);
        if (status != kDeclined) [[likely]]
            return status;
        return exact_direct_digits(v.significand, v.exponent, places, direction, decpt, buf, len);
    }
};

}  // namespace qefgcvt
