// Decimal orders of magnitude of powers of two, in integer arithmetic.
//
// floor_log10_pow2(64) is 19 (10^19 <= 2^64 < 10^20); floor_log10_pow2(-1) is -1
// (10^-1 <= 2^-1 < 10^0). Both are exact for every binary exponent an 80-bit value reaches,
// -16445 .. 16445, which the static_assert below proves against a 128-bit value of log10(2).
#pragma once

#include <cstdint>

#include "common/uint128.h"

namespace qefgcvt {

// The widest binary exponent in use: a denormal's unit is 2^-16445 (1 - 16383 - 63 fraction bits).
inline constexpr int kMaxEstimatedBinaryExponent = 16445;

// floor(log10(2) * 2^32): e * 1292913986 stays below 2^45 for |e| <= 16445.
inline constexpr int64_t kLog10Of2Times2To32 = 1292913986;

// floor(e * log10(2)), for -16445 <= e <= 16445 (>> floors: arithmetic shift).
inline constexpr int floor_log10_pow2(int e) noexcept {
    return static_cast<int>((static_cast<int64_t>(e) * kLog10Of2Times2To32) >> 32);
}

namespace estimates_proof {

// floor(log10(2) * 2^128), as two words.
inline constexpr uint64_t kLog10Of2High = 0x4d104d427de7fbcc;
inline constexpr uint64_t kLog10Of2Low = 0x47c4acd605be48bc;

// floor(e * log10(2)) for 0 < |e| < 2^16, from e * log10(2) * 2^128 = I * 2^128 + F (F below
// 2^128): the true product lies in [I + F / 2^128, I + (F + |e|) / 2^128), so I is its floor
// wherever F + |e| < 2^128, which the proof checks (it holds for every e in range). The product is
// never an integer, so a negative e's floor is -I - 1. Returns INT32_MIN where F is too close to 1.
constexpr int exact_floor_log10_pow2(int e) {
    const uint64_t m = static_cast<uint64_t>(e < 0 ? -e : e);
    const Uint128 low = multiply(m, kLog10Of2Low);
    const Uint128 high = multiply(m, kLog10Of2High);
    const uint64_t middle = low.high + high.low;
    const uint64_t integer = high.high + (middle < low.high);
    const bool near_one = middle == UINT64_MAX && low.low > UINT64_MAX - m;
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

}  // namespace estimates_proof

}  // namespace qefgcvt
