/*
 * Settles a decimal reading by comparing the whole text with exact binary values, where the
 * estimate's two results differ or are tiny. decide starts at the low result and climbs towards
 * the high one: boundary_above gives the value to pass, compare_with_text the side the text lies
 * on. A result at the least exponent then takes one or two more comparisons, for inexact and tiny.
 */
#include "from_chars/exact_decision.h"

#include "from_chars/exact_comparison.h"

namespace qefgcvt::from_chars {

namespace {

// The boundary above m in the direction: t * 2^e.
struct Boundary {
    Uint128 t;
    int e;
};
Boundary boundary_above(Magnitude m, Direction direction) noexcept {
    switch (direction) {
        case Direction::kNearestEven:  // (2m + 1) * 2^(e - 1)
            // The bit the shift drops goes to the high word: 2^64 - 1 gives 2^65 - 1.
            return {{m.significand >> 63, (m.significand << 1) | 1}, m.exponent - 1};
        case Direction::kTowardZero:  // (m + 1) * 2^e
            return {{m.significand == ~uint64_t{0} ? 1u : 0u, m.significand + 1}, m.exponent};
        case Direction::kAwayFromZero: break;
    }
    return {{0, m.significand}, m.exponent};
}

}  // namespace

Rounded decide(const SignificandText& text, int64_t point, const Estimate& estimate,
               Direction direction) noexcept {
    Magnitude m = estimate.low.magnitude;
    const Magnitude last = estimate.high.magnitude;
    while (!same(m, last) && m.exponent <= kMaxExponent) {
        const Boundary b = boundary_above(m, direction);
        const int c = compare_with_text(text, point, b.t, b.e);
        // On a tie an odd significand gives way: 3 goes up to 4, 2 stays.
        const bool up = direction == Direction::kNearestEven ? c > 0 || (c == 0 && (m.significand & 1) != 0)
                        : direction == Direction::kTowardZero ? c >= 0
                                                              : c > 0;
        if (!up) break;
        m = next_above(m);
    }
    Rounded r{m, true, false};
    if (m.exponent != kMinExponent) return r;  // 2^-16381 or more: never tiny
    const int against_result = compare_with_text(text, point, {0, m.significand}, kMinExponent);
    r.inexact = against_result != 0;
    if (m.significand < kIntegerBit) {
        r.tiny = true;
    } else if (m.significand == kIntegerBit && against_result < 0) {
        // Below 2^-16382, rounded up to it: tiny unless 64 bits under an unbounded exponent
        // round it up as far.
        const bool nearest = direction == Direction::kNearestEven;
        // The largest 64-bit value below 2^-16382 is (2^64 - 1) * 2^-16446. To nearest, the
        // midpoint above it is (2^65 - 1) * 2^-16447, and a tie there goes up to even, hence c < 0
        // and not c <= 0.
        const Boundary b = nearest ? Boundary{{1, ~uint64_t{0}}, kMinExponent - 2}
                                   : Boundary{{0, ~uint64_t{0}}, kMinExponent - 1};
        const int c = compare_with_text(text, point, b.t, b.e);
        r.tiny = nearest ? c < 0 : c <= 0;
    }
    return r;
}

}  // namespace qefgcvt::from_chars
