// Decimal orders of magnitude of powers of two, in integer arithmetic.
//
// floor_log10_pow2(64) is 19 (10^19 <= 2^64 < 10^20); floor_log10_pow2(-1) is -1
// (10^-1 <= 2^-1 < 10^0). It is exact for every binary exponent an 80-bit value reaches,
// -16445 .. 16445, which estimates.cpp proves at compile time against a 128-bit value of
// log10(2); ceil_log2_pow5(4950) is 11494, the bits of 5^4950, proved over 1 .. 4950 likewise.
#pragma once

#include <cstdint>

namespace qefgcvt {

// The widest binary exponent in use: a denormal's unit is 2^-16445 (1 - 16383 - 63 fraction bits).
inline constexpr int kMaxEstimatedBinaryExponent = 16445;

// floor(log10(2) * 2^32): e * 1292913986 stays below 2^45 for |e| <= 16445.
inline constexpr int64_t kLog10Of2Times2To32 = 1292913986;

// floor(e * log10(2)), for -16445 <= e <= 16445 (>> floors: arithmetic shift).
inline constexpr int floor_log10_pow2(int e) noexcept {
    return static_cast<int>((static_cast<int64_t>(e) * kLog10Of2Times2To32) >> 32);
}

// ceil(e * log10(2)) for 1 <= e <= 16445, the most decimal digits of an integer below 2^e: the
// product is never an integer, so it is the floor plus one.
inline constexpr int ceil_log10_pow2(int e) noexcept { return floor_log10_pow2(e) + 1; }

// floor(log2(5) * 2^32): e * 9972605231 stays below 2^46 for e <= 4950.
inline constexpr int64_t kLog2Of5Times2To32 = 9972605231;
inline constexpr int kMaxEstimatedFiveExponent = 4950;  // the zero digits of the smallest denormal

// ceil(e * log2(5)) for 1 <= e <= 4950, the bits of 5^e.
inline constexpr int ceil_log2_pow5(int e) noexcept {
    return static_cast<int>((e * kLog2Of5Times2To32 + (int64_t{1} << 32) - 1) >> 32);
}

}  // namespace qefgcvt
