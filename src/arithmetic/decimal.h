// Decimal digits of 64-bit integers: written right to left two at a time, or all twenty at once
// by a fixed sequence of products and the sixteen-digit writer (arithmetic/primitives.h, SSE2
// lanes on x86_64), with no branch on the value.
//
// decimal_length(1000) is 4; write_digits(42, 5, out) writes "00042"; write_twenty_digits(42, out)
// writes "00000000000000000042".
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "arithmetic/estimates.h"
#include "arithmetic/digit_pairs.h"
#include "arithmetic/primitives.h"
#include "arithmetic/wide_integer.h"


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

// The digits of n, 1 for zero. With n in [2^(bits - 1), 2^bits), floor(log10(n)) is
// floor((bits - 1) * log10(2)) or one more; that estimate is at most 18, so the power after it
// is in the table.
static_assert(floor_log10_pow2(63) + 1 == kMaxPowerOfTen64);
inline int decimal_length(uint64_t n) noexcept {
    const int bits = bit_length(n | 1);
    const int floor_log10 = floor_log10_pow2(bits - 1);
    return floor_log10 + 1 + (n >= kPowersOfTen[floor_log10 + 1]);
}

// ---- twenty digits at once: a fixed sequence of products and the sixteen-digit writer ----

// floor(n / divisor) for every 64-bit n as the high word of n * multiplier, shifted: no division.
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

// The 16 digits of n < 10^16 at out[0 .. 16).
inline void write_sixteen_digits(uint64_t n, char* out) noexcept {
    const uint64_t high = quotient_by(n, kOver10To8);
    write_sixteen_digits_of_halves(high, n - high * kOver10To8.divisor, out);
}

// The 20 digits of n, zero padded, at out[0 .. 20): 4 above 10^16 (n / 10^16 < 1845) as two
// pairs, then 16. Both quotients, by 10^16 and by 10^8, come from n itself, side by side: the
// halves of the last 16 digits are floor(n / 10^8) mod 10^8 and n mod 10^8.
inline void write_twenty_digits(uint64_t n, char* out) noexcept {
    const uint64_t top = quotient_by(n, kOver10To16);
    const uint64_t eights = quotient_by(n, kOver10To8);  // top * 10^8 + the high half
    write_four_digits(static_cast<uint32_t>(top), out);
    write_sixteen_digits_of_halves(eights - top * kOver10To8.divisor,
                                   n - eights * kOver10To8.divisor, out + 4);
}

// The 19 digits of n < 10^19, zero padded, at out[0 .. 19): 3 above 10^16 as a digit and a pair,
// then 16, with no branch on the value. write_nineteen_digits(42, out) writes
// "0000000000000000042".
inline void write_nineteen_digits(uint64_t n, char* out) noexcept {
    QEFGCVT_ASSERT(n < kPowersOfTen[kMaxPowerOfTen64]);
    const uint64_t top = quotient_by(n, kOver10To16);  // below 1000
    const uint64_t eights = quotient_by(n, kOver10To8);
    const uint32_t pair = static_cast<uint32_t>(top % 100);
    out[0] = static_cast<char>('0' + top / 100);
    std::memcpy(out + 1, &kDigitPairs[2 * pair], 2);
    write_sixteen_digits_of_halves(eights - top * kOver10To8.divisor,
                                   n - eights * kOver10To8.divisor, out + 3);
}

// ---- a given count of digits ----

// n / 10^8 and the last eight digits, n mod 10^8.
struct EightDigitSplit {
    uint64_t quotient;
    uint32_t last_eight;
};

// n's split by one 64-bit division.
inline EightDigitSplit last_eight_by_one_division(uint64_t n) noexcept {
    constexpr uint32_t k10To8 = 100000000;
    return {n / k10To8, static_cast<uint32_t>(n % k10To8)};
}

// n's split by 32-bit divisions: the high word's quotient by a multiply and one divl of the rest
// (high mod 10^8 < 10^8 keeps that quotient within 32 bits).
inline EightDigitSplit last_eight_by_32_bit_divisions(uint64_t n) noexcept {
    constexpr uint32_t k10To8 = 100000000;
    const uint32_t high = static_cast<uint32_t>(n >> 32);
    const QuotientRemainder<uint32_t> rest =
        divide<uint32_t>(high % k10To8, static_cast<uint32_t>(n), k10To8);
    return {(uint64_t{high / k10To8} << 32) | rest.quotient, rest.remainder};
}

// n's split; i686: no 64-bit division, which the compiler calls out for there.
inline EightDigitSplit split_last_eight(uint64_t n) noexcept {
    return kWordsOf64Bits ? last_eight_by_one_division(n) : last_eight_by_32_bit_divisions(n);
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

// The low count <= 20 digits of n at out[0 .. count): all twenty at once, then copies of fixed
// sizes that overlap (the first bytes and the last), so that no copy has a variable length.
inline void write_digits_by_all_twenty(uint64_t n, int count, char* out) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= 20);
    char all[20];
    write_twenty_digits(n, all);
    const char* from = all + 20 - count;
    if (count >= 8) {
        std::memcpy(out, from, 8);
        if (count > 16) std::memcpy(out + 8, from + 8, 8);
        std::memcpy(out + count - 8, all + 12, 8);
    } else if (count >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + count - 4, all + 16, 4);
    } else {
        out[0] = from[0];
        out[count - 1] = all[19];
        out[count / 2] = from[count / 2];
    }
}

// The low count <= 20 digits of n at out[0 .. count); i686: write_digits, for the stack.
inline void write_up_to_twenty_digits(uint64_t n, int count, char* out) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= 20);
    kWordsOf64Bits ? write_digits_by_all_twenty(n, count, out) : write_digits(n, count, out);
}

}  // namespace qefgcvt
