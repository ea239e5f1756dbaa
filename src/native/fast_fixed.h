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

// How x mod 2^bits compares with 2^(bits - 1), for bits >= 1.
inline Tail tail_below_bit(Uint128 x, int bits) noexcept {
    QEFGCVT_ASSERT(bits >= 1);
    if (bits > 128) return x.high != 0 || x.low != 0 ? Tail::kBelowHalf : Tail::kZero;
    const bool half = bit(x, bits - 1);
    const bool rest = any_bit_below(x, bits - 1);
    if (half) return rest ? Tail::kAboveHalf : Tail::kHalf;
    return rest ? Tail::kBelowHalf : Tail::kZero;
}

inline bool fast_fixed(uint64_t significand, int exponent, int precision, Direction direction,
                       FixedDecimal* out) noexcept {
    if (precision > kMaxPowerOfTen64) return false;
    if (exponent >= 0) {
        if (exponent >= 64 || significand > (UINT64_MAX >> exponent)) return false;
        *out = {significand << exponent, 0};
        return true;
    }
    QEFGCVT_ASSERT(precision >= 0);
    const IntegerAndFraction parts = split_at_point(significand, -exponent);
    const int bits = parts.bits;
    uint64_t integer = parts.integer;
    const Uint128 scaled = multiply(parts.fraction, kPowersOfTen[precision]);
    uint64_t fraction = shift_right(scaled, bits < 128 ? bits : 128);
    const bool odd = ((precision > 0 ? fraction : integer) & 1) != 0;
    if (rounds_up(tail_below_bit(scaled, bits), direction, odd) &&
        ++fraction == kPowersOfTen[precision]) {
        fraction = 0;
        ++integer;
    }
    *out = {integer, fraction};
    return true;
}

}  // namespace qefgcvt
