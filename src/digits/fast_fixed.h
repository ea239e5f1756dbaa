// The fast path of the digits at places: round(v * 10^p) for v = m * 2^e in 64/128-bit integer
// arithmetic, split into the integer part and the p fraction digits, or as one number.
//
// fast_fixed(0xC000000000000000, -63, 2, kNearestEven, &d) (1.5 at two places) gives
// {integer 1, fraction 50}. It declines (returns false) when p > 19 or when an integer value
// does not fit in 64 bits; the exact path answers those. Every binary fraction is in reach: the
// fraction bits times 10^p fit in 128 bits, and whatever lies below bit 128 of a deeper fraction
// is less than half a unit.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/binary_point.h"
#include "arithmetic/decimal.h"

namespace qefgcvt {

struct FixedDecimal {
    uint64_t integer;
    uint64_t fraction;  // the `precision` digits after the point
};

// x / 2^bits for bits >= 1 as split_at_bit splits it, past 127 too (the quotient 0 and all of x
// below the point): the quotient's low word and the bits below it against half a unit.
struct ShiftedOut {
    uint64_t quotient;
    bool half;        // the first bit below the point
    bool below_half;  // any bit after it
};
inline ShiftedOut shifted_out(Uint128 x, int bits) noexcept {
    if (bits < 128) [[likely]] {
        const SplitAtBit split = split_at_bit(x, bits);
        return {split.quotient, split.top >> 63 != 0, ((split.top << 1) | split.bottom) != 0};
    }
    const uint64_t top = bits == 128 ? x.high : 0;
    const uint64_t bottom = bits == 128 ? x.low : x.high | x.low;
    return {0, top >> 63 != 0, ((top << 1) | bottom) != 0};
}

// Branch-light: the data decide no branch except for a magnitude below 2^-64 (128 or more
// fraction bits), where the fraction's digits are all zeros.
inline bool fast_fixed(uint64_t significand, int exponent, int precision, Direction direction,
                       FixedDecimal* out) noexcept {
    if (precision > kMaxPowerOfTen64) return false;
    if (exponent >= 0) {
        if (exponent >= 64 || significand > (UINT64_MAX >> exponent)) return false;
        *out = {significand << exponent, 0};
        return true;
    }
    QEFGCVT_ASSERT(precision >= 0);
    const int bits = -exponent;
    const IntegerAndFraction parts = split_at_point(significand, bits);
    // fraction / 2^bits * 10^precision: its integer part is the digits, the rest decides the rounding.
    const ShiftedOut scaled = shifted_out(multiply(parts.fraction, kPowersOfTen[precision]), bits);
    uint64_t fraction = scaled.quotient;
    const bool odd = ((precision > 0 ? fraction : parts.integer) & 1) != 0;
    fraction += rounds_up(scaled.half, scaled.below_half, direction, odd);
    const bool carry = fraction == kPowersOfTen[precision];
    fraction = carry ? 0 : fraction;
    *out = {parts.integer + carry, fraction};
    return true;
}

// round(v * 10^precision) as one number, integer * 10^precision + fraction of fast_fixed's
// result, where the binary exponent is negative and that number below 2^64 - 1: from one
// product of the whole significand, with no split at the point. Declines (returns false)
// elsewhere. fast_fixed_number(0xC000000000000000, -63, 2, kNearestEven, &n) gives n = 150.
inline bool fast_fixed_number(uint64_t significand, int exponent, int precision,
                              Direction direction, uint64_t* out) noexcept {
    if (precision > kMaxPowerOfTen64 || exponent >= 0) return false;
    QEFGCVT_ASSERT(precision >= 0);
    const int bits = -exponent;
    const Uint128 product = multiply(significand, kPowersOfTen[precision]);
    if (bits < 64 && (product.high >> bits) != 0) return false;  // the number needs 65 bits or more
    const ShiftedOut scaled = shifted_out(product, bits);
    if (scaled.quotient == UINT64_MAX) return false;  // rounding up would carry out
    *out = scaled.quotient + rounds_up(scaled.half, scaled.below_half, direction, scaled.quotient & 1);
    return true;
}

// Where fast_fixed declines v at places <= 19, whether v is an integer below 10^20 (2^64 or more,
// m * 2^e with 1 <= e <= 3, and at e = 3 m below 10^20 / 8): one whose digits a layout takes
// from v's own words. wide_integer_in_reach(0xF000000000000000, 1, 2) (2^65 - 2^61) is true.
inline bool wide_integer_in_reach(uint64_t significand, int exponent, int places) noexcept {
    constexpr uint64_t kEighthOf10To20 = 12500000000000000000u;
    return places <= kMaxPowerOfTen64 && exponent <= 3 &&
           (exponent < 3 || significand < kEighthOf10To20);
}

}  // namespace qefgcvt
