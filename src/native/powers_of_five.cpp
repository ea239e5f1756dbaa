// The tables of powers_of_five.h, built and proved here, once.
#include "native/powers_of_five.h"

namespace qefgcvt {

namespace powers_of_five {

namespace {

// Exact integers in 32-bit limbs for the tables, at compile time only: 5^4984, the power past the
// last entry, has 11573 bits, 362 limbs.
struct Exact {
    uint32_t limb[362] = {};
    int size = 1;

    constexpr void multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const uint64_t t = uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limb[size++] = static_cast<uint32_t>(carry);
    }
    constexpr int bits() const {
        int top = 31;
        while (((limb[size - 1] >> top) & 1) == 0) --top;
        return 32 * (size - 1) + top + 1;
    }
    // Bit i, zero below bit 0.
    constexpr uint64_t bit(int i) const { return i < 0 ? 0 : (limb[i / 32] >> (i % 32)) & 1; }
    // The top 128 bits, truncated (shifted up where the number is shorter), and their exponent.
    constexpr Power top() const {
        const int low = bits() - 128;
        Power p{{0, 0}, low};
        for (int i = 0; i < 64; ++i) {
            p.significand.high |= bit(low + 64 + i) << i;
            p.significand.low |= bit(low + i) << i;
        }
        return p;
    }
};

// Making the tables checks each entry's exponent against exponent_of_power. 5^56 = (5^8)^7.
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
        for (int j = 0; j < kStep; j += kStep % 8 == 0 ? 8 : 1) x.multiply(kStep % 8 == 0 ? 390625 : 5);
    }
    return table;
}
// floor(2^319 / d) for 2^191 < d < 2^192 in six 32-bit limbs, little endian, bit by bit: a
// quotient in [2^127, 2^128).
constexpr Uint128 quotient_of_2_to_319(const std::array<uint32_t, 6>& d) {
    // The quotient's bits above 127 are zeros: what is left of 2^319 after them is 2^191.
    std::array<uint32_t, 7> r{0, 0, 0, 0, 0, uint32_t{1} << 31, 0};  // the remainder, below 2 * d
    Uint128 q{0, 0};
    for (int i = 127; i >= 0; --i) {
        uint32_t carry = 0;
        for (uint32_t& limb : r) {
            const uint32_t next = limb >> 31;
            limb = (limb << 1) | carry;
            carry = next;
        }
        bool at_least = r[6] != 0;
        for (int k = 5; !at_least && k >= 0; --k) {
            if (r[k] != d[k]) {
                at_least = r[k] > d[k];
                break;
            }
            if (k == 0) at_least = true;  // equal
        }
        if (at_least) {
            uint64_t borrow = 0;
            for (int k = 0; k < 7; ++k) {
                const uint64_t sub = (k < 6 ? d[k] : 0) + borrow;
                borrow = r[k] < sub;
                r[k] = static_cast<uint32_t>(r[k] - sub);
            }
        }
        if (i >= 64) q.high |= uint64_t{at_least} << (i - 64);
        else q.low |= uint64_t{at_least} << i;
    }
    return q;
}

// 5^-(kSmallPowers * q) for 1 <= q <= kReciprocalPowers: with 5^n = (d + e) * 2^(b - 192), d its
// top 192 bits and 0 <= e < 1, b its bit count, 5^-n * 2^(127 + b) = 2^319 / (d + e) lies in
// (2^319 / (d + 1), 2^319 / d]: where both floors agree, that is the significand, truncated,
// and its exponent exponent_of_reciprocal(n). Made in steps of kReciprocalStep entries, each
// from the power the last left, so that no one evaluation exceeds the compiler's budget.
inline constexpr int kReciprocalStep = 11;
static_assert(kReciprocalPowers % kReciprocalStep == 0);
struct Reciprocals {
    std::array<Uint128, kReciprocalPowers> of;
    bool proved = true;
    int made = 0;
    Exact power;  // 5^(kSmallPowers * made)
};
constexpr Reciprocals more_reciprocals(Reciprocals table) {
    if (table.made == 0) table.power.limb[0] = 1;
    for (int step = 0; step < kReciprocalStep; ++step) {
        Exact& x = table.power;
        for (int j = 0; j < kSmallPowers; j += 8) x.multiply(390625);
        const int q = ++table.made;
        const int bits = x.bits();
        std::array<uint32_t, 6> d{}, next{};
        for (int i = 0; i < 192; ++i) d[i / 32] |= static_cast<uint32_t>(x.bit(bits - 192 + i)) << (i % 32);
        next = d;
        for (uint32_t& limb : next)
            if (++limb != 0) break;
        const Uint128 low = quotient_of_2_to_319(next), high = quotient_of_2_to_319(d);
        table.proved &= low.high == high.high && low.low == high.low && (high.high >> 63) == 1 &&
                        bits == ceil_log2_pow5(kSmallPowers * q);
        table.of[q - 1] = high;
    }
    return table;
}
constexpr Reciprocals kReciprocals1 = more_reciprocals({});
constexpr Reciprocals kReciprocals2 = more_reciprocals(kReciprocals1);
constexpr Reciprocals kReciprocals3 = more_reciprocals(kReciprocals2);
constexpr Reciprocals kReciprocals4 = more_reciprocals(kReciprocals3);
constexpr Reciprocals kReciprocals5 = more_reciprocals(kReciprocals4);
constexpr Reciprocals kReciprocals6 = more_reciprocals(kReciprocals5);
constexpr Reciprocals kReciprocals7 = more_reciprocals(kReciprocals6);
constexpr Reciprocals kReciprocalTable = more_reciprocals(kReciprocals7);
static_assert(kReciprocalTable.made == kReciprocalPowers && kReciprocalTable.proved);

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
        const std::array<uint32_t, 6> d{0, 0, 0, 0, static_cast<uint32_t>(top),
                                        static_cast<uint32_t>(top >> 32)};
        table.of[n - 1] = quotient_of_2_to_319(d);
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
