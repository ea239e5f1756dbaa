// Decimal digits two at a time, from a table of the hundred pairs: the digit writers' one table.
//
// write_four_digits(42, out) writes "0042"; write_eight_digits(12345678, out) writes "12345678".
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "common/assert.h"

namespace qefgcvt {

// "00" "01" ... "99": two digits per division.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The four digits of n < 10^4 at out[0 .. 4), two pairs.
inline void write_four_digits(uint32_t n, char* out) noexcept {
    QEFGCVT_ASSERT(n < 10000);
    std::memcpy(out, &kDigitPairs[2 * (n / 100)], 2);
    std::memcpy(out + 2, &kDigitPairs[2 * (n % 100)], 2);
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

}  // namespace qefgcvt
