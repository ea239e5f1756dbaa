// Decimal digits of 64-bit integers, written right to left two at a time.
//
// decimal_length(1000) is 4; write_digits(42, 5, out) writes "00042".
#pragma once

#include <array>
#include <cstdint>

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

// The digits of n, 1 for zero.
inline int decimal_length(uint64_t n) noexcept {
    int length = 1;
    while (length <= kMaxPowerOfTen64 && n >= kPowersOfTen[length]) ++length;
    return length;
}

// The low `count` decimal digits of n, zero padded, at out[0 .. count).
inline void write_digits(uint64_t n, int count, char* out) noexcept {
    char* end = out + count;
    while (end - out >= 2) {
        end -= 2;
        const unsigned pair = static_cast<unsigned>(n % 100);
        n /= 100;
        end[0] = kDigitPairs[2 * pair];
        end[1] = kDigitPairs[2 * pair + 1];
    }
    if (end != out) out[0] = static_cast<char>('0' + n % 10);
}

}  // namespace qefgcvt
