// 5^n for kMinFivePower <= n <= kMaxFivePower as a 128-bit significand truncated from below and
// a binary exponent, from three small tables made at compile time: 5^n = (significand + error) *
// 2^exponent with 0 <= error < 3 units of the significand's last bit, the top bit of the
// significand set.
//
// truncated_power_of_five(1) is {5 * 2^125, -125}, exact; truncated_power_of_five(56) is 5^56,
// 131 bits, rounded down to its top 128 with exponent 3; truncated_power_of_five(-1) is 0.2 =
// 0xCCCC...CCCC * 2^-130, as small_power_of_five(-1) is. The test checks every n against GMP.
#pragma once

#include <array>
#include <cstdint>

#include "common/assert.h"
#include "arithmetic/branchless.h"
#include "arithmetic/estimates.h"
#include "common/visibility.h"
#include "arithmetic/wide_integer.h"

namespace qefgcvt {

namespace powers_of_five {

// 5^55 < 2^128 < 5^56: the small powers are exact in 128 bits.
inline constexpr int kSmallPowers = 56;
// The deepest power the digits of a fraction need: 20 digits from the first of the smallest
// denormal, 4951 + 19 places (deep_fraction.h), within the 89 large powers 5^(56 * q).
inline constexpr int kLargePowers = 89;
inline constexpr int kMaxFivePower = kSmallPowers * kLargePowers - 1;  // 4983
static_assert(kMaxFivePower >= 4951 + 19);
// The reciprocals 5^-(kSmallPowers * q) for 1 <= q <= kReciprocalPowers reach 5^-4928, past the
// deepest a scaling of the largest finite value to 20 digits needs: 10^-4914.
inline constexpr int kReciprocalPowers = 88;
inline constexpr int kMinFivePower = -kSmallPowers * kReciprocalPowers;  // -4928
static_assert(-kMinFivePower >= 4914);
// The reciprocals 5^-n for 1 <= n <= kSmallReciprocals, straight from a table of their own:
// those of the common magnitudes up to 10^26.
inline constexpr int kSmallReciprocals = 27;  // 5^27 < 2^63

struct Power {
    Uint128 significand;  // top bit set
    int exponent;
};

// The binary exponent of 5^n's top 128 bits: its bit count, ceil(n * log2(5)) for n >= 1
// (estimates.h, proved up to 4950), less 128.
constexpr int exponent_of_power(int n) { return (n == 0 ? 1 : ceil_log2_pow5(n)) - 128; }
// And of 5^-n's, n >= 1: 5^n lies in (2^(b - 1), 2^b) with b = ceil(n * log2(5)), so 5^-n in
// (2^-b, 2^(1 - b)), its top bit at 2^-b.
constexpr int exponent_of_reciprocal(int n) { return -ceil_log2_pow5(n) - 127; }
// Both in one, for any n from -kSmallReciprocals to kSmallPowers - 1: floor(n * log2(5)) - 127,
// with no branch on n (powers_of_five.cpp checks it against the two).
constexpr int exponent_of_any_power(int n) {
    return static_cast<int>((n * kLog2Of5Times2To32) >> 32) - 127;
}

// The significands of 5^r for r < kSmallPowers, exact, and of 5^(kSmallPowers * q) for
// q < kLargePowers, truncated, and of 5^-(kSmallPowers * q) for 1 <= q <= kReciprocalPowers
// (entry q - 1), truncated, and of 5^-n for 1 <= n <= kSmallReciprocals (entry n - 1),
// truncated: 16 bytes each, 4160 in all, built and proved in powers_of_five.cpp.
extern QEFGCVT_HIDDEN const std::array<Uint128, kSmallPowers> kSmall;
extern QEFGCVT_HIDDEN const std::array<Uint128, kLargePowers> kLarge;
extern QEFGCVT_HIDDEN const std::array<Uint128, kReciprocalPowers> kReciprocal;
extern QEFGCVT_HIDDEN const std::array<Uint128, kSmallReciprocals> kSmallReciprocal;  // n - 1

// The top 128 bits of large * small (exact, at least 2^127), truncated, with the exponent of
// large * small * 2^exponent less 128 from the 256-bit product's top bit.
inline Power top_of_product(Uint128 large, Uint128 small, int exponent) noexcept {
    const Uint256 p = multiply(large, small);  // at least 2^254
    // Moved up by the one bit that the top word may lack, with no branch: the data decide it.
    const int up = static_cast<int>(1 - (p.word[3] >> 63));
    const uint64_t carried = static_cast<uint64_t>(up);
    const Uint128 top = {(p.word[3] << up) | ((p.word[2] >> 63) & carried),
                         (p.word[2] << up) | ((p.word[1] >> 63) & carried)};
    return {top, exponent + 128 - up};
}

}  // namespace powers_of_five

// 5^n = (significand + error) * 2^exponent, 0 <= error < 3, for kMinFivePower <= n <=
// kMaxFivePower. The large power or reciprocal (its own error below 1) times the exact small
// one gives a 256-bit product, truncated to its top 128 bits: below 1 unit lost to the
// truncation, and the large factor's error, times the small power below 2^128, adds below 2
// units of a significand that starts at bit 127 of the product or higher.
inline powers_of_five::Power truncated_power_of_five(int n) noexcept {
    using namespace powers_of_five;
    QEFGCVT_ASSERT(n >= kMinFivePower && n <= kMaxFivePower);
    if (n < 0 && n >= -kSmallReciprocals) return {kSmallReciprocal[-n - 1], exponent_of_reciprocal(-n)};
    if (n < 0) {  // 5^-(kSmallPowers * q) * 5^r, r = kSmallPowers * q + n
        const int q = (kSmallPowers - 1 - n) / kSmallPowers, r = kSmallPowers * q + n;
        QEFGCVT_ASSERT(n >= kMinFivePower && q >= 1 && r >= 0 && r < kSmallPowers);
        return top_of_product(kReciprocal[q - 1], kSmall[r],
                              exponent_of_reciprocal(kSmallPowers * q) + exponent_of_power(r));
    }
    if (n < kSmallPowers) return {kSmall[n], exponent_of_power(n)};  // exact: kLarge[0] is 1
    const int q = n / kSmallPowers, r = n % kSmallPowers;
    return top_of_product(kLarge[q], kSmall[r],
                          exponent_of_power(kSmallPowers * q) + exponent_of_power(r));
}

// truncated_power_of_five(n) for -kSmallReciprocals <= n < kSmallPowers, with no branch on n's
// sign: the table and the index chosen by masks, for callers whose n the data make negative
// about as often as not, where a branch would often mispredict.
inline powers_of_five::Power small_power_of_five(int n) noexcept {
    using namespace powers_of_five;
    QEFGCVT_ASSERT(n >= -kSmallReciprocals && n < kSmallPowers);
    const bool reciprocal = n < 0;
    const uintptr_t table = choose(reciprocal, reinterpret_cast<uintptr_t>(kSmallReciprocal.data()),
                                   reinterpret_cast<uintptr_t>(kSmall.data()));
    return {reinterpret_cast<const Uint128*>(table)[choose(reciprocal, -n - 1, n)],
            exponent_of_any_power(n)};
}

}  // namespace qefgcvt
