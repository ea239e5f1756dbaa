// The proofs of estimates.h, made once at compile time: each estimate is exact over its range.
#include "arithmetic/estimates.h"

#include "arithmetic/wide_integer.h"

namespace qefgcvt {

namespace {

// log2(5) = 2.32192809488736234787... lies strictly between c / 2^32 and (c + 1) / 2^32, and
// over the whole range both ratios give the same ceilings: the exact ceilings, squeezed in
// between, are those too.
static_assert(kLog2Of5Times2To32 / 0x1p32 < 2.32192809488736 &&
              2.32192809488737 < (kLog2Of5Times2To32 + 1) / 0x1p32);
constexpr bool ceil_log2_pow5_holds() {
    for (int64_t e = 1; e <= kMaxEstimatedFiveExponent; ++e) {
        const int64_t one = int64_t{1} << 32;
        if ((e * kLog2Of5Times2To32 + one - 1) >> 32 != (e * (kLog2Of5Times2To32 + 1) + one - 1) >> 32)
            return false;
    }
    return true;
}
static_assert(ceil_log2_pow5_holds());
static_assert(ceil_log2_pow5(4950) == 11494 && ceil_log10_pow2(16384) == 4933);

// floor(log10(2) * 2^128), as two words.
inline constexpr uint64_t kLog10Of2High = 0x4d104d427de7fbcc;
inline constexpr uint64_t kLog10Of2Low = 0x47c4acd605be48bc;

// floor(e * log10(2)) for 0 < |e| < 2^16, from e * log10(2) * 2^128 = I * 2^128 + F (F below
// 2^128): the true product lies in [I + F / 2^128, I + (F + |e|) / 2^128), so I is its floor
// wherever F + |e| < 2^128, which the proof checks (it holds for every e in range). The product is
// never an integer, so a negative e's floor is -I - 1. Returns INT32_MIN where F is too close to 1.
constexpr int exact_floor_log10_pow2(int e) {
    const uint64_t m = static_cast<uint64_t>(e < 0 ? -e : e);
    const Uint256 product = multiply(m, Uint128{kLog10Of2High, kLog10Of2Low});
    const uint64_t integer = product.word[2];
    const bool near_one = product.word[1] == UINT64_MAX && product.word[0] > UINT64_MAX - m;
    if (near_one) return INT32_MIN;
    return e < 0 ? -static_cast<int>(integer) - 1 : static_cast<int>(integer);
}

constexpr bool floor_log10_pow2_holds() {
    if (floor_log10_pow2(0) != 0) return false;
    for (int e = 1; e <= kMaxEstimatedBinaryExponent; ++e)
        if (floor_log10_pow2(e) != exact_floor_log10_pow2(e) ||
            floor_log10_pow2(-e) != exact_floor_log10_pow2(-e))
            return false;
    return true;
}
static_assert(floor_log10_pow2_holds());
static_assert(floor_log10_pow2(64) == 19 && floor_log10_pow2(-1) == -1 &&
              floor_log10_pow2(16384) == 4932 && floor_log10_pow2(-16445) == -4951);

}  // namespace

}  // namespace qefgcvt
