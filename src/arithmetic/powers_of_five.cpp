// The tables of powers_of_five.h, built and proved here, once.
#include "arithmetic/powers_of_five.h"

namespace qefgcvt {

namespace powers_of_five {

namespace {

// Exact integers in 64-bit limbs for the tables, at compile time only: 5^4984, the power past the
// last entry, has 11573 bits, 181 limbs (and one more of zeros, read by bits_from).
struct Exact {
    uint64_t limb[182] = {};
    int size = 1;

    constexpr void multiply(uint64_t factor) {
        uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const Uint128 t = qefgcvt::multiply(limb[i], factor);
            limb[i] = t.low + carry;
            carry = t.high + (limb[i] < carry);
        }
        if (carry != 0) limb[size++] = carry;
    }
    // Times 5^n, in factors of at most 5^27 < 2^63.
    constexpr void multiply_by_power_of_five(int n) {
        for (; n > 0; n -= 27) {
            uint64_t factor = 1;
            for (int i = 0; i < n && i < 27; ++i) factor *= 5;
            multiply(factor);
        }
    }
    constexpr int bits() const { return 64 * (size - 1) + bit_length(limb[size - 1]); }
    // The 64 bits from bit `low` up, zeros below bit 0.
    constexpr uint64_t bits_from(int low) const {
        if (low <= -64) return 0;
        if (low < 0) return limb[0] << -low;
        const int word = low / 64;
        return qefgcvt::bits_at(limb[word + 1], limb[word], low % 64);
    }
    // The top 128 bits, truncated (shifted up where the number is shorter), and their exponent.
    constexpr Power top() const {
        const int low = bits() - 128;
        return {{bits_from(low + 64), bits_from(low)}, low};
    }
};

// Making the tables checks each entry's exponent against exponent_of_power.
template <int kCount>
struct Significands {
    std::array<Uint128, kCount> of;
    bool exponents_estimated = true;
};
template <int kCount, int kStep>
constexpr Significands<kCount> significands_of_powers() {
    Significands<kCount> table{};
    Exact x;
    x.limb[0] = 1;
    for (int i = 0; i < kCount; ++i) {
        const Power p = x.top();
        table.exponents_estimated &= p.exponent == exponent_of_power(i * kStep);
        table.of[i] = p.significand;
        x.multiply_by_power_of_five(kStep);
    }
    return table;
}

using Words192 = std::array<uint64_t, 3>;  // little endian
using Words256 = std::array<uint64_t, 4>;

// a -= b, for a >= b.
constexpr void subtract(Words256& a, const Words256& b) {
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t sub = b[i] + borrow;
        borrow = (sub < borrow) || a[i] < sub;
        a[i] -= sub;
    }
}

// floor(2^319 / d) for 2^191 < d < 2^192: a quotient in [2^127, 2^128), by long division in
// 64-bit digits, each estimated from the remainder's top two words over d's top one (Knuth's
// algorithm D: at most two too large) and then corrected.
constexpr Uint128 quotient_of_2_to_319(const Words192& d) {
    const InvariantDivisor<uint64_t> top(d[2]);
    const Words256 divisor{d[0], d[1], d[2], 0};
    // The remainder in four words, first 2^319's top ones (2^255); the word below them is zero.
    Words256 r{0, 0, 0, uint64_t{1} << 63};
    uint64_t digits[2] = {};
    for (int digit = 1; digit >= 0; --digit) {
        uint64_t q = r[3] >= d[2] ? ~uint64_t{0} : top.divide(r[3], r[2]).quotient;
        Words256 product{};  // q * d
        uint64_t carry = 0;
        for (int i = 0; i < 3; ++i) {
            const Uint128 t = qefgcvt::multiply(q, d[i]);
            product[i] = t.low + carry;
            carry = t.high + (product[i] < carry);
        }
        product[3] = carry;
        const auto above = [&] {  // product > r
            for (int i = 3; i >= 0; --i)
                if (product[i] != r[i]) return product[i] > r[i];
            return false;
        };
        while (above()) {
            --q;
            subtract(product, divisor);
        }
        subtract(r, product);  // leaving r < d
        digits[digit] = q;
        r = {0, r[0], r[1], r[2]};  // the next word of 2^319 brought down: zero
    }
    return {digits[1], digits[0]};
}

// 5^-(kSmallPowers * q) for 1 <= q <= kReciprocalPowers: with 5^n = (d + e) * 2^(b - 192), d its
// top 192 bits and 0 <= e < 1, b its bit count, 5^-n * 2^(127 + b) = 2^319 / (d + e) lies in
// (2^319 / (d + 1), 2^319 / d]: where both floors agree, that is the significand, truncated,
// and its exponent exponent_of_reciprocal(n).
struct Reciprocals {
    std::array<Uint128, kReciprocalPowers> of;
    bool proved = true;
};
constexpr Reciprocals reciprocals() {
    Reciprocals table{};
    Exact x;
    x.limb[0] = 1;
    for (int q = 1; q <= kReciprocalPowers; ++q) {
        x.multiply_by_power_of_five(kSmallPowers);
        const int bits = x.bits();
        const Words192 d{x.bits_from(bits - 192), x.bits_from(bits - 128), x.bits_from(bits - 64)};
        Words192 next = d;
        for (uint64_t& word : next)
            if (++word != 0) break;
        const Uint128 low = quotient_of_2_to_319(next), high = quotient_of_2_to_319(d);
        table.proved &= low.high == high.high && low.low == high.low && (high.high >> 63) == 1 &&
                        bits == ceil_log2_pow5(kSmallPowers * q);
        table.of[q - 1] = high;
    }
    return table;
}
constexpr Reciprocals kReciprocalTable = reciprocals();
static_assert(kReciprocalTable.proved);

// floor(2^(127 + b) / 5^n) for 1 <= n <= kSmallReciprocals, b the bits of 5^n (below 2^63):
// 5^-n's significand, truncated, in [2^127, 2^128). 5^n * 2^(192 - b) is d exactly, so that
// this is quotient_of_2_to_319(d), with no bound to prove.
struct SmallReciprocals {
    std::array<Uint128, kSmallReciprocals> of;
    bool exponents_estimated = true;
};
constexpr SmallReciprocals small_reciprocals() {
    SmallReciprocals table{};
    uint64_t power = 1;
    for (int n = 1; n <= kSmallReciprocals; ++n) {
        power *= 5;
        int bits = 0;
        while (bits < 64 && (power >> bits) != 0) ++bits;
        table.exponents_estimated &= bits == ceil_log2_pow5(n);
        const uint64_t top = power << (64 - bits);  // d's top 64 bits; the 128 below are zeros
        table.of[n - 1] = quotient_of_2_to_319({0, 0, top});
        table.exponents_estimated &= (table.of[n - 1].high >> 63) == 1;
    }
    return table;
}
constexpr SmallReciprocals kSmallReciprocalTable = small_reciprocals();
static_assert(kSmallReciprocalTable.exponents_estimated);

constexpr Significands<kSmallPowers> kSmallTable = significands_of_powers<kSmallPowers, 1>();
constexpr Significands<kLargePowers> kLargeTable =
    significands_of_powers<kLargePowers, kSmallPowers>();
static_assert(kSmallTable.exponents_estimated && kLargeTable.exponents_estimated);

}  // namespace

