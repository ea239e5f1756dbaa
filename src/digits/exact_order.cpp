#include "digits/exact_order.h"

#include "common/assert.h"
#include "arithmetic/bignum.h"
#include "arithmetic/wide_integer.h"

namespace qefgcvt {

namespace {

// 5^4952 * 2^70: below 2^(ceil(4950 * log2(5)) + 5 + 70) (5^2 < 2^5), and the product's four
// limbs of room.
static_assert(kMaxOrderedDecimalExponent - kMaxEstimatedFiveExponent == 2);
inline constexpr int kOrderLimbs = (ceil_log2_pow5(kMaxEstimatedFiveExponent) + 5 + 70 + 31) / 32 + 4;
using Big = Limbs<kOrderLimbs>;

// Bits [offset, offset + 32) of b, zero outside it, for any offset.
Limb limb_at(Uint128 b, int offset) noexcept {
    if (offset < 0) return offset <= -32 ? 0 : static_cast<Limb>(b.low << -offset);
    return static_cast<Limb>(low_word_of_shifted(Uint256{{b.low, b.high, 0, 0}}, offset));
}

int bits_of(Uint128 b) noexcept { return b.high != 0 ? 64 + bit_length(b.high) : bit_length(b.low); }

// The order of big against b * 2^shift, shift >= 0.
int order_against_shifted(const Big& big, Uint128 b, int shift) noexcept {
    const int big_bits = bit_length(big);
    const int b_bits = b.high == 0 && b.low == 0 ? 0 : bits_of(b) + shift;
    if (big_bits != b_bits) return big_bits < b_bits ? -1 : 1;
    for (int i = (big_bits + 31) / 32; i-- > 0;) {
        const Limb mine = i < big.size ? big.limb[i] : 0;
        const Limb theirs = limb_at(b, 32 * i - shift);
        if (mine != theirs) return mine < theirs ? -1 : 1;
    }
    return 0;
}

// The order of big * 2^shift against b, for any shift.
int order_of_shifted(const Big& big, int shift, Uint128 b) noexcept {
    if (shift <= 0) return order_against_shifted(big, b, -shift);
    // big * 2^shift against b: big against floor(b / 2^shift), then the bits that shift drops.
    const Uint256 wide{{b.low, b.high, 0, 0}};
    const Uint128 kept{low_word_of_shifted(wide, shift + 64), low_word_of_shifted(wide, shift)};
    const bool dropped = any_bit_below(wide, shift);
    const int order = order_against_shifted(big, kept, 0);
    return order != 0 ? order : (dropped ? -1 : 0);
}

}  // namespace

[[gnu::noinline]] int order_of_scaled(Uint128 x, int binary_exponent, int decimal_exponent,
                                      Uint128 n) noexcept {
    QEFGCVT_ASSERT(x.high < 64 && n.high < 64 && decimal_exponent >= -kMaxOrderedDecimalExponent &&
                   decimal_exponent <= kMaxOrderedDecimalExponent);
    // x * 2^f against n * 5^p * 2^p: the power of five goes with n where p >= 0, else with x,
    // and the power of two 2^(f - p) with x.
    const int p = decimal_exponent, twos = binary_exponent - decimal_exponent;
    Big big;
    exact_power_of_five(p >= 0 ? p : -p, big);
    if (p >= 0) {
        multiply_in_place(big, n);                         // n * 5^p against x * 2^twos
        return -order_of_shifted(big, -twos, x);
    }
    multiply_in_place(big, x);                             // x * 5^-p * 2^twos against n
    return order_of_shifted(big, twos, n);
}

}  // namespace qefgcvt
