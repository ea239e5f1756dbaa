// The x87's rounded product and quotient of two positive values, in integer arithmetic: the
// exact result rounded once to the 24, 53 or 64 significand bits that the control word's
// precision field keeps, in a direction, as the FPU rounds a result in the normal range. No
// floating-point operation runs, so no exception flag is raised and no trap is taken.
//
// The exact product of 1.5 = {0xC000000000000000, -63} and {0xAAAAAAAAAAAAAAAB, -64} is 1 + 2^-65:
// rounded(times(...), Direction::kAwayFromZero, 64) gives 1 + 2^-63 = {0x8000000000000001, -63},
// with 24 bits 1 + 2^-23 = {0x8000010000000000, -63}, and to nearest either gives 1.
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "common/decoded.h"

namespace qefgcvt {

// A positive value significand * 2^exponent, the significand's top bit set.
struct Normalised {
    uint64_t significand;
    int exponent;
};

// Without a branch: whether two values share a binade is as likely as not where it is asked.
inline constexpr bool less(Normalised a, Normalised b) noexcept {
    return (a.exponent < b.exponent) | ((a.exponent == b.exponent) & (a.significand < b.significand));
}

// Whether n >= 1: its top bit weighs 2^(exponent + 63).
inline constexpr bool at_least_one(Normalised n) noexcept { return n.exponent >= -63; }

// An exact result's 64 leading bits, the top one set, and a word for the bits beyond: a fraction
// of 2^64 that compares with half a unit (2^63) and with zero as those bits do.
struct Unrounded {
    uint64_t significand;
    int exponent;
    uint64_t beyond;
};

// u rounded to `bits` significand bits (1 <= bits <= 64) in `direction`; inlined everywhere, so
// that a rounding fixed at compile time (Rounding below) makes straight-line code.
[[gnu::always_inline]] inline constexpr Normalised rounded(Unrounded u, Direction direction,
                                                           int bits) noexcept {
    const int dropped = kSignificandBits - bits;  // 0, 11 or 40 for the x87's precisions
    uint64_t kept = dropped == 0 ? u.significand : u.significand >> dropped;
    // The dropped bits as a fraction of a unit of the kept ones, the word beyond as a sticky bit.
    const uint64_t rest =
        dropped == 0 ? u.beyond : (u.significand << (kSignificandBits - dropped)) | (u.beyond != 0);
    uint32_t up = 0;  // without branches on the data, which no predictor guesses
    switch (direction) {
        case Direction::kNearestEven:
            // Past half a unit, or at half with an odd last bit: the half bit set, and any bit
            // below it or the last kept bit, each a bit of one register.
            up = static_cast<uint32_t>(rest >> 63) &
                 (static_cast<uint32_t>((rest << 1) != 0) | static_cast<uint32_t>(kept & 1));
            break;
        case Direction::kAwayFromZero: up = rest != 0; break;
        case Direction::kTowardZero: break;
    }
    kept += up;
    // Carried out to 2^bits, which wraps to 0 at 64 bits.
    if (kept >> (bits - 1) != 1) return {kIntegerBit, u.exponent + 1};
    return {kept << dropped, u.exponent};
}

// One rounding of the x87 arithmetic, fixed at compile time, as loops of many products take it.
template <int kBits, Direction kDirection>
struct Rounding {
    static constexpr int kPrecisionBits = kBits;
    static constexpr Direction kRoundingDirection = kDirection;
    constexpr Normalised operator()(Unrounded u) const noexcept {
        return rounded(u, kDirection, kBits);
    }
};

// f(Rounding<bits, direction>{}), for bits 24, 53 or 64.
template <int kBits, class F>
inline decltype(auto) with_rounding_to(Direction direction, F&& f) {
    switch (direction) {
        case Direction::kNearestEven: return f(Rounding<kBits, Direction::kNearestEven>{});
        case Direction::kAwayFromZero: return f(Rounding<kBits, Direction::kAwayFromZero>{});
        case Direction::kTowardZero: break;
    }
    return f(Rounding<kBits, Direction::kTowardZero>{});
}
template <class F>
inline decltype(auto) with_rounding(Direction direction, int bits, F&& f) {
    if (bits == 24) return with_rounding_to<24>(direction, f);
    if (bits == 53) return with_rounding_to<53>(direction, f);
    return with_rounding_to<64>(direction, f);
}

// A product of two significands with their top bits set, 127 or 128 bits, at exponent
// `exponent` (of its bit 0), as an Unrounded.
inline constexpr Unrounded normalised_product(Uint128 product, int exponent) noexcept {
    const int top = static_cast<int>(product.high >> 63);  // 1 when the product has 128 bits
    const int shift = 1 - top;
    return {(product.high << shift) | ((product.low >> 63) & static_cast<uint64_t>(shift)),
            exponent + 63 + top, product.low << shift};
}

// The exact m * p.
inline constexpr Unrounded times(Normalised m, Normalised p) noexcept {
    return normalised_product(multiply(m.significand, p.significand), m.exponent + p.exponent);
}

// The exact m * p for a p whose significand has its low 32 bits zero (5^k shifted up, for k <=
// 13): on i686 two 32 x 32 -> 64 products where times takes four.
inline constexpr Unrounded times_short(Normalised m, Normalised p) noexcept {
    QEFGCVT_ASSERT(static_cast<uint32_t>(p.significand) == 0);
    if constexpr (kWordsOf64Bits) return times(m, p);
    const uint64_t f = p.significand >> 32;
    const uint64_t low = static_cast<uint32_t>(m.significand) * f;
    const uint64_t high = (m.significand >> 32) * f + (low >> 32);  // below 2^64
    return normalised_product({high, low << 32}, m.exponent + p.exponent);
}

#if defined(__i386__)
// rounded(times(m, p), direction, 64) on i686 for p = p1:p0 * 2^p_exponent, in 32-bit words
// (multiply_in_words): the 127- or 128-bit product's top 64 bits, the half bit below them and
// whether any bit below that is set.
[[gnu::always_inline]] inline Normalised rounded_product_in_words(Normalised m, uint32_t p1,
                                                                  uint32_t p0, int p_exponent,
                                                                  Direction direction) noexcept {
    const ProductWords w = multiply_in_words(static_cast<uint32_t>(m.significand >> 32),
                                             static_cast<uint32_t>(m.significand), p1, p0);
    const uint32_t shift = 1 - (w.w3 >> 31);  // 1 where the product has 127 bits
    const uint32_t high = shifted_left(w.w3, w.w2, shift), low = shifted_left(w.w2, w.w1, shift);
    const uint32_t beyond = w.w1 << shift;    // the half bit on top, w0 below it
    uint32_t up = 0;  // as rounded: without branches on the data
    switch (direction) {
        case Direction::kNearestEven:
            up = (beyond >> 31) & (static_cast<uint32_t>(((beyond << 1) | w.w0) != 0) | (low & 1));
            break;
        case Direction::kAwayFromZero: up = (beyond | w.w0) != 0; break;
        case Direction::kTowardZero: break;
    }
    const uint32_t kept_low = low + up, kept_high = high + (kept_low < up);
    const int exponent = m.exponent + p_exponent + 64 - static_cast<int>(shift);
    if (kept_high == 0) return {kIntegerBit, exponent + 1};  // carried out to 2^64
    return {(uint64_t{kept_high} << 32) | kept_low, exponent};
}
#endif

// The dividend of m / p as two words over p's significand d, for 64 quotient bits: m's
// significand below d takes one more bit of the dividend, as the quotient then lies in (1/2, 1).
struct Dividend {
    uint64_t high;
    uint64_t low;
    int exponent;  // of the quotient's last bit
};
inline constexpr Dividend dividend_of(Normalised m, Normalised p) noexcept {
    const uint64_t more = m.significand >= p.significand;  // either as often, so no branch
    return {m.significand >> more, (m.significand << 63) & (0 - more),
            m.exponent - p.exponent - 64 + static_cast<int>(more)};
}

// The quotient's bits beyond the last, from the remainder r of a division by d, as a fraction of
// 2^64: r against d - r is twice r against d / 2.
inline constexpr Unrounded quotient_of(QuotientRemainder<uint64_t> q, uint64_t d,
                                       int exponent) noexcept {
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    const uint64_t r = q.remainder, rest = d - r;
    // 0, 1, kHalf or kHalf + 1 as r is 0, below, at or above half of d, without branches.
    const uint64_t beyond = (r >= rest ? kHalf : 0) | uint64_t{r != 0 && r != rest};
    return {q.quotient, exponent, beyond};
}

// The exact m / p.
inline Unrounded over(Normalised m, Normalised p) noexcept {
    const Dividend n = dividend_of(m, p);
    return quotient_of(divide<uint64_t>(n.high, n.low, p.significand), p.significand, n.exponent);
}

}  // namespace qefgcvt
