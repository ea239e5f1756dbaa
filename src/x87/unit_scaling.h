// Exponent notation's normalisation of a finite nonzero value, in integer arithmetic, bit for bit
// what the x87 computes in the caller's rounding mode and precision, without touching the
// floating-point environment, with the powers of ten that the loops build (built_powers.h): for
// a magnitude v below one the least k >= 1 with v * P_k >= 1 (the product rounded as a positive
// value, for the loop tests the magnitude), then the signed value times P_k; for v >= 10 the
// greatest k <= 4932 with P_k <= v, then the signed value over P_k; for v in [1, 10) k = 0 and v
// itself.
//
// normalise({0xC000000000000000, -67} (0.09375), false, x87_arithmetic(0x37F)) gives
// {0x9600000000000000, -60, -2}: 9.375 with decimal exponent -2.
//
// Products below 2^-16382, which the x87 denormalises and so rounds to fewer bits, only meet a
// comparison with 1: rounded either way in any direction they stay at most 2^-16382, far below 1.
#pragma once

#include <bit>
#include <climits>
#include <cstdint>

#include "arithmetic/branchless.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "x87/built_powers.h"
#include "x87/control_word.h"
#include "x87/rounded_arithmetic.h"

namespace qefgcvt {

struct UnitScaled {
    static constexpr int kOutOfReach = INT_MIN;  // v * P_4932 < 1: the value is unset
    uint64_t significand;  // the scaled signed value's magnitude: significand * 2^binary_exponent
    int binary_exponent;
    int decimal_exponent;  // k: the value was scaled by 10^-k; or kOutOfReach

