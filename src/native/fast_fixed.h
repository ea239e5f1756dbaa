// The fast path of the native formatter: round(v * 10^p) for v = m * 2^e in 64/128-bit integer
// arithmetic, split into the integer part and the p fraction digits.
//
// fast_fixed(0xC000000000000000, -63, 2, kNearestEven, &d) (1.5 at two places) gives
// {integer 1, fraction 50}. It declines (returns false) when p > 19 or when an integer value
// does not fit in 64 bits; the exact path answers those. Every binary fraction is in reach: the
// fraction bits times 10^p fit in 128 bits, and whatever lies below bit 128 of a deeper fraction
// is less than half a unit.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "common/rounding.h"
#include "common/uint128.h"
#include "native/binary_point.h"
#include "native/decimal.h"

namespace qefgcvt {

struct FixedDecimal {
    uint64_t integer;
    uint64_t fraction;  // the `precision` digits after the point
};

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
    uint64_t integer = parts.integer;
    // fraction / 2^bits * 10^precision: its integer part is the digits, the rest decides the rounding.
    const Uint128 scaled = multiply(parts.fraction, kPowersOfTen[precision]);
    uint64_t fraction, top, bottom;  // the digits, and the bits below them as split_at_bit's
    if (bits < 128) [[likely]] {
        const SplitAtBit split = split_at_bit(scaled, bits);
        fraction = split.quotient;
        top = split.top;
        bottom = split.bottom;
    } else {
        fraction = 0;
        top = bits == 128 ? scaled.high : 0;
        bottom = bits == 128 ? scaled.low : scaled.high | scaled.low;
    }
    const bool odd = ((precision > 0 ? fraction : integer) & 1) != 0;
    fraction += rounds_up(top >> 63 != 0, ((top << 1) | bottom) != 0, direction, odd);
    const bool carry = fraction == kPowersOfTen[precision];
    fraction = carry ? 0 : fraction;
    *out = {integer + carry, fraction};
    return true;
}

}  // namespace qefgcvt
