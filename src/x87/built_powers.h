// The powers of ten that exponent notation's normalising loops build on the x87: P_0 = 1 and
// P_k = P_(k - 1) * 10 up to P_4932, each product rounded to the precision field's 24, 53 or 64
// bits in the rounding mode's direction on positive values, so nine chains. At full precision
// full_chain_power(full_chain(d), k) gives any P_k with no loop; where a caller narrows the
// precision, power_at gives it from a checkpoint and at most 63 products of the chain's own.
// P_0 .. P_27 are 10^k exactly (kExactScales). The tables are built and proved once, in
// built_powers.cpp.
//
// full_chain_power(full_chain(Direction::kNearestEven), 64) is {0xC2781F49FFCFA6D6, 149}, where
// 10^64 rounds to 0xC2781F49FFCFA6D5 * 2^149.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "common/visibility.h"
#include "arithmetic/wide_integer.h"
#include "x87/control_word.h"
#include "x87/rounded_arithmetic.h"

namespace qefgcvt {

// The largest power of ten that the format holds: 10^4932 < LDBL_MAX = 1.18973...e4932.
inline constexpr int kMaxDecimalExponent = 4932;
inline constexpr int kMaxExactPowerOfTen = 27;  // 5^27 < 2^64 < 5^28

inline constexpr Normalised kTen = {0xA000000000000000, -60};

// ---- the exact powers ----

struct ExactPowerOfTen {
    Normalised value;     // 5^k shifted up to 64 bits, with k less the shift as exponent
    uint64_t reciprocal;  // reciprocal_of(value.significand), for divide_by_reciprocal
};

inline constexpr std::array<ExactPowerOfTen, kMaxExactPowerOfTen + 1> kExactScales = [] {
    std::array<ExactPowerOfTen, kMaxExactPowerOfTen + 1> table{};
    uint64_t five_power = 1;
    for (int k = 0; k <= kMaxExactPowerOfTen; ++k, five_power *= 5) {
        const int shift = std::countl_zero(five_power);
        table[k] = {{five_power << shift, k - shift}, reciprocal_of<uint64_t>(five_power << shift)};
    }
    return table;
}();

// For k <= 27 and each direction (to nearest, away from zero, toward zero), the least m with
// m * 10^k rounding to 1 or more at 64 bits, so that one comparison tells whether a power
// reaches one; entry 0 unused.
using ReachThresholds = std::array<Normalised, kMaxExactPowerOfTen + 1>;
extern QEFGCVT_HIDDEN const std::array<ReachThresholds, 3> kReachThresholds;

// ---- the chains ----

// A chain's P_k at every (1 << kSpacingLog2)-th k, in two arrays so that no padding follows
// each significand: 617 x 10 bytes at full precision, 78 x 10 where narrowed.
template <int kSpacingLog2>
struct PowerCheckpoints {
    static constexpr int kCount = (kMaxDecimalExponent >> kSpacingLog2) + 1;
    std::array<uint64_t, kCount> significands;
    std::array<int16_t, kCount> exponents;  // -63 <= exponent < 4k, as 1 <= P_k < 16^k
    constexpr Normalised operator[](int i) const noexcept { return {significands[i], exponents[i]}; }
};

// The exact p * 10, as times(p, kTen) gives it, without a multiply: with s the significand,
// 10 * s = (s + s / 4) * 2^3, so u = s + floor(s / 4) keeps the leading bits and s mod 4 the two
// shifted out, a fraction (s mod 4) / 4; where u carries past 2^64 (s >= 0.8 * 2^64) one more
// halving moves u's last bit beyond too.
constexpr Unrounded times_ten_exact(Normalised p) noexcept {
    const uint64_t s = p.significand, u = s + (s >> 2), quarters = s & 3;
    const bool carried = u < s;
    return {carried ? (u >> 1) | kIntegerBit : u, p.exponent + 3 + carried,
            carried ? (u << 63) | (quarters << 61) : quarters << 62};
}
// P_(k + 1) from P_k in a chain that rounds with `round` (a Rounding, or any function of an
// Unrounded).
template <class R>
constexpr Normalised times_ten(Normalised p, R round) noexcept {
    return round(times_ten_exact(p));
}

static_assert(4 * kMaxDecimalExponent <= INT16_MAX);

// ---- full precision: every P_k from a checkpoint and a correction ----

// P_(8i) times the exact 10^0 .. 10^7, whose significands have their low 32 bits zero.
inline constexpr int kFullSpacingLog2 = 3;
inline constexpr int kFullSpacingMask = (1 << kFullSpacingLog2) - 1;
static_assert(kFullSpacingMask <= 13, "5^13 < 2^32: times_short takes the exact scales");

// A full-precision chain: P_k at every 8th k, and for each k a correction c_k in 0 .. 15 with
// P_k = lead_k + c_k - bias, where lead_k is the leading 64 bits of P_(8i) * 10^(k - 8i),
// exactly times' significand, at times' exponent. The rounding errors of the products between
// make P_k differ from lead_k by -3 .. 3 units to nearest, 0 .. 7 away from zero and -6 .. 0
// toward zero, in the same binade every time, as full_chain_holds
// proves: 617 x 10 bytes of checkpoints and 2467 bytes of corrections, two a byte, 8.4 KiB a
// direction.
struct FullChain {
    PowerCheckpoints<kFullSpacingLog2> checkpoints;
    std::array<uint8_t, kMaxDecimalExponent / 2 + 1> corrections;  // c_k in bits 4 * (k mod 2)
    int bias;
};

constexpr Unrounded lead_of_power(const PowerCheckpoints<kFullSpacingLog2>& checkpoints,
                                   int k) noexcept {
    return times_short(checkpoints[k >> kFullSpacingLog2],
                       kExactScales[k & kFullSpacingMask].value);
}

// c_k - bias: P_k - lead_k in units of the last bit, -6 .. 7.
[[gnu::always_inline]] constexpr int correction_of(const FullChain& chain, int k) noexcept {
    return ((chain.corrections[k >> 1] >> (4 * (k & 1))) & 15) - chain.bias;
}

// P_k at full precision, for 0 <= k <= kMaxDecimalExponent, with no loop.
[[gnu::always_inline]] constexpr Normalised full_chain_power(const FullChain& chain, int k) noexcept {
    const Unrounded lead = lead_of_power(chain.checkpoints, k);
    return {lead.significand + static_cast<uint64_t>(correction_of(chain, k)), lead.exponent};
}

#if defined(__i386__)
// full_chain_power(chain, k) on i686 as 32-bit words, which GCC keeps in registers there: the
// checkpoint's two words times the exact scale's top word (its low word is zero), the 96-bit
// product's top 64 bits, then the correction, which never leaves the binade.
struct PowerWords {
    uint32_t high;
    uint32_t low;
    int exponent;
};
[[gnu::always_inline]] inline PowerWords full_chain_power_words(const FullChain& chain,
                                                                int k) noexcept {
    const int i = k >> kFullSpacingLog2;
    const uint64_t checkpoint = chain.checkpoints.significands[i];
    const Normalised& scale = kExactScales[k & kFullSpacingMask].value;
    const uint32_t f = static_cast<uint32_t>(scale.significand >> 32);
    const WordPair<uint32_t> low = multiply_words(static_cast<uint32_t>(checkpoint), f);
    const WordPair<uint32_t> high = multiply_words(static_cast<uint32_t>(checkpoint >> 32), f);
    const uint32_t middle = low.high + high.low;
    const uint32_t top = high.high + (middle < low.high);  // the product's top word
    const uint32_t shift = 1 - (top >> 31);               // 1 where it has 95 bits
    const uint32_t p1 = shifted_left(top, middle, shift), p0 = shifted_left(middle, low.low, shift);
    const int correction = correction_of(chain, k);
    const uint32_t q0 = p0 + static_cast<uint32_t>(correction);
    return {p1 + static_cast<uint32_t>(correction >> 31) + (q0 < p0), q0,
            chain.checkpoints.exponents[i] + scale.exponent + 64 - static_cast<int>(shift)};
}
#endif

// The three full-precision chains, by direction: to nearest, away from zero, toward zero.
extern QEFGCVT_HIDDEN const std::array<FullChain, 3> kFullChains;

inline const FullChain& full_chain(Direction direction) noexcept {
    return kFullChains[static_cast<int>(direction)];
}

// P_k and P_(k + 1) of the full-precision chain of `direction`, for 0 <= k <= kMaxDecimalExponent
// (at k = kMaxDecimalExponent the upper is no power of the chain): on x86_64 both from the table;
// on i686 the upper as the chain makes it, P_k * 10 rounded, with no multiply.
struct AdjacentPowers {
    Normalised lower;
    Normalised upper;
};
[[gnu::always_inline]] inline AdjacentPowers full_chain_powers(Direction direction,
                                                               int k) noexcept {
    const FullChain& chain = full_chain(direction);
    const Normalised lower = full_chain_power(chain, k);
    if constexpr (kWordsOf64Bits)
        return {lower, full_chain_power(chain, k < kMaxDecimalExponent ? k + 1 : k)};
    return {lower, rounded(times_ten_exact(lower), direction, kSignificandBits)};
}

// ---- narrowed precision: a checkpoint and the products after it ----

inline constexpr int kNarrowSpacingLog2 = 6;  // at most 63 products after a checkpoint

// By precision (24, 53 bits), then direction.
extern QEFGCVT_HIDDEN const std::array<std::array<PowerCheckpoints<kNarrowSpacingLog2>, 3>, 2>
    kNarrowChains;

// One narrowed chain: its checkpoints and how far it stays exact. It rounds as the Rounding of
// narrowed_chain's arithmetic, which the functions below take as `round`.
struct NarrowedChain {
    const PowerCheckpoints<kNarrowSpacingLog2>* checkpoints;
    int exact;  // P_0 .. P_exact are kExactScales' values
};

// The chain that the loops build under an arithmetic of 24 or 53 bits.
inline NarrowedChain narrowed_chain(X87Arithmetic a) noexcept {
    QEFGCVT_ASSERT(a.precision_bits() == 24 || a.precision_bits() == 53);
    const int narrow = a.precision_bits() == 53;
    return {&kNarrowChains[narrow][static_cast<int>(a.magnitude_rounding)], narrow ? 22 : 10};
}

// P_(k + 1) from P_k.
template <class R>
inline Normalised next_power(const NarrowedChain& chain, Normalised p, int k, R round) noexcept {
    return k < chain.exact ? kExactScales[k + 1].value : times_ten(p, round);
}

// P_k, for 0 <= k <= kMaxDecimalExponent.
template <class R>
inline Normalised power_at(const NarrowedChain& chain, int k, R round) noexcept {
    if (k <= chain.exact) return kExactScales[k].value;
    const int checkpoint = k >> kNarrowSpacingLog2;
    int i = checkpoint << kNarrowSpacingLog2;
    Normalised p = (*chain.checkpoints)[checkpoint];
    if (i < chain.exact) {
        i = chain.exact;
        p = kExactScales[i].value;
    }
    for (; i < k; ++i) p = times_ten(p, round);
    return p;
}

}  // namespace qefgcvt
