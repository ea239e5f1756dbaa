// Exponent notation's normalisation in integer arithmetic, for 2^-88 <= v < 2^89: the decimal
// exponent k that the normalising loops find for v, and v scaled by 10^-k, rounded once in the
// caller's mode exactly as the x87 rounds it. Every power of ten those loops build in this range
// is exact, so what they compute there is one comparison chain and one rounded product or
// quotient:
// - v below one: the least k >= 1 with v * 10^k >= 1 once the product is rounded (as a positive
//   value, for the loop tests the magnitude); then the signed v times 10^k;
// - v from ten: the greatest k with 10^k <= v, compared exactly; then the signed v over 10^k;
// - v in [1, 10): k = 0 and v itself.
//
// scale_to_unit({0xC000000000000000, -67} (0.09375), FE_TONEAREST, false, &s) gives
// s = {{0x9600000000000000, -60} (9.375), -2}.
#pragma once

#include <array>
#include <cstdint>

#include "conversion/decoded.h"
#include "common/rounding.h"
#include "common/uint128.h"

namespace qefgcvt {

// A positive value significand * 2^exponent, the significand's top bit set.
struct Normalised {
    uint64_t significand;
    int exponent;
};

// The binary exponents in reach, floor(log2(v)): 2^-88 > 10^-27 = 2^-89.7 and
// 2^89 < 10^27 = 2^89.7, so 10^0 .. 10^27 serve, all exact (5^27 < 2^63).
inline constexpr int kMinScaledBinaryExponent = -88;
inline constexpr int kMaxScaledBinaryExponent = 88;
inline constexpr int kMaxExactPowerOfTen = 27;

inline constexpr bool less(Normalised a, Normalised b) noexcept {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

struct ExactPowerOfTen {
    Normalised value;     // 5^k shifted up to 64 bits, with k less the shift as exponent
    uint64_t reciprocal;  // floor((2^128 - 1) / value.significand) - 2^64, for divide()
};

// floor((2^128 - 1) / d) - 2^64 for d with its top bit set, one quotient bit at a time: it is
// ((2^64 - 1 - d) * 2^64 + 2^64 - 1) / d, whose high word ~d lies below d.
constexpr uint64_t reciprocal_of(uint64_t d) {
    uint64_t remainder = ~d, quotient = 0;
    for (int i = 0; i < 64; ++i) {  // the low word's 64 one bits, brought down in turn
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | 1;
        quotient <<= 1;
        if (carry || remainder >= d) {
            remainder -= d;
            quotient |= 1;
        }
    }
    return quotient;
}

inline constexpr std::array<ExactPowerOfTen, kMaxExactPowerOfTen + 1> kExactScales = [] {
    std::array<ExactPowerOfTen, kMaxExactPowerOfTen + 1> table{};
    uint64_t five_power = 1;
    for (int k = 0; k <= kMaxExactPowerOfTen; ++k, five_power *= 5) {
        const int shift = __builtin_clzll(five_power);
        table[k] = {{five_power << shift, k - shift}, reciprocal_of(five_power << shift)};
    }
    return table;
}();

// floor(b * log10(2)) for 0 <= b <= 88 (proved below), with 1233 / 4096 for log10(2); for any
// b up to 16445 it is at most one less, as 1233 / 4096 lies within 5e-6 below log10(2).
inline constexpr int floor_log10_of_power_of_two(int b) noexcept { return (b * 1233) >> 12; }

// The proofs of the table: each reciprocal r of d has (2^64 + r) * d <= 2^128 - 1 <
// (2^64 + r + 1) * d, and each estimate k of b has 10^k <= 2^b < 10^(k + 1).
constexpr bool reciprocals_hold() {
    for (const ExactPowerOfTen& p : kExactScales) {
        const uint64_t d = p.value.significand;
        const Uint128 product = multiply(p.reciprocal, d);
        const uint64_t high = product.high + d;  // of (2^64 + r) * d
        if (high < d) return false;              // past 2^128
        const bool carry = product.low + d < d;  // adding one more d
        if (!(carry && high == UINT64_MAX)) return false;
    }
    return true;
}
constexpr bool estimates_hold() {
    for (int b = 0; b <= kMaxScaledBinaryExponent; ++b) {
        const Normalised power_of_two = {uint64_t{1} << 63, b - 63};
        const int k = floor_log10_of_power_of_two(b);
        if (less(power_of_two, kExactScales[k].value) ||
            !less(power_of_two, kExactScales[k + 1].value))
            return false;
    }
    return true;
}
static_assert(reciprocals_hold());
static_assert(estimates_hold());

// floor((high * 2^64 + low) / d) and the remainder, for d with its top bit set and high < d:
// Moeller and Granlund's division of two words by one, with d's reciprocal_of.
struct QuotientRemainder {
    uint64_t quotient;
    uint64_t remainder;
};
inline QuotientRemainder divide(uint64_t high, uint64_t low, uint64_t d,
                                uint64_t reciprocal) noexcept {
    Uint128 estimate = multiply(reciprocal, high);
    estimate.low += low;
    estimate.high += high + 1 + (estimate.low < low);
    uint64_t quotient = estimate.high;
    uint64_t remainder = low - quotient * d;
    if (remainder > estimate.low) {
        --quotient;
        remainder += d;
    }
    if (remainder >= d) {  // rarely
        ++quotient;
        remainder -= d;
    }
    return {quotient, remainder};
}

// A value's 64 leading bits, the top one set, and how the bits beyond compare with half a unit.
struct Unrounded {
    uint64_t significand;
    int exponent;
    Tail tail;
};

// The tail of bits beyond the last, given as a fraction of 2^64.
inline constexpr Tail tail_of(uint64_t beyond) noexcept {
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    if (beyond == 0) return Tail::kZero;
    return beyond < kHalf ? Tail::kBelowHalf : beyond == kHalf ? Tail::kHalf : Tail::kAboveHalf;
}

inline constexpr Normalised rounded(Unrounded u, Direction direction) noexcept {
    if (rounds_up(u.tail, direction, (u.significand & 1) != 0) && ++u.significand == 0)
        return {kIntegerBit, u.exponent + 1};
    return {u.significand, u.exponent};
}

// m * p: two significands with their top bits set make 127 or 128 bits.
inline constexpr Unrounded times(Normalised m, Normalised p) noexcept {
    const Uint128 product = multiply(m.significand, p.significand);
    const int exponent = m.exponent + p.exponent + 64;
    if ((product.high >> 63) != 0) return {product.high, exponent, tail_of(product.low)};
    return {(product.high << 1) | (product.low >> 63), exponent - 1, tail_of(product.low << 1)};
}

// m / p: the significands' quotient lies in (1/2, 2); one below one takes one more bit of the
// dividend, so that the quotient has 64 bits either way.
inline Unrounded over(Normalised m, const ExactPowerOfTen& p) noexcept {
    const uint64_t d = p.value.significand;
    const bool below_one = m.significand < d;
    const QuotientRemainder q =
        below_one ? divide(m.significand, 0, d, p.reciprocal)
                  : divide(m.significand >> 1, m.significand << 63, d, p.reciprocal);
    const uint64_t r = q.remainder, rest = d - q.remainder;  // r against d / 2
    const Tail tail = r == 0      ? Tail::kZero
                      : r < rest  ? Tail::kBelowHalf
                      : r == rest ? Tail::kHalf
                                  : Tail::kAboveHalf;
    return {q.quotient, m.exponent - p.value.exponent - 63 - below_one, tail};
}

struct Scaled {
    Normalised value;  // the magnitude of the scaled value, as the x87 rounds it
    int decimal_exponent;
};

// Scales the value of magnitude m and the given sign under rounding mode `mode`; declines
// (returns false) outside the binary exponents kMinScaledBinaryExponent..kMaxScaledBinaryExponent.
inline bool scale_to_unit(Normalised m, int mode, bool negative, Scaled* out) noexcept {
    const int binary = m.exponent + 63;
    if (binary < kMinScaledBinaryExponent || binary > kMaxScaledBinaryExponent) return false;
    const Direction direction = direction_of(mode, negative);  // the signed value's rounding
    if (binary >= 0) {
        // floor(log10(m)) is floor(binary * log10(2)) or one more (estimates_hold).
        int k = floor_log10_of_power_of_two(binary);
        if (!less(m, kExactScales[k + 1].value)) ++k;
        *out = {k == 0 ? m : rounded(over(m, kExactScales[k]), direction), k};
        return true;
    }
    // m < 2^(binary + 1) puts m * 10^(k - 1) below 1/10 for k = floor((-binary - 1) * log10(2)),
    // so the least k lies at or above it; m >= 2^-88 puts it at or below 27.
    const Direction test = direction_of(mode, false);
    int k = floor_log10_of_power_of_two(-binary - 1);
    if (k < 1) k = 1;
    Unrounded product = times(m, kExactScales[k].value);
    while (rounded(product, test).exponent < -63 && k < kMaxExactPowerOfTen)  // below one
        product = times(m, kExactScales[++k].value);
    *out = {rounded(product, direction), -k};
    return true;
}

}  // namespace qefgcvt
