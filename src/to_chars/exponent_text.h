// The exponent that ends a scientific text: 'e', its sign always, and at least two of its decimal
// digits, for |exponent| < 10^4 (every decimal exponent of a long double).
//
// exponent_bytes(5) is 4 and write_exponent(out, 5) writes "e+05" and two bytes of scratch;
// write_exponent(out, -300) writes "e-300" and one byte of scratch, returning out + 5.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "arithmetic/digit_pairs.h"

namespace qefgcvt::to_chars {

// The bytes of the exponent's text, 4 to 6.
constexpr size_t exponent_bytes(int exponent) noexcept {
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    return 4 + (magnitude >= 100) + (magnitude >= 1000);
}

// The most bytes write_exponent stores: the longest text, and scratch after a shorter one.
inline constexpr size_t kExponentStoreBytes = 6;

// '+' or '-' for the exponent's sign, from its sign bit rather than a branch: '-' is '+' + 2.
inline char sign_of(int exponent) noexcept {
    static_assert('-' == '+' + 2);
    return static_cast<char>('+' + ((static_cast<unsigned>(exponent) >> 31) << 1));
}

// The exponent of a scientific text, |exponent| < 10^4 at least two digits, in two stores of 2
// and 4 bytes at out, with no branch on the value: the text's 4 to 6 bytes and scratch after
// them, for buffers that have the 6 bytes. Returns the text's end.
inline char* write_exponent(char* out, int exponent) noexcept {
    QEFGCVT_ASSERT(exponent > -10000 && exponent < 10000);
    static_assert(std::endian::native == std::endian::little);  // the first byte lowest
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    uint16_t high, low;  // the pairs of digits, as memory holds them
    std::memcpy(&high, &kDigitPairs[2 * (magnitude / 100)], 2);
    std::memcpy(&low, &kDigitPairs[2 * (magnitude % 100)], 2);
    // The four digits, less the leading zeros beyond two.
    const int skipped = (magnitude < 100) + (magnitude < 1000);
    const uint32_t digits = (uint32_t{high} | uint32_t{low} << 16) >> (8 * skipped);
    const char head[2] = {'e', sign_of(exponent)};
    std::memcpy(out, head, 2);
    std::memcpy(out + 2, &digits, 4);
    return out + 6 - skipped;
}

}  // namespace qefgcvt::to_chars
