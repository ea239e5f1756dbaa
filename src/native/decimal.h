// Decimal digits of 64-bit integers, written right to left two at a time.
//
// decimal_length(1000) is 4; write_digits(42, 5, out) writes "00042".
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "common/estimates.h"

namespace qefgcvt {

// 10^0 .. 10^19: 10^19 < 2^64 = 1.8e19 < 10^20.
inline constexpr int kMaxPowerOfTen64 = 19;
inline constexpr std::array<uint64_t, kMaxPowerOfTen64 + 1> kPowersOfTen = [] {
    std::array<uint64_t, kMaxPowerOfTen64 + 1> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// "00" "01" ... "99": two digits per division.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of n, 1 for zero. With n in [2^(bits - 1), 2^bits), floor(log10(n)) is
// floor((bits - 1) * log10(2)) or one more.
inline int decimal_length(uint64_t n) noexcept {
    const int bits = 64 - __builtin_clzll(n | 1);
    const int floor_log10 = floor_log10_pow2(bits - 1);
    return floor_log10 + 1 + (floor_log10 < kMaxPowerOfTen64 && n >= kPowersOfTen[floor_log10 + 1]);
}

// The 8 digits of n < 10^8 at out[0 .. 8): two independent halves of four, in 32-bit steps.
inline void write_eight_digits(uint32_t n, char* out) noexcept {
    const uint32_t halves[2] = {n / 10000, n % 10000};
    for (int h = 0; h < 2; ++h) {
        const uint32_t high = halves[h] / 100, low = halves[h] % 100;
        std::memcpy(out + 4 * h, &kDigitPairs[2 * high], 2);
        std::memcpy(out + 4 * h + 2, &kDigitPairs[2 * low], 2);
    }
}

// The low `count` decimal digits of n, zero padded, at out[0 .. count).
inline void write_digits(uint64_t n, int count, char* out) noexcept {
    char* end = out + count;
    for (; end - out >= 8; end -= 8) {
        write_eight_digits(static_cast<uint32_t>(n % 100000000), end - 8);
        n /= 100000000;
    }
    if (end == out) return;
    char eight[8];  // the last few digits as eight, of which the tail is wanted
    write_eight_digits(static_cast<uint32_t>(n % 100000000), eight);
    std::memcpy(out, eight + 8 - (end - out), static_cast<size_t>(end - out));
}

}  // namespace qefgcvt
