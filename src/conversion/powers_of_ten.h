// The powers of ten that exponent notation's normalising loops build on the x87: P_0 = 1 and
// P_k = P_(k - 1) * 10 up to P_4932, each product rounded as the caller's arithmetic rounds it,
// to the precision field's 24, 53 or 64 bits in the rounding mode's direction on positive values
// (upward goes away from zero, downward toward zero as rounding toward zero does), so nine chains.
// power_at(chain, k) gives any P_k from a checkpoint, P_k at every 8th k (64th when the precision
// is narrowed), and at most 7 (63) products of the chain's own; P_0 .. P_27 are 10^k exactly at
// 64 bits (5^27 < 2^64), as are P_0 .. P_22 at 53 bits and P_0 .. P_10 at 24 bits, and come from
// one table, with the reciprocals that divide by them fast.
//
// The errors add up along a chain: with 64 bits P_64 is 0xC2781F49FFCFA6D6 * 2^149 to nearest,
// 0xC2781F49FFCFA6E8 * 2^149 away from zero and 0xC2781F49FFCFA6C5 * 2^149 toward zero, where
// 10^64 rounds to 0xC2781F49FFCFA6D5 * 2^149. Each product is within a relative 2^-23 of ten
// times the last, so every P_k lies within (1 +- 2^-23)^4932, less than 0.06 %, of 10^k.
#pragma once

#include <array>
#include <cstdint>

#include "common/estimates.h"
#include "common/rounding.h"
#include "common/uint128.h"
#include "common/x87_control.h"
#include "conversion/x87_arithmetic.h"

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
        const int shift = __builtin_clzll(five_power);
        table[k] = {{five_power << shift, k - shift}, reciprocal_of(five_power << shift)};
    }
    return table;
}();

// ---- the chains ----

inline constexpr int kFullSpacingLog2 = 3;    // at most 7 products after a checkpoint
inline constexpr int kNarrowSpacingLog2 = 6;  // at most 63, where a caller narrows the precision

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
constexpr bool times_ten_exact_holds(uint64_t s) {
    const Unrounded a = times_ten_exact({s, 0}), b = times({s, 0}, kTen);
    return a.significand == b.significand && a.exponent == b.exponent && a.beyond == b.beyond;
}
static_assert(times_ten_exact_holds(kIntegerBit) && times_ten_exact_holds(UINT64_MAX) &&
              times_ten_exact_holds(0xCCCCCCCCCCCCCCCC) && times_ten_exact_holds(0xCCCCCCCCCCCCCCCD) &&
              times_ten_exact_holds(0xCCCCCCCCCCCCCCCB) && times_ten_exact_holds(0xFA00000000000003) &&
              times_ten_exact_holds(0x8000000000000001));

