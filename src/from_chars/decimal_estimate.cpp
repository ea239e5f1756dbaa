#include "from_chars/decimal_estimate.h"

#include "arithmetic/decimal.h"
#include "arithmetic/powers_of_five.h"
#include "common/assert.h"

namespace qefgcvt::from_chars {

namespace {

// The top 128 bits of a nonzero product and their exponent (the product's own being
// `exponent`), and whether a bit below them is set.
struct Top {
    Uint128 bits;
    int exponent;
    bool sticky;
};
Top top_of(const Uint256& p, int exponent) noexcept {
    int length = 256;
    for (int w = 3; w >= 0 && p.word[w] == 0; --w) length -= 64;
    const int top_word = (length - 1) / 64;
    length = 64 * top_word + qefgcvt::bit_length(p.word[top_word]);
    const int shift = length > 128 ? length - 128 : 0;
    return {{low_word_of_shifted(p, shift + 64), low_word_of_shifted(p, shift)}, exponent + shift,
            shift > 0 && any_bit_below(p, shift)};
}

// A product left as 128 bits at its top, truncated from below.
Top top_of_product(Uint128 a, const powers_of_five::Power& b, int exponent) noexcept {
    return top_of(multiply(a, b.significand), exponent + b.exponent);
}

}  // namespace

Estimate estimate_decimal(const ScannedNumber& n, Direction direction) noexcept {
    QEFGCVT_ASSERT(!n.zero && n.point >= -4952 && n.point <= 4932);
    const Uint128 w = prefix_value(n);
    const int q = static_cast<int>(prefix_exponent(n));  // the text is w * 10^q
    using powers_of_five::kSmallPowers;
    using powers_of_five::kMinFivePower;
    if (!n.nonzero_beyond && q >= 0 && q < kSmallPowers) {  // w * 5^q exactly, times 2^q
        const Top p = top_of_product(w, truncated_power_of_five(q), q);
        const Rounded r = round_binary(p.bits, p.exponent, p.sticky, direction);
        return {r, r, true};
    }
    // 5^q from the table, or for the deepest q as 5^(q + 112) * 5^-112, each factor's top 128
    // bits kept (the bound's margin holds both truncations).
    constexpr int kSplit = 2 * kSmallPowers;
    Top p = top_of_product(w, truncated_power_of_five(q >= kMinFivePower ? q : q + kSplit), q);
    if (q < kMinFivePower)
        p = top_of_product(p.bits, truncated_power_of_five(-kSplit), p.exponent);
    const Rounded low = round_binary(p.bits, p.exponent, p.sticky, direction);
    const uint64_t margin = (p.bits.high >> 56) + 2;
    Uint128 upper = {p.bits.high, p.bits.low + margin};
    upper.high += upper.low < margin ? 1 : 0;
    if (upper.high < p.bits.high)  // past 2^128: the bound is the next step at most
        return {low, {next_above(low.magnitude), true, low.tiny}, false};
    return {low, round_binary(upper, p.exponent, false, direction), false};
}

}  // namespace qefgcvt::from_chars
