// A binary number rounded to the 80-bit format in a direction, as a magnitude whose exponent is
// unbounded above (a result past LDBL_MAX says it overflowed), with what the C library reports
// of it: inexact, and tiny (below 2^-16382 once rounded to 64 bits with an unbounded exponent).
//
// round_binary({0, 3}, -1, false, kNearestEven) is 1.5, exact: {0xC000000000000000, -63};
// round_binary({0, 1}, -16446, false, kNearestEven) is the midpoint below the smallest denormal:
// zero (ties to even), tiny and inexact.
#pragma once

#include <cstdint>

#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "common/assert.h"
#include "common/decoded.h"

namespace qefgcvt::from_chars {

// Whether two magnitudes are the same number, bit for bit.
inline bool same(Magnitude a, Magnitude b) noexcept {
    return a.significand == b.significand && a.exponent == b.exponent;
}

// A result: significand * 2^exponent, the significand's top bit set unless exponent is
// kMinExponent (a subnormal or zero); exponent > kMaxExponent where it overflowed.
struct Rounded {
    Magnitude magnitude;
    bool inexact;
    bool tiny;

    bool overflowed() const noexcept { return magnitude.exponent > kMaxExponent; }
    bool same(const Rounded& o) const noexcept {
        return from_chars::same(magnitude, o.magnitude) && tiny == o.tiny;
    }
};

// The magnitude next above m in the format (unbounded above): zero's is the smallest denormal.
inline Magnitude next_above(Magnitude m) noexcept {
    if (m.significand == ~uint64_t{0}) return {kIntegerBit, m.exponent + 1};
    return {m.significand + 1, m.exponent};
}

// m * 2^exponent rounded to 64 bits at the unit 2^unit (unit >= exponent + bit_length(m) - 64),
// `sticky` telling whether anything nonzero lies below m's last bit (then m has at least two
// bits below the unit). The significand may come out as 2^64: {carry, significand}.
struct AtUnit {
    uint64_t significand;
    bool carried;
    bool inexact;
};
inline AtUnit round_at_unit(Uint128 m, int exponent, bool sticky, int unit, Direction direction) noexcept {
    const int shift = unit - exponent;
    if (shift <= 0) {
        QEFGCVT_ASSERT(!sticky && bit_length(m) - shift <= 64);
        return {shifted_left(m, -shift).low, false, false};
    }
    QEFGCVT_ASSERT(!sticky || shift >= 2);
    const Uint128 kept = shifted_right(m, shift);
    QEFGCVT_ASSERT(kept.high == 0);
    const bool half = shift <= 128 && (shifted_right(m, shift - 1).low & 1) != 0;
    const bool below = sticky || any_bit_below(m, shift - 1 < 128 ? shift - 1 : 128);
    const bool up = rounds_up(half, below, direction, (kept.low & 1) != 0);
    const uint64_t significand = kept.low + (up ? 1 : 0);
    return {significand, up && significand == 0, half || below};
}

// m * 2^exponent (m nonzero, plus something below its last bit where sticky) rounded in
// `direction`. exponent is clamped by the caller to a range where the magnitude is far past
// both ends of the format (|exponent| < 2^20).
inline Rounded round_binary(Uint128 m, int exponent, bool sticky, Direction direction) noexcept {
    QEFGCVT_ASSERT(m.high != 0 || m.low != 0);
    const int top = exponent + bit_length(m) - 1;  // the exponent of m's top bit
    const int free_unit = top - (kSignificandBits - 1);
    const int unit = free_unit > kMinExponent ? free_unit : kMinExponent;
    const AtUnit r = round_at_unit(m, exponent, sticky, unit, direction);
    Rounded result{{r.significand, unit}, r.inexact, false};
    if (r.carried) result.magnitude = {kIntegerBit, unit + 1};
    else if (unit == kMinExponent && r.significand == 0) result.magnitude = {0, kMinExponent};
    // Tiny: below 2^-16382 at 64 bits with the exponent unbounded, whose top is at 2^-16382.
    const int min_normal_top = kMinExponent + kSignificandBits - 1;
    if (top < min_normal_top) {
        const AtUnit free = round_at_unit(m, exponent, sticky, free_unit, direction);
        result.tiny = !(free.carried && top + 1 == min_normal_top);
    }
    return result;
}

}  // namespace qefgcvt::from_chars
