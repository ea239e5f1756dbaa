// The exponent that ends a scientific or hexadecimal text: a marker, its sign always, and its
// decimal digits, at least `least` of them.
//
// exponent_bytes(5, 2) is 4 and write_exponent(out, 'e', 5, 2) writes "e+05"; write_exponent(out,
// 'p', -16385, 1) writes "p-16385" (7 bytes); write_exponent_words(out, -300) writes "e-300" and
// one byte of scratch, returning out + 5.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "arithmetic/digit_pairs.h"

namespace qefgcvt::to_chars {

// The bytes of the exponent's text, for |exponent| < 10^5 and 1 <= least <= 5.
constexpr size_t exponent_bytes(int exponent, int least) noexcept {
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    const int digits = magnitude < 10      ? 1
                       : magnitude < 100   ? 2
                       : magnitude < 1000  ? 3
                       : magnitude < 10000 ? 4
                                           : 5;
    return 2 + static_cast<size_t>(digits > least ? digits : least);
}

// '+' or '-' for the exponent's sign, from its sign bit rather than a branch: '-' is '+' + 2.
inline char sign_of(int exponent) noexcept {
    static_assert('-' == '+' + 2);
    return static_cast<char>('+' + ((static_cast<unsigned>(exponent) >> 31) << 1));
}

// Writes the exponent's text at out, its digits two at a time from the right; returns its end.
inline char* write_exponent(char* out, char marker, int exponent, int least) noexcept {
    QEFGCVT_ASSERT(exponent > -100000 && exponent < 100000);
    const size_t bytes = exponent_bytes(exponent, least);
    out[0] = marker;
    out[1] = sign_of(exponent);
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char* at = out + bytes;
    for (; at - out >= 4; magnitude /= 100) {
        at -= 2;
        std::memcpy(at, &kDigitPairs[2 * (magnitude % 100)], 2);
    }
    if (at - out == 3) out[2] = static_cast<char>('0' + magnitude % 10);
    return out + bytes;
}

// The exponent of a scientific text, |exponent| < 10^4 at least two digits, in two stores of 2
// and 4 bytes at out, with no branch on the value: the text's 4 to 6 bytes and scratch after
// them, for buffers that have the 6 bytes. Returns the text's end.
inline char* write_exponent_words(char* out, int exponent) noexcept {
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
