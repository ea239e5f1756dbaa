// Decimal digits of 64-bit integers: written right to left two at a time, or all twenty at once
// by a fixed sequence of products with no branch on the value.
//
// decimal_length(1000) is 4; write_digits(42, 5, out) writes "00042"; write_twenty_digits(42, out)
// writes "00000000000000000042".
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/estimates.h"
#include "common/uint128.h"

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

// ---- twenty digits at once ----

// The digit words below hold their first digit in the lowest byte, which memcpy stores first.
static_assert(std::endian::native == std::endian::little);

// floor(n / divisor) for every 64-bit n as the high word of n * multiplier, shifted: no division,
// and none emulated on i686.
struct ReciprocalOf {
    uint64_t divisor;
    uint64_t multiplier;  // ceil(2^(64 + shift) / divisor)
    int shift;
};
inline constexpr ReciprocalOf kOver10To8 = {100000000, 0xABCC77118461CEFD, 26};
inline constexpr ReciprocalOf kOver10To16 = {10000000000000000, 0x39A5652FB1137857, 51};

// multiplier * divisor = 2^(64 + shift) + e with e <= 2^shift, so that n * e < 2^(64 + shift)
// adds less than 1 / divisor to n / divisor for any n < 2^64 and the floor is exact; e < divisor
// makes the multiplier the least that works.
constexpr bool exact_for_every_64_bit_value(ReciprocalOf r) {
    const Uint128 product = multiply(r.multiplier, r.divisor);
    const uint64_t power = uint64_t{1} << r.shift;
    return product.high == power && product.low <= power && product.low < r.divisor;
}
static_assert(exact_for_every_64_bit_value(kOver10To8) && exact_for_every_64_bit_value(kOver10To16));

inline constexpr uint64_t quotient_by(uint64_t n, ReciprocalOf r) noexcept {
    return multiply(n, r.multiplier).high >> r.shift;
}

// Lanes of a word divided by 100 and by 10 at once: (y * 10486) >> 20 is y / 100 for y < 10^4,
// (z * 103) >> 10 is z / 10 for z < 100, and neither product leaves its lane (32 and 16 bits).
inline constexpr uint64_t kHundredthTimes2To20 = 10486;  // ceil(2^20 / 100)
inline constexpr uint64_t kTenthTimes2To10 = 103;        // ceil(2^10 / 10)
constexpr bool lane_quotients_hold() {
    for (uint64_t y = 0; y < 10000; ++y)
        if (((y * kHundredthTimes2To20) >> 20) != y / 100) return false;
    for (uint64_t z = 0; z < 100; ++z)
        if (((z * kTenthTimes2To10) >> 10) != z / 10) return false;
    return 9999 * kHundredthTimes2To20 < (uint64_t{1} << 32) && 99 * kTenthTimes2To10 < (1 << 16);
}
static_assert(lane_quotients_hold());

// Two-digit lanes of 16 bits (each z < 100) as the ASCII bytes of their digits, tens first: two
// lanes in 32 bits, four in 64.
template <class Word>
inline constexpr Word digit_bytes(Word pairs) noexcept {
    constexpr Word kTensMask = static_cast<Word>(0x000F000F000F000F);
    constexpr Word kZeros = static_cast<Word>(0x3030303030303030);
    const Word tens = ((pairs * static_cast<Word>(kTenthTimes2To10)) >> 10) & kTensMask;
    return (tens | ((pairs - tens * 10) << 8)) | kZeros;
}

// The 4 digits of n < 10^4 as a word of four ASCII bytes.
inline constexpr uint32_t four_digits_word(uint32_t n) noexcept {
    return digit_bytes<uint32_t>((n / 100) | ((n % 100) << 16));
}

// The 8 digits of n < 10^8 as a word of eight ASCII bytes: where words have 64 bits, four-digit
// lanes of 32 bits split into two-digit lanes of 16; elsewhere two words of four.
inline constexpr uint64_t eight_digits_word(uint32_t n) noexcept {
    if constexpr (kWordsOf64Bits) {
        const uint64_t quads = (n / 10000) | (uint64_t{n % 10000} << 32);
        const uint64_t hundreds = ((quads * kHundredthTimes2To20) >> 20) & 0x0000007F0000007F;
        return digit_bytes<uint64_t>(hundreds | ((quads - hundreds * 100) << 16));
    } else {
        return four_digits_word(n / 10000) | uint64_t{four_digits_word(n % 10000)} << 32;
    }
}
static_assert(four_digits_word(1234) == 0x34333231 && eight_digits_word(12345678) == 0x3837363534333231);

// The 20 digits of n, zero padded, at out[0 .. 20): 4 above 10^16 (n / 10^16 < 1845), then two
// blocks of 8.
inline void write_twenty_digits(uint64_t n, char* out) noexcept {
    const uint64_t top = quotient_by(n, kOver10To16);
    const uint64_t rest = n - top * kOver10To16.divisor;  // < 10^16
    const uint64_t high = quotient_by(rest, kOver10To8);  // < 10^8
    // rest - high * 10^8 < 10^8 < 2^32: the low halves give it.
    const uint32_t low = static_cast<uint32_t>(rest) - static_cast<uint32_t>(high) * 100000000u;
    const uint32_t top_word = four_digits_word(static_cast<uint32_t>(top));
    const uint64_t high_word = eight_digits_word(static_cast<uint32_t>(high));
    const uint64_t low_word = eight_digits_word(low);
    std::memcpy(out, &top_word, 4);
    std::memcpy(out + 4, &high_word, 8);
    std::memcpy(out + 12, &low_word, 8);
}

// ---- a given count of digits ----

// n / 10^8 and the last eight digits, n mod 10^8: on i686 without a 64-bit division, which the
// compiler calls out for there, as the high word's quotient by a multiply and one divl of the
// rest (high mod 10^8 < 10^8 keeps that quotient within 32 bits).
struct EightDigitSplit {
    uint64_t quotient;
    uint32_t last_eight;
};
inline EightDigitSplit split_last_eight(uint64_t n) noexcept {
    constexpr uint32_t k10To8 = 100000000;
    if constexpr (kWordsOf64Bits) return {n / k10To8, static_cast<uint32_t>(n % k10To8)};
    const uint32_t high = static_cast<uint32_t>(n >> 32);
    const WordQuotient rest = divide_by_word(high % k10To8, static_cast<uint32_t>(n), k10To8);
    return {(uint64_t{high / k10To8} << 32) | rest.quotient, rest.remainder};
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
        const EightDigitSplit split = split_last_eight(n);
        write_eight_digits(split.last_eight, end - 8);
        n = split.quotient;
    }
    if (end == out) return;
    char eight[8];  // the last few digits as eight, of which the tail is wanted
    write_eight_digits(split_last_eight(n).last_eight, eight);
    std::memcpy(out, eight + 8 - (end - out), static_cast<size_t>(end - out));
}

}  // namespace qefgcvt