    Magnitude value() const noexcept { return {significand, binary_exponent}; }
    bool out_of_reach() const noexcept { return decimal_exponent == kOutOfReach; }
};

// The loops' k and unrounded result for a normalised magnitude m in the chain's rounding (that of
// the loop's test too, on the magnitude); out_of_reach beyond the reach.
struct Scaling {
    Unrounded value;
    int decimal_exponent;
    bool out_of_reach;
};
// The exact powers' reach at full precision, where the scaling takes straight-line code: above
// one, binary exponents up to 89 have j = floor(89 * log10(2)) = 26 and k <= j + 1 = 27; below
// one, n = -binary - 1 up to 86 has j = 25 and k <= j + 2 = 27.
inline constexpr int kExactReachAbove = 89;
inline constexpr int kExactReachBelow = 86;
static_assert(floor_log10_pow2(kExactReachAbove) + 1 == kMaxExactPowerOfTen &&
              floor_log10_pow2(kExactReachAbove + 1) + 1 > kMaxExactPowerOfTen &&
              floor_log10_pow2(kExactReachBelow) + 2 == kMaxExactPowerOfTen &&
              floor_log10_pow2(kExactReachBelow + 1) + 2 > kMaxExactPowerOfTen);
// Whether the exact powers reach a magnitude of binary exponent floor(log2(m)).
inline constexpr bool within_exact_reach(int binary) noexcept {
    return -kExactReachBelow - 1 <= binary && binary <= kExactReachAbove;
}

// What the loops of normalise find where every power they meet is exact (64-bit precision,
// binary exponents in the reach above), with no branch on the data: above one, a comparison
// with the next power and the quotient from a reciprocal; below one, comparisons with two
// thresholds of the chain's rounding (the magnitude's direction) and one product.
[[gnu::always_inline]] inline Scaling exact_scaling_of(Normalised m, int binary,
                                                       Direction chain_rounding) noexcept {
    if (binary >= 0) {
        // 10^j <= 2^binary <= m < 2^(binary + 1) < 10^(j + 2): k is j or j + 1.
        const int j = floor_log10_pow2(binary);
        const int k = j + !less(m, kExactScales[j + 1].value);
        const ExactPowerOfTen& e = kExactScales[k];
        const Dividend n = dividend_of(m, e.value);
        const QuotientRemainder q =
            divide_by_reciprocal(n.high, n.low, e.value.significand, e.reciprocal);
        return {quotient_of(q, e.value.significand, n.exponent), k, false};
    }
    // With n = -binary - 1 and j = floor(n * log10(2)): m * 10^(j + 2) > 2^-(n + 1) * 10 * 2^(n + 1)
    // >= 5, so the least k >= max(j, 1) with m * P_k rounding to 1 or more is one of three.
    const int j = floor_log10_pow2(-binary - 1);
    const int first = j < 1 ? 1 : j;
    const ReachThresholds& least = kReachThresholds[static_cast<int>(chain_rounding)];
    const int k = first + less(m, least[first]) + less(m, least[first + 1]);
    return {times(m, kExactScales[k].value), -k, false};
}

// floor(e * log10(2) - 1/64), for e >= 0: the lesser of two candidates for the chains' k below.
// Any margin from each P_k's distance to 10^k (0.06 %, 0.00026 in log10) up to 1 - log10(2)
// - 0.00026 = 0.6987 leaves k one of two; the estimate's own error adds below 2^-18.
constexpr int floor_log10_pow2_less_margin(int e) noexcept {
    constexpr int64_t kMargin = int64_t{1} << 26;  // 2^-6 in units of 2^-32
    return static_cast<int>((static_cast<int64_t>(e) * kLog10Of2Times2To32 - kMargin) >> 32);
}

// log10(1 / m) = L lies in (n * log10(2), (n + 1) * log10(2)] for n = -binary - 1, and the least
// k with m * P_k rounding to 1 or more in [L - 0.00026, L + 1 + 0.00026]: the first candidate or
// the next, unless that passes P_4932 (a magnitude beyond the reach has n up to 16445).
constexpr int first_candidate_below_one(int binary) noexcept {
    return floor_log10_pow2_less_margin(-binary - 1) + 1;
}

// Beyond the exact reach at full precision, with no loop: two candidates for k, their powers
// from the chain's table (built_powers.h), compared or multiplied side by side (below one on
// i686, scale_below_one_in_words instead). Each side's k is monotonic in m, so
// tests/normalisation_test.cpp proves the candidates at both ends of every binade.
[[gnu::always_inline]] inline Scaling full_precision_scaling_of(Normalised m, int binary,
                                                                Direction chain_rounding) noexcept {
    if (binary >= 0) {
        // log10(m) = L lies in [binary * log10(2), (binary + 1) * log10(2)), and the greatest k
        // with P_k <= m in [L - 1 - 0.00026, L + 0.00026]: first or first + 1, at most 4932 as
        // m < 2^16384 < 10^4932.1.
        const int first = floor_log10_pow2_less_margin(binary);
        QEFGCVT_ASSERT(first >= 1 && first < kMaxDecimalExponent);
        const auto [lower, upper] = full_chain_powers(chain_rounding, first);
        const bool at_upper = !less(m, upper);
        const Normalised p = {choose(at_upper, upper.significand, lower.significand),
                              choose(at_upper, upper.exponent, lower.exponent)};
        return {over(m, p), first + at_upper, false};
    }
    const int first = first_candidate_below_one(binary);
    QEFGCVT_ASSERT(first >= 1);
    if (first > kMaxDecimalExponent) return {{}, 0, true};
    const AdjacentPowers powers = full_chain_powers(chain_rounding, first);
    const Unrounded lower = times(m, powers.lower);
    const Unrounded upper = times(m, powers.upper);
    const bool at_upper = !at_least_one(rounded(lower, chain_rounding, kSignificandBits));
    if (at_upper && first == kMaxDecimalExponent) return {{}, 0, true};
    const Unrounded product = {choose(at_upper, upper.significand, lower.significand),
                               choose(at_upper, upper.exponent, lower.exponent),
                               choose(at_upper, upper.beyond, lower.beyond)};
    return {product, -(first + at_upper), false};
}

// The loops themselves where the precision is narrowed, each power from a checkpoint of the
// narrowed chain and the products after it.
template <class R>
Scaling narrowed_scaling_of(Normalised m, int binary, const NarrowedChain& chain,
                            R round) noexcept {
    if (binary >= 0) {
        // 10^j <= 2^binary <= m for j = floor(binary * log10(2)), and P_(j - 1) < 10^j
        // within 0.06 %: the loop's k lies at or above max(j - 1, 1), most often at j or j + 1.
        int k = floor_log10_pow2(binary);
        if (k < 1) k = 1;
        Normalised p = power_at(chain, k, round);
        if (less(m, p)) p = power_at(chain, --k, round);  // P_j just above 10^j, m just below
        for (; k < kMaxDecimalExponent; ++k) {
            const Normalised next = next_power(chain, p, k, round);
            if (less(m, next)) break;
            p = next;
        }
        return {over(m, p), k, false};
    }
    // m < 2^-n for n = -binary - 1, and 10^j <= 2^n for j = floor(n * log10(2)): m * P_(j - 1)
    // lies below a tenth (within 0.06 %) and stays below one rounded, so the least k lies at or
    // above max(j, 1). A magnitude beyond the reach has j up to 4950.
    int k = floor_log10_pow2(-binary - 1);
    if (k < 1) k = 1;
    if (k > kMaxDecimalExponent) return {{}, 0, true};
    Normalised p = power_at(chain, k, round);
    Unrounded product = times(m, p);
    while (!at_least_one(round(product))) {
        if (k == kMaxDecimalExponent) return {{}, 0, true};
        p = next_power(chain, p, k++, round);
        product = times(m, p);
    }
    return {product, -k, false};
}

// s rounded in `direction` to `bits`: the scaled signed value and its k.
[[gnu::always_inline]] inline UnitScaled unit_scaled(const Scaling& s, Direction direction,
                                                     int bits) noexcept {
    if (s.out_of_reach) return UnitScaled{0, 0, UnitScaled::kOutOfReach};
    const Normalised n = rounded(s.value, direction, bits);
    return UnitScaled{n.significand, n.exponent, s.decimal_exponent};
}

// The scaling of a normalised magnitude m of binary exponent `binary` within the exact reach at
// full precision, its result rounded in `direction`: one function for every direction, inlined
// (doc/performance-notes.md says why).
[[gnu::always_inline]] inline UnitScaled scale_within_exact_reach(Normalised m, int binary,
                                                                  Direction direction,
                                                                  Direction chain_rounding) noexcept {
    return unit_scaled(exact_scaling_of(m, binary, chain_rounding), direction, kSignificandBits);
}

// The scaling of m beyond the exact reach at full precision, its result rounded in `direction`:
// out of line, one function for every direction, for magnitudes on either side of one or, on
// i686, above one only, with the frame that side needs (doc/performance-notes.md).
enum class SideOfOne { kEither, kAbove };
template <SideOfOne kSide>
[[gnu::noinline]] UnitScaled scale_beyond_exact_reach(Normalised m, int binary,
                                                      Direction direction,
                                                      Direction chain_rounding) noexcept {
    if (kSide == SideOfOne::kAbove && binary < 0) __builtin_unreachable();
    return unit_scaled(full_precision_scaling_of(m, binary, chain_rounding), direction,
                       kSignificandBits);
}

#if defined(__i386__)
// Whether m * P_k rounds to 1 or more in `direction`, from the exact product.
[[gnu::noinline]] inline bool reaches_one_exactly(Normalised m, const FullChain& chain, int k,
                                                  Direction direction) noexcept {
    return at_least_one(rounded(times(m, full_chain_power(chain, k)), direction, kSignificandBits));
}

// Below one beyond the exact reach at full precision on i686, its result rounded in `direction`:
// out of line, one function for every direction. Where a product is four multiplies and GCC
// keeps 64-bit values on the stack, the candidate is chosen before any power is made, from one
// product of m's top word and an estimate of the first candidate's top word; then P_k and
// m * P_k in 32-bit words (doc/performance-notes.md).
//
// The estimate: with C = C1:C0 the checkpoint of P_first and f the top word of its exact scale
// (whose low word is zero), t = C1 * f (2^62 <= t < 2^64) lies below C * f / 2^32 by less than
// 2^32, and e, t's top 32 bits from its top bit on (t >> 32, or t >> 31 where t < 2^63), below
// C * f at e's place by less than 3 units of e. The lead's truncation and the correction (at most
// 7 units of the lead's last bit, 2^-31 units of e or less) keep P_first within (e - 2^-28,
// e + 3 + 2^-28) units of e. m's significand lies in [m1, m1 + 1) units of 2^32, so that
// m * P_first and its rounding to 64 bits lie within (h - 17, h + 2^34 + 20) units for h = m1 * e
// (2^62 <= h < 2^64), and the product reaches one as h does (h's top bit tells its binade) unless
// that interval holds 2^63 or 2^64: h within 2^34 + 20 below or 17 above 2^63, or 2^34 + 20
// below 2^64. Where h's top word is 2^31 or lies within 7 below it (mod 2^31: 1 in 2^28 of
// uniform h), which covers those, the exact product decides.
[[gnu::noinline]] inline UnitScaled scale_below_one_in_words(Normalised m, int binary,
                                                             Direction direction,
                                                             Direction chain_rounding) noexcept {
    const int first = first_candidate_below_one(binary);
    QEFGCVT_ASSERT(first >= 1);
    if (first > kMaxDecimalExponent) return UnitScaled{0, 0, UnitScaled::kOutOfReach};
    const FullChain& chain = full_chain(chain_rounding);
    const int i = first >> kFullSpacingLog2;
    const Normalised& scale = kExactScales[first & kFullSpacingMask].value;
    const WordPair<uint32_t> t =
        multiply_words(static_cast<uint32_t>(chain.checkpoints.significands[i] >> 32),
                       static_cast<uint32_t>(scale.significand >> 32));
    const uint32_t t_top = t.high >> 31;
    const uint32_t e = shifted_left(t.high, t.low, 1 - t_top);
    const uint32_t h = multiply_words(static_cast<uint32_t>(m.significand >> 32), e).high;
    bool reaches;
    if (((h - 1) & 0x7FFFFFF8) == 0x7FFFFFF8) [[unlikely]] {
        reaches = reaches_one_exactly(m, chain, first, chain_rounding);
    } else {
        // m * P_first is about h * 2^(m.exponent + the power's exponents + 127 + t_top): one or
        // more where h's top bit weighs 2^0 or more.
        reaches = m.exponent + chain.checkpoints.exponents[i] + scale.exponent + 189 +
                      static_cast<int>(t_top + (h >> 31)) >= 0;
    }
    if (!reaches && first == kMaxDecimalExponent) return UnitScaled{0, 0, UnitScaled::kOutOfReach};
    const int k = first + !reaches;
    const PowerWords p = full_chain_power_words(chain, k);
    const Normalised scaled = rounded_product_in_words(m, p.high, p.low, p.exponent, direction);
    return UnitScaled{scaled.significand, scaled.exponent, -k};
}
#endif

// The scaling of m under a narrowed precision, in one rounding of the arithmetic, its result
// rounded in `direction`: out of line, one function a rounding.
template <class R>
[[gnu::noinline]] UnitScaled scale_narrowed(Normalised m, int binary, Direction direction,
                                            X87Arithmetic a, R round) noexcept {
    return unit_scaled(narrowed_scaling_of(m, binary, narrowed_chain(a), round), direction,
                       R::kPrecisionBits);
}

// The scaling of m outside [1, 10), inlined into normalise: the exact reach at full precision,
// the common case, without a dispatch on the rounding.
[[gnu::always_inline]] inline UnitScaled scale_outside_one_to_ten(Normalised m, bool negative,
                                                                  X87Arithmetic a) noexcept {
    const Direction direction = a.rounding_of(negative);
    const int binary = m.exponent + 63;  // floor(log2(m))
    const int bits = a.precision_bits();
    if (bits == kSignificandBits) [[likely]] {
        if (within_exact_reach(binary)) [[likely]]
            return scale_within_exact_reach(m, binary, direction, a.magnitude_rounding);
        if constexpr (kWordsOf64Bits)
            return scale_beyond_exact_reach<SideOfOne::kEither>(m, binary, direction,
                                                                a.magnitude_rounding);
#if defined(__i386__)
        if (binary >= 0)
            return scale_beyond_exact_reach<SideOfOne::kAbove>(m, binary, direction,
                                                               a.magnitude_rounding);
        return scale_below_one_in_words(m, binary, direction, a.magnitude_rounding);
#endif
    }
    const auto narrowed = [&](auto round) {
        return scale_narrowed(m, binary, direction, a, round);
    };
    if (bits == 24) return with_rounding_to<24>(a.magnitude_rounding, narrowed);
    return with_rounding_to<53>(a.magnitude_rounding, narrowed);
}

// Whether 1 <= m < 10: the values exponent notation takes as they are.
inline bool within_one_to_ten(Normalised m) noexcept {
    return !less(m, kExactScales[0].value) && less(m, kTen);
}

// A value in [1, 10) as it is, without a call. Inlined into exponent notation's conversion.
[[gnu::always_inline]] inline UnitScaled normalise(Magnitude v, bool negative,
                                                   X87Arithmetic a) noexcept {
    const int shift = std::countl_zero(v.significand);
    const Normalised m = {v.significand << shift, v.exponent - shift};
    if (within_one_to_ten(m)) return {v.significand, v.exponent, 0};
    return scale_outside_one_to_ten(m, negative, a);
}

}  // namespace qefgcvt