// round(times_ten_exact(p)) at 64 bits in `direction`, with no branch on the data (which no
// predictor guesses) and in words a 32-bit target handles well (a 64-bit one does better with
// the plain rounding): the bits shifted out are g eighths of a unit of the kept ones,
// 2 * (s mod 4) without the carry, (s mod 4) and u's last bit with it; half a unit is 4 eighths.
[[gnu::always_inline]] constexpr Normalised times_ten_at_64_bits(Normalised p,
                                                                 Direction direction) noexcept {
    const uint64_t s = p.significand, u = s + (s >> 2);
    const uint32_t carried = u < s, quarters = static_cast<uint32_t>(s) & 3;
    const uint32_t high = static_cast<uint32_t>(u >> 32), low = static_cast<uint32_t>(u);
    // u, or the carry and u halved: shifts by 0 or 1, the bit between the words by a mask.
    const uint32_t kept_high = (high >> carried) | (carried << 31);
    const uint32_t kept_low = (low >> carried) | ((high << 31) & (0u - carried));
    const uint32_t g = quarters << (1 - carried) | (low & carried) << 2;
    uint32_t up = 0;
    switch (direction) {
        case Direction::kNearestEven: up = (g + 3 + (kept_low & 1)) >> 3; break;
        case Direction::kAwayFromZero: up = g != 0; break;
        case Direction::kTowardZero: break;
    }
    const uint64_t kept = ((uint64_t{kept_high} << 32) | kept_low) + up;
    const uint32_t wrapped = kept == 0;  // up from 2^64 - 1: 2^64, the next binade's 2^63
    return {kept | uint64_t{wrapped} << 63, p.exponent + 3 + static_cast<int>(carried + wrapped)};
}
constexpr bool times_ten_at_64_bits_holds(uint64_t s) {
    for (const Direction d : {Direction::kNearestEven, Direction::kAwayFromZero, Direction::kTowardZero}) {
        const Normalised a = times_ten_at_64_bits({s, 0}, d), b = rounded(times_ten_exact({s, 0}), d, 64);
        if (a.significand != b.significand || a.exponent != b.exponent) return false;
    }
    return true;
}
// Every class of the low bits, each side of the carry, and the carry of the rounding itself.
static_assert(times_ten_at_64_bits_holds(kIntegerBit) && times_ten_at_64_bits_holds(UINT64_MAX) &&
              times_ten_at_64_bits_holds(0xCCCCCCCCCCCCCCCC) && times_ten_at_64_bits_holds(0xCCCCCCCCCCCCCCCD) &&
              times_ten_at_64_bits_holds(0xCCCCCCCCCCCCCCCE) && times_ten_at_64_bits_holds(0xCCCCCCCCCCCCCCCF) &&
              times_ten_at_64_bits_holds(0xCCCCCCCCCCCCCCCB) && times_ten_at_64_bits_holds(0xCCCCCCCCCCCCCCC9) &&
              times_ten_at_64_bits_holds(0x8000000000000001) && times_ten_at_64_bits_holds(0x8000000000000002) &&
              times_ten_at_64_bits_holds(0x8000000000000003) && times_ten_at_64_bits_holds(0x9999999999999999) &&
              times_ten_at_64_bits_holds(0xFFFFFFFFFFFFFFFE) && times_ten_at_64_bits_holds(0xFFFFFFFFFFFFFFFD));

// P_(k + 1) from P_k in a chain that rounds with `round` (a Rounding, or any function of an
// Unrounded).
template <class R>
constexpr Normalised times_ten(Normalised p, R round) noexcept {
    if constexpr (!kWordsOf64Bits && requires { R::kPrecisionBits; }) {
        if constexpr (R::kPrecisionBits == 64) return times_ten_at_64_bits(p, R::kRoundingDirection);
    }
    return round(times_ten_exact(p));
}

template <int kSpacingLog2>
constexpr PowerCheckpoints<kSpacingLog2> checkpoints_of(Direction direction, int bits) {
    PowerCheckpoints<kSpacingLog2> table{};
    Normalised p = kExactScales[0].value;
    const auto round = [=](Unrounded u) { return rounded(u, direction, bits); };
    for (int k = 0; k <= kMaxDecimalExponent; ++k, p = times_ten(p, round)) {
        if (k % (1 << kSpacingLog2) != 0) continue;
        table.significands[k >> kSpacingLog2] = p.significand;
        table.exponents[k >> kSpacingLog2] = static_cast<int16_t>(p.exponent);
    }
    return table;
}

static_assert(4 * kMaxDecimalExponent <= INT16_MAX);

// By direction: to nearest, away from zero, toward zero.
inline constexpr std::array<PowerCheckpoints<kFullSpacingLog2>, 3> kFullChains = {
    checkpoints_of<kFullSpacingLog2>(Direction::kNearestEven, 64),
    checkpoints_of<kFullSpacingLog2>(Direction::kAwayFromZero, 64),
    checkpoints_of<kFullSpacingLog2>(Direction::kTowardZero, 64)};
