// floor(log10 v) of a magnitude v > 0: the binary exponent narrows it to two neighbours, k - 1
// and k, and one comparison of v with 10^k, a 128-bit power of five (powers_of_five.h) times
// 2^k, settles which. That power is exact below 5^56; beyond, its truncation leaves the answer
// open only where v's top 64 bits meet its own within 3 units of its 128th bit: then the lower
// neighbour comes back, marked unsettled.
//
// decimal_exponent({1, 0}) is {0, settled}; 999.5 gives {2, settled}, 1000 {3, settled}, and
// 2^-16445 (the smallest denormal, 3.6e-4951) {-4951, settled}.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/powers_of_five.h"

namespace qefgcvt {

struct DecimalExponent {
    int value;     // floor(log10 v), or where unsettled that or one less
    bool settled;  // value is floor(log10 v)
};

namespace decimal_exponent_detail {

// The bits of x, 0 for zero.
inline int bit_length(const Uint256& x) noexcept {
    for (int i = 3; i >= 0; --i)
        if (x.word[i] != 0) return 64 * i + qefgcvt::bit_length(x.word[i]);
    return 0;
}

// x + 3 * 2^64: the most that the truncation of a power of five, times a 64-bit number, can hide.
inline Uint256 plus_three_words(Uint256 x) noexcept {
    x.word[1] += 3;
    uint64_t carry = x.word[1] < 3;
    for (int i = 2; i < 4; ++i) {
        x.word[i] += carry;
        carry = carry != 0 && x.word[i] == 0;
    }
    return x;
}

}  // namespace decimal_exponent_detail

inline DecimalExponent decimal_exponent(Magnitude v) noexcept {
    using namespace decimal_exponent_detail;
    QEFGCVT_ASSERT(v.significand != 0);
    const int length = qefgcvt::bit_length(v.significand);
    const int top = length - 1 + v.exponent;  // 2^top <= v < 2^(top + 1)
    const int lower = floor_log10_pow2(top);  // floor(log10 v) is lower or k
    const int k = lower + 1;
    const uint64_t s = v.significand << (64 - length);  // v = s * 2^(top - 63), top bit set
    const DecimalExponent below{lower, true}, at_least{k, true}, open{lower, false};
    if (k >= 0) {
        // 10^k = (T + error) * 2^(exponent + k), 0 <= error < 3 (0 below 5^56), its top bit
        // at exponent + k + 127; v >= 10^k where s * 2^64 >= T + error, s * 2^64 being v on
        // that scale when their top bits stand at the same place.
        const powers_of_five::Power five = truncated_power_of_five(k);
        const int power_top = five.exponent + k + 127;
        if (power_top > top) return below;
        if (power_top < top) return open;  // only where T + error reached 2^128
        const Uint128 t = five.significand;
        if (s < t.high || (s == t.high && t.low != 0)) return below;
        if (k < powers_of_five::kSmallPowers) return at_least;
        // s * 2^64 >= T + 3, where T + 3 may carry into the high word.
        const bool clear = t.low <= UINT64_MAX - 3
                               ? s > t.high
                               : t.high != UINT64_MAX &&
                                     (s > t.high + 1 || (s == t.high + 1 && t.low == UINT64_MAX - 2));
        return clear ? at_least : open;
    }
    // v >= 10^k = 2^k / 5^m, m = -k, where s * 5^m = s * (T + error) * 2^exponent reaches
    // 2^(k - top + 63): s * T, 191 or 192 bits, against that power of two.
    const int m = -k;
    const powers_of_five::Power five = truncated_power_of_five(m);
    const int power = k - top + 63 - five.exponent;
    const Uint256 product = multiply(Uint128{0, s}, five.significand);
    if (bit_length(product) > power) return at_least;
    if (m < powers_of_five::kSmallPowers) return below;
    return bit_length(plus_three_words(product)) > power ? open : below;
}

}  // namespace qefgcvt
