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
constexpr Significands<kSmallPowers> kSmallTable = significands_of_powers<kSmallPowers, 1>();
constexpr Significands<kLargePowers> kLargeTable =
    significands_of_powers<kLargePowers, kSmallPowers>();
static_assert(kSmallTable.exponents_estimated && kLargeTable.exponents_estimated);

}  // namespace

constexpr std::array<Uint128, kSmallPowers> kSmall = kSmallTable.of;
constexpr std::array<Uint128, kLargePowers> kLarge = kLargeTable.of;

static_assert(kSmallPowers % 8 == 0 && kSmallPowers * (kLargePowers - 1) <= kMaxEstimatedFiveExponent);
static_assert(kSmall[1].high == uint64_t{5} << 61 && exponent_of_power(1) == -125);
static_assert(kLarge[0].high == uint64_t{1} << 63 && exponent_of_power(56) == 131 - 128);
static_assert(sizeof kSmall + sizeof kLarge == 2320);

}  // namespace powers_of_five

}  // namespace qefgcvt