constexpr std::array<Uint128, kSmallPowers> kSmall = kSmallTable.of;
constexpr std::array<Uint128, kLargePowers> kLarge = kLargeTable.of;
constexpr std::array<Uint128, kReciprocalPowers> kReciprocal = kReciprocalTable.of;
constexpr std::array<Uint128, kSmallReciprocals> kSmallReciprocal = kSmallReciprocalTable.of;

static_assert(kSmallPowers % 8 == 0 && kSmallPowers * (kLargePowers - 1) <= kMaxEstimatedFiveExponent);
static_assert(kSmall[1].high == uint64_t{5} << 61 && exponent_of_power(1) == -125);
static_assert(kLarge[0].high == uint64_t{1} << 63 && exponent_of_power(56) == 131 - 128);
constexpr bool any_power_exponents_agree() {
    for (int n = -kSmallReciprocals; n < kSmallPowers; ++n)
        if (exponent_of_any_power(n) != (n < 0 ? exponent_of_reciprocal(-n) : exponent_of_power(n)))
            return false;
    return true;
}
static_assert(any_power_exponents_agree());
static_assert(sizeof kSmall + sizeof kLarge + sizeof kReciprocal + sizeof kSmallReciprocal == 4160);

}  // namespace powers_of_five

}  // namespace qefgcvt
