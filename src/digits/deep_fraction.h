// The digits of a deep fraction at a count of places: round(v * 10^places) for v =
// significand * 2^exponent when that integer fits in 64 bits, from a 128-bit power of
// five (powers_of_five.h), in the caller's direction: a few products instead of the exact path's
// big numbers, however many zeros come first.
//
// deep_fraction_digits(1 << 63, -1063, 320, kNearestEven, &digits) (2^-1000 = 9.33e-302 at 320
// places) sets digits to 9332636185032188790 and returns true. It returns false, leaving the
// call to the exact path, where the integer may not fit in 64 bits or where the power's
// truncation leaves the rounding open: a value within 2^-60 of a unit of the last place, or of a
// half.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/powers_of_five.h"

namespace qefgcvt {

inline bool deep_fraction_digits(uint64_t significand, int exponent, int places,
                                 Direction direction, uint64_t* digits) noexcept {
    QEFGCVT_ASSERT(significand != 0 && exponent < 0 && exponent >= -kMaxEstimatedBinaryExponent &&
                   places >= 0);
    // v < 2^(length + exponent), so v * 10^places < 10^(floor((length + exponent) * log10(2))
    // + 1 + places): at most 20 digits where that exponent is 20 or less. Then places <= 19 +
    // 4951 (2^-16445 > 10^-4952), which the table reaches.
    const int length = bit_length(significand);
    if (places > 19 - floor_log10_pow2(length + exponent)) return false;
    QEFGCVT_ASSERT(places <= powers_of_five::kMaxFivePower);

    // v * 10^places = significand * 5^places * 2^(places + exponent)
    //               = significand * (five.significand + error) * 2^-bits, 0 <= error < 3:
    // the product below, plus less than 3 * significand, over 2^bits.
    const powers_of_five::Power five = truncated_power_of_five(places);
    const Uint256 product = multiply(significand, five.significand);
    const int bits = -(five.exponent + places + exponent);
    const Uint256 most = plus(plus(plus(product, significand - 1), significand), significand);
    // The integer must fit in 64 bits, rounded up too. As the product is at least
    // 2^(length - 1 + 127), 2^bits then exceeds 2^(length + 62): the error is below 3 * 2^-62
    // of a unit.
    if (low_word_of_shifted(most, bits + 64) != 0 || low_word_of_shifted(most, bits) == UINT64_MAX) return false;
    QEFGCVT_ASSERT(bits >= length + 63);

    // The integer and the half bit must read the same at both ends, and the fraction must be
    // known not to be zero nor exactly a half.
    const uint64_t integer = low_word_of_shifted(product, bits);
    const bool half = (low_word_of_shifted(product, bits - 1) & 1) != 0;
    if (low_word_of_shifted(most, bits) != integer || ((low_word_of_shifted(most, bits - 1) & 1) != 0) != half ||
        !any_bit_below(product, bits - 1))
        return false;
    const Tail tail = half ? Tail::kAboveHalf : Tail::kBelowHalf;
    *digits = integer + rounds_up(tail, direction, (integer & 1) != 0);
    return true;
}

}  // namespace qefgcvt
