// The powers of ten that exponent notation's normalising loops build on the x87: P_0 = 1 and
// P_k = P_(k - 1) * 10 up to P_4932, each product rounded as the caller's arithmetic rounds it,
// to the precision field's 24, 53 or 64 bits in the rounding mode's direction on positive values
// (upward goes away from zero, downward toward zero as rounding toward zero does), so nine chains.
// At full precision full_chain_power(k) gives any P_k with no loop: the leading 64 bits of the
// exact product of P_(16i) and 10^(k - 16i), plus a 4-bit correction stored for each k; where a
// caller narrows the precision, power_at gives it from P_k at every 64th k and at most 63
// products of the chain's own. P_0 .. P_27 are 10^k exactly at 64 bits (5^27 < 2^64), as are
// P_0 .. P_22 at 53 bits and P_0 .. P_10 at 24 bits, and come from one table, with the
// reciprocals that divide by them fast.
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

// A chain's P_k at every (1 << kSpacingLog2)-th k, in two arrays so that no padding follows
// each significand: 309 x 10 bytes at full precision, 78 x 10 where narrowed.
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

// P_(k + 1) from P_k in a chain that rounds with `round` (a Rounding, or any function of an
// Unrounded).
template <class R>
constexpr Normalised times_ten(Normalised p, R round) noexcept {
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

// ---- full precision: every P_k from a checkpoint and a correction ----

// P_(16i) times the exact 10^0 .. 10^15.
inline constexpr int kFullSpacingLog2 = 4;
inline constexpr int kFullSpacingMask = (1 << kFullSpacingLog2) - 1;
static_assert(kFullSpacingMask <= kMaxExactPowerOfTen);

// A full-precision chain: P_k at every 16th k, and for each k a correction c_k in 0 .. 15 with
// P_k = lead_k + c_k - bias, where lead_k is the leading 64 bits of P_(16i) * 10^(k - 16i),
// exactly times' significand, at times' exponent. The rounding errors of the products between
// make P_k differ from lead_k by -3 .. 4 units to nearest, 0 .. 12 away from zero and -11 .. 0
// toward zero, in the same binade every time, as full_chain_holds proves: 309 x 10 bytes of
// checkpoints and 2467 bytes of corrections, two a byte, 5.4 KiB a direction.
struct FullChain {
    PowerCheckpoints<kFullSpacingLog2> checkpoints;
    std::array<uint8_t, kMaxDecimalExponent / 2 + 1> corrections;  // c_k in bits 4 * (k mod 2)
    int bias;
};

constexpr Unrounded lead_of_power(const PowerCheckpoints<kFullSpacingLog2>& checkpoints,
                                   int k) noexcept {
    return times(checkpoints[k >> kFullSpacingLog2], kExactScales[k & kFullSpacingMask].value);
}

// P_k at full precision, for 0 <= k <= kMaxDecimalExponent, with no loop.
[[gnu::always_inline]] constexpr Normalised full_chain_power(const FullChain& chain, int k) noexcept {
    const Unrounded lead = lead_of_power(chain.checkpoints, k);
    const int correction = ((chain.corrections[k >> 1] >> (4 * (k & 1))) & 15) - chain.bias;
    return {lead.significand + static_cast<uint64_t>(correction), lead.exponent};
}

// The checkpoints, then one walk along the chain for each P_k's difference from lead_k, and
// the corrections from those.
constexpr FullChain full_chain_of(Direction direction) {
    FullChain chain{checkpoints_of<kFullSpacingLog2>(direction, 64), {}, 0};
    const auto round = [=](Unrounded u) { return rounded(u, direction, 64); };
    std::array<int, kMaxDecimalExponent + 1> errors{};  // P_k - lead_k, in units of the last bit
    Normalised p = kExactScales[0].value;
    for (int k = 0; k <= kMaxDecimalExponent; ++k, p = times_ten(p, round)) {
        const uint64_t lead = lead_of_power(chain.checkpoints, k).significand;
        errors[k] = static_cast<int>(static_cast<int64_t>(p.significand - lead));
        if (-errors[k] > chain.bias) chain.bias = -errors[k];
    }
    for (int k = 0; k <= kMaxDecimalExponent; ++k)
        chain.corrections[k >> 1] |=
            static_cast<uint8_t>(((errors[k] + chain.bias) & 15) << (4 * (k & 1)));
    return chain;
}

// A constant for each direction, each within a compiler's budget for evaluating one.
template <Direction kDirection>
inline constexpr FullChain kFullChain = full_chain_of(kDirection);

// ---- narrowed precision: a checkpoint and the products after it ----

inline constexpr int kNarrowSpacingLog2 = 6;  // at most 63 products after a checkpoint

// By precision (24, 53 bits), then direction.
inline constexpr std::array<std::array<PowerCheckpoints<kNarrowSpacingLog2>, 3>, 2> kNarrowChains = {{
    {checkpoints_of<kNarrowSpacingLog2>(Direction::kNearestEven, 24),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kAwayFromZero, 24),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kTowardZero, 24)},
    {checkpoints_of<kNarrowSpacingLog2>(Direction::kNearestEven, 53),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kAwayFromZero, 53),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kTowardZero, 53)},
}};

// One narrowed chain: its checkpoints and how far it stays exact. It rounds as the Rounding of
// narrowed_chain's arithmetic, which the functions below take as `round`.
struct NarrowedChain {
    const PowerCheckpoints<kNarrowSpacingLog2>* checkpoints;
    int exact;  // P_0 .. P_exact are kExactScales' values
};

// The chain that the loops build under an arithmetic of 24 or 53 bits.
inline NarrowedChain narrowed_chain(X87Arithmetic a) noexcept {
    QEFGCVT_ASSERT(a.precision_bits == 24 || a.precision_bits == 53);
    const int narrow = a.precision_bits == 53;
    return {&kNarrowChains[narrow][static_cast<int>(direction_of(a.mode, false))], narrow ? 22 : 10};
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

// Every P_k of the full-precision chains is the chain's own, from each chain walked product by
// product; and the values for k = 64 above.
template <Direction kDirection>
constexpr bool full_chain_holds() {
    constexpr Rounding<64, kDirection> round{};
    Normalised p = kExactScales[0].value;
    for (int k = 0; k <= kMaxDecimalExponent; ++k, p = times_ten(p, round)) {
        const Normalised q = full_chain_power(kFullChain<kDirection>, k);
        if (q.significand != p.significand || q.exponent != p.exponent) return false;
    }
    return true;
}
static_assert(full_chain_holds<Direction::kNearestEven>());
static_assert(full_chain_holds<Direction::kAwayFromZero>());
static_assert(full_chain_holds<Direction::kTowardZero>());
static_assert(full_chain_power(kFullChain<Direction::kNearestEven>, 64).significand ==
                  0xC2781F49FFCFA6D6 &&
              full_chain_power(kFullChain<Direction::kNearestEven>, 64).exponent == 149);
static_assert(full_chain_power(kFullChain<Direction::kAwayFromZero>, 64).significand ==
              0xC2781F49FFCFA6E8);
static_assert(full_chain_power(kFullChain<Direction::kTowardZero>, 64).significand ==
              0xC2781F49FFCFA6C5);

}  // namespace qefgcvt
