// The readers' shortest path, before the fast one (fast_decimal.h): a text of at most 19
// significant digits w, one 64-bit integer, times 10^q with a small q (-27 <= q <= 55), read by
// integer arithmetic alone. Where w / 5^-q is an integer v (q < 0), the value v * 2^q is exact;
// else w times 5^q's 128 bits, a 192-bit product: the value itself where q >= 0 (5^q exact),
// below it by less than 6 units of the bits after the top 64 where q < 0 (the value, not a
// dyadic number, then has nonzero bits below any place). Where that margin could move the top 64
// bits or the rounding bit below them, nothing: the fast path decides.
//
// short_decimal(125, -2, kNearestEven) is 1.25 exact, {0xA000000000000000, -63}: 125 / 25 = 5;
// short_decimal(1, -1, kNearestEven) is 0.1, 0xCCCCCCCCCCCCCCCD * 2^-67, inexact.
#pragma once

#include <array>
#include <cstdint>

#include "arithmetic/powers_of_five.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "common/assert.h"
#include "common/decoded.h"

namespace qefgcvt::from_chars {

inline constexpr int kShortMinExponent = -powers_of_five::kSmallReciprocals;  // 5^27 < 2^64
inline constexpr int kShortMaxExponent = powers_of_five::kSmallPowers - 1;    // 5^55 < 2^128

// w / 5^k by multiplication, 0 <= k <= 27: w times 5^k's inverse modulo 2^64 is the quotient
// where 5^k divides w, and above (2^64 - 1) / 5^k where it does not.
struct FivePowerDivisor {
    uint64_t inverse;  // 5^k * inverse = 1 modulo 2^64
    uint64_t limit;    // (2^64 - 1) / 5^k: the largest quotient
};
inline constexpr std::array<FivePowerDivisor, -kShortMinExponent + 1> kFivePowerDivisors = [] {
    std::array<FivePowerDivisor, -kShortMinExponent + 1> t{};
    uint64_t power = 1;
    for (FivePowerDivisor& d : t) {
        uint64_t x = power;  // right to 3 bits (an odd square is 1 modulo 8); each step doubles them
        for (int i = 0; i < 5; ++i) x *= 2 - power * x;
        d = {x, ~uint64_t{0} / power};
        power *= 5;
    }
    return t;
}();
static_assert(kFivePowerDivisors[1].inverse * 5 == 1 && kFivePowerDivisors[27].inverse * 7450580596923828125u == 1);

struct ShortDecimal {
    Magnitude magnitude;  // significand 0: undecided
    bool inexact;
};

// w * 10^q rounded in `direction`, w nonzero, a normal number for every such w and q.
inline ShortDecimal short_decimal(uint64_t w, int q, Direction direction) noexcept {
    QEFGCVT_ASSERT(w != 0 && q >= kShortMinExponent && q <= kShortMaxExponent);
    if (q < 0) {
        const FivePowerDivisor d = kFivePowerDivisors[-q];
        if (const uint64_t v = w * d.inverse; v <= d.limit) {  // w = v * 5^-q: v * 2^q
            const int s = __builtin_clzll(v);
            return {{v << s, q - s}, false};
        }
    }
    const int s = __builtin_clzll(w);
    const powers_of_five::Power p = small_power_of_five(q);
    const Uint256 product = multiply(w << s, p.significand);  // in [2^190, 2^192)
    const uint64_t up = 1 - (product.word[2] >> 63);           // to put its top bit at 2^191
    const uint64_t high = (product.word[2] << up) | ((product.word[1] >> 63) & up);
    const uint64_t low = (product.word[1] << up) | ((product.word[0] >> 63) & up);
    const uint64_t rest = product.word[0] << up;
    const bool half = (low >> 63) != 0;
    bool below = true;
    if (q >= 0) {
        below = (low << 1) != 0 || rest != 0;
    } else {
        // 5^q's error below 3 units of its last bit, times w << s below 2^64, shifted by `up`.
        const uint64_t upper = low + 6;
        if (upper < low || (upper >> 63) != (low >> 63)) return {{0, 0}, true};
    }
    const uint64_t significand = high + (rounds_up(half, below, direction, (high & 1) != 0) ? 1 : 0);
    const int unit = p.exponent + q - s + 128 - static_cast<int>(up);
    if (significand == 0) return {{kIntegerBit, unit + 1}, true};  // carried: rounded up, inexact
    return {{significand, unit}, half || below};
}

}  // namespace qefgcvt::from_chars
