// A magnitude scaled by a power of ten in 64.64 fixed point from one 64 x 128-bit product: the
// significand times 5^-d (powers_of_five.h, truncated) cut at the bit of 2^-64. Below the truth
// by less than 7 units of that bit where the scaled value is below 2^64: the power's error
// (below 3 units of its 128th bit, times a significand below 2^64, is below 6 units of a value
// below 2^64 against a 128-bit power at least 2^127) and the cut's one.
//
// scaled_magnitude(0xC000000000000000, -63, -1) (1.5 * 10) gives {integer 15, fraction 0 or
// just below 1}; scaled_magnitude(1, 0, 1) (1 / 10) gives {0, 0x1999999999999999 or so};
// scaled_by is the same with the power of five given.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/powers_of_five.h"

namespace qefgcvt {

// The most the fixed point lies below the truth, in units of its last bit.
inline constexpr uint64_t kScaledMagnitudeSlack = 7;

// Bits [r, r + 128) of the three words z (z0 the lowest), for 0 <= r < 192.
inline Uint128 window_of(uint64_t z0, uint64_t z1, uint64_t z2, int r) noexcept {
    QEFGCVT_ASSERT(r >= 0 && r < 192);
    const int s = r & 63;
    if (r < 64) return {bits_at(z2, z1, s), bits_at(z1, z0, s)};
    if (r < 128) return {z2 >> s, bits_at(z2, z1, s)};
    return {0, z2 >> s};
}

struct ScaledMagnitude {
    uint64_t integer;
    uint64_t fraction;          // of 2^64
    powers_of_five::Power five;  // 5^-d
    int cut;                    // the bit of significand * five's significand cut at 2^-64
};

// significand * 2^binary_exponent / 10^d, for a result below 2^64, with five =
// truncated_power_of_five(-d).
inline ScaledMagnitude scaled_by(uint64_t significand, int binary_exponent, int d,
                                 powers_of_five::Power five) noexcept {
    // significand * 5^-d * 2^(binary_exponent - d), five = significand5 * 2^exponent5.
    const int cut = -(five.exponent + binary_exponent - d) - 64;
    const Uint256 product = multiply(significand, five.significand);
    QEFGCVT_ASSERT(cut >= 0 && (cut >= 64 || (product.word[2] >> cut) == 0));  // below 2^64
    const Uint128 fixed = window_of(product.word[0], product.word[1], product.word[2], cut);
    return {fixed.high, fixed.low, five, cut};
}

// significand * 2^binary_exponent / 10^d, for a result below 2^64 and kMinFivePower <= -d <=
// kMaxFivePower.
inline ScaledMagnitude scaled_magnitude(uint64_t significand, int binary_exponent, int d) noexcept {
    return scaled_by(significand, binary_exponent, d, truncated_power_of_five(-d));
}

}  // namespace qefgcvt