// By precision (24, 53 bits), then direction.
inline constexpr std::array<std::array<PowerCheckpoints<kNarrowSpacingLog2>, 3>, 2> kNarrowChains = {{
    {checkpoints_of<kNarrowSpacingLog2>(Direction::kNearestEven, 24),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kAwayFromZero, 24),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kTowardZero, 24)},
    {checkpoints_of<kNarrowSpacingLog2>(Direction::kNearestEven, 53),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kAwayFromZero, 53),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kTowardZero, 53)},
}};

// One chain: where its checkpoints are and how far it stays exact. It rounds as the Rounding of
// power_chain's arithmetic, which the functions below take as `round`.
struct PowerChain {
    const uint64_t* significands;
    const int16_t* exponents;
    int spacing_log2;
    int exact;  // P_0 .. P_exact are kExactScales' values
};

// The chain that the loops build under this arithmetic.
inline PowerChain power_chain(X87Arithmetic a) noexcept {
    const int d = static_cast<int>(direction_of(a.mode, false));
    if (a.precision_bits == 64) {
        const PowerCheckpoints<kFullSpacingLog2>& c = kFullChains[d];
        return {c.significands.data(), c.exponents.data(), kFullSpacingLog2, 27};
    }
    const int narrow = a.precision_bits == 53;
    const PowerCheckpoints<kNarrowSpacingLog2>& c = kNarrowChains[narrow][d];
    return {c.significands.data(), c.exponents.data(), kNarrowSpacingLog2, narrow ? 22 : 10};
}

// P_(k + 1) from P_k.
template <class R>
inline Normalised next_power(const PowerChain& chain, Normalised p, int k, R round) noexcept {
    return k < chain.exact ? kExactScales[k + 1].value : times_ten(p, round);
}

// P_k, for 0 <= k <= kMaxDecimalExponent.
template <class R>
inline Normalised power_at(const PowerChain& chain, int k, R round) noexcept {
    if (k <= chain.exact) return kExactScales[k].value;
    const int checkpoint = k >> chain.spacing_log2;
    int i = checkpoint << chain.spacing_log2;
    Normalised p = {chain.significands[checkpoint], chain.exponents[checkpoint]};
    if (i < chain.exact) {
        i = chain.exact;
        p = kExactScales[i].value;
    }
    for (; i < k; ++i) p = times_ten(p, round);
    return p;
}

// ---- the proofs ----

// Each reciprocal r of d has (2^64 + r) * d <= 2^128 - 1 < (2^64 + r + 1) * d.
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
static_assert(reciprocals_hold());

// The chains' exact beginnings, as power_chain states them: P_0 .. P_exact keep every bit in
// every direction (so each chain starts with kExactScales' values), and P_(exact + 1) does not.
constexpr bool exact_below(int bits, int exact) {
    for (int k = 0; k <= kMaxExactPowerOfTen; ++k) {
        const uint64_t significand = kExactScales[k].value.significand;
        const bool fits = bits == 64 || (significand << bits) == 0;
        if (fits != (k <= exact)) return false;
    }
    return true;
}
static_assert(exact_below(64, 27) && exact_below(53, 22) && exact_below(24, 10));

// Each checkpoint is its chain's P_k: spot checks of the chains against each other, and of the
// one for k = 64 above.
inline constexpr int kCheckpoint64 = 64 >> kFullSpacingLog2, kCheckpoint16 = 16 >> kFullSpacingLog2;
static_assert(kCheckpoint64 << kFullSpacingLog2 == 64 && kCheckpoint16 << kFullSpacingLog2 == 16);
static_assert(kFullChains[0][kCheckpoint64].significand == 0xC2781F49FFCFA6D6 &&
              kFullChains[0][kCheckpoint64].exponent == 149);
static_assert(kFullChains[1][kCheckpoint64].significand == 0xC2781F49FFCFA6E8);
static_assert(kFullChains[2][kCheckpoint64].significand == 0xC2781F49FFCFA6C5);
static_assert(kFullChains[0][kCheckpoint16].significand == kExactScales[16].value.significand);

}  // namespace qefgcvt
