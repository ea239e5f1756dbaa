// The fast path's common case, before the general one (decimal_estimate.h): a text whose first
// 38 digits w and the table's 5^q give a lower bound m * 2^e of 128 bits (its top bit set) and
// the upper bound m + m / 2^120 + 2 above it; where both keep the same top 64 bits and the
// rounding bit below them says the same for both (not an exact half, nor exactly on a value
// away from zero), and the result is a normal number, the text rounds as they do: the top 64
// bits, up or not. Else nothing, and the general path decides.
//
// For "0.1" to nearest: m = 0xCCCC...CCCC * 2^-131 less, the half bit 1 in both bounds: up,
// 0xCCCCCCCCCCCCCCCD * 2^-67.
#pragma once

#include <cstdint>

#include "arithmetic/decimal.h"
#include "arithmetic/powers_of_five.h"
#include "from_chars/binary_rounding.h"
#include "from_chars/text_pattern.h"

namespace qefgcvt::from_chars {

struct FastDecimal {
    Magnitude magnitude;  // significand 0: undecided
};

inline FastDecimal fast_decimal(const ScannedNumber& n, Direction direction) noexcept {
    using powers_of_five::kMaxFivePower;
    using powers_of_five::kMinFivePower;
    const int64_t q64 = prefix_exponent(n);
    if (q64 < kMinFivePower || q64 > kMaxFivePower) return {{0, 0}};
    const int q = static_cast<int>(q64);
    const powers_of_five::Power p = truncated_power_of_five(q);
    Uint256 product;
    if (n.low_digits == 0) {
        product = multiply(n.high, p.significand);
    } else {
        product = multiply(prefix_value(n), p.significand);
    }
    // The top 128 bits: the product (at least 2^127: w >= 1, 5^q's top bit set) has its top in
    // word 1, 2 or 3.
    const int top = product.word[3] != 0 ? 3 : product.word[2] != 0 ? 2 : 1;
    const uint64_t w3 = product.word[top];
    const uint64_t w2 = product.word[top - 1];
    const uint64_t w1 = top >= 2 ? product.word[top - 2] : 0;
    const uint64_t w0 = top == 3 ? product.word[0] : 0;
    const int up = __builtin_clzll(w3);
    const uint64_t high = up == 0 ? w3 : (w3 << up) | (w2 >> (64 - up));
    const uint64_t low = up == 0 ? w2 : (w2 << up) | (w1 >> (64 - up));
    const bool sticky = (up == 0 ? w1 : (w1 << up)) != 0 || w0 != 0;
    // m = high:low at 2^exponent; the result's unit is 2^(exponent + 64).
    const int unit = p.exponent + q + 64 * (top - 1) - up + 64;
    const uint64_t margin = (high >> 56) + 2;
    const uint64_t upper_low = low + margin;
    if (upper_low < low) return {{0, 0}};  // the upper bound's top 64 bits differ
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    bool round_up;
    switch (direction) {
        case Direction::kNearestEven:
            if (upper_low < kHalf) round_up = false;
            else if (low > kHalf || (low == kHalf && sticky)) round_up = true;
            else return {{0, 0}};
            break;
        case Direction::kTowardZero: round_up = false; break;
        default:
            if (low == 0 && !sticky) return {{0, 0}};
            round_up = true;
            break;
    }
    uint64_t significand = high + (round_up ? 1 : 0);
    int exponent = unit;
    if (significand == 0) {
        significand = kIntegerBit;
        ++exponent;
    }
    if (exponent <= kMinExponent || exponent > kMaxExponent) return {{0, 0}};  // maybe not normal
    return {{significand, exponent}};
}

}  // namespace qefgcvt::from_chars
