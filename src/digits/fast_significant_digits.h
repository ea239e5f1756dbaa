// The first n <= 19 significant digits of a magnitude rounded to nearest, ties to even, from one
// 128-bit scaling (scaled_magnitude.h), where that decides them: the scaled value lies within
// its slack above the fixed point, so the rounding is settled unless the fraction is within the
// slack below a half, and the exponent unless the value is within it below a power of ten.
// Undecided cases (about 2^-58 of random inputs, and none that the slack does not cover) go to
// the exact path (significant_digits.h).
//
// fast_significant_integer({0xC000000000000000, -63} (1.5), 1, &digits, &exponent) sets digits 2,
// exponent 0 and returns true; 2^-16445 with 4 digits gives 3645, exponent -4951.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/decimal.h"
#include "arithmetic/powers_of_five.h"
#include "arithmetic/scaled_magnitude.h"

namespace qefgcvt {

inline constexpr int kMaxFastSignificantDigits = 19;

// For v > 0 and 1 <= n <= kMaxFastSignificantDigits: the n digits as the integer *digits in
// [10^(n - 1), 10^n) and *exponent, or false where the scaling leaves them open.
[[gnu::always_inline]] inline bool fast_significant_integer(Magnitude v, int n, uint64_t* digits,
                                                         int* exponent) noexcept {
    QEFGCVT_ASSERT(v.significand != 0 && n >= 1 && n <= kMaxFastSignificantDigits);
    // floor(log10 v) is the estimate from v's bit count, or one more.
    const int low = floor_log10_pow2(bit_length(v.significand) + v.exponent - 1);
    // v / 10^(low + 2 - n) lies in [10^(n - 2), 10^n), below 2^64.
    const int d = low + 2 - n;
    if (-d < powers_of_five::kMinFivePower) return false;  // within 10^56 of the largest
    // The power's sign follows v and n: for the small powers, no branch on it.
    const bool small = -d >= -powers_of_five::kSmallReciprocals && -d < powers_of_five::kSmallPowers;
    const ScaledMagnitude y = scaled_by(v.significand, v.exponent, d,
                                        small ? small_power_of_five(-d) : truncated_power_of_five(-d));
    const uint64_t least = kPowersOfTen[n - 1];
    uint64_t integer = y.integer, fraction = y.fraction, slack = kScaledMagnitudeSlack;
    int first = low + 1;
    if (integer < least) {  // the exponent is low: one more digit, ten times the value
        if (integer == least - 1 && fraction >= ~uint64_t{0} - slack) return false;
        const Uint128 f = multiply(fraction, 10);
        integer = integer * 10 + f.high;
        fraction = f.low;
        slack *= 10;
        first = low;
    }
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    if (fraction - (kHalf - slack) <= slack) return false;  // a half, or just below
    integer += fraction >> 63;  // above the half: the half itself is open
    if (integer == kPowersOfTen[n]) {  // 9.99 -> 10.0
        integer = least;
        ++first;
    }
    *digits = integer;
    *exponent = first;
    return true;
}

}  // namespace qefgcvt
