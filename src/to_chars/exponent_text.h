// The exponent that ends a scientific text: 'e', its sign always, and at least two of its
// decimal digits, for |exponent| < 10^4 (every decimal exponent of a long double), its digits
// made once as a word with no branch on the value and stored two ways: exactly its bytes, or in
// fixed stores of 2 and 4 bytes into a roomy buffer.
//
// exponent_bytes(5) is 4 and write_exponent(out, 5) writes "e+05"; write_exponent(out, -4951)
// writes "e-4951"; write_exponent_words(out, -300) writes "e-300" and one byte of scratch,
// returning out + 5.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "arithmetic/digit_pairs.h"
#include "common/assert.h"

namespace qefgcvt::to_chars {

// The bytes of the exponent's text, 4 to 6.
constexpr size_t exponent_bytes(int exponent) noexcept {
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    return 4 + (magnitude >= 100) + (magnitude >= 1000);
}

// '+' or '-' for the exponent's sign, from its sign bit rather than a branch: '-' is '+' + 2.
inline char sign_of(int exponent) noexcept {
    static_assert('-' == '+' + 2);
    return static_cast<char>('+' + ((static_cast<unsigned>(exponent) >> 31) << 1));
}

// The exponent's digits as memory holds them, first byte lowest: two to four of them in the low
// bytes of a word, and how many leading zeros beyond two the four lost (0 to 2).
struct ExponentDigits {
    uint32_t digits;
    int skipped;
};
inline ExponentDigits exponent_digits(int exponent) noexcept {
    QEFGCVT_ASSERT(exponent > -10000 && exponent < 10000);
    static_assert(std::endian::native == std::endian::little);  // the first byte lowest
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    uint16_t high, low;  // the pairs of digits, as memory holds them
    std::memcpy(&high, &kDigitPairs[2 * (magnitude / 100)], 2);
    std::memcpy(&low, &kDigitPairs[2 * (magnitude % 100)], 2);
    const int skipped = (magnitude < 100) + (magnitude < 1000);
    return {(uint32_t{high} | uint32_t{low} << 16) >> (8 * skipped), skipped};
}

// Writes the exponent's text at out, and nothing past it; returns its end.
inline char* write_exponent(char* out, int exponent) noexcept {
    const ExponentDigits d = exponent_digits(exponent);
    const int count = 4 - d.skipped;  // 2 to 4: the first two and the last two, overlapping
    const uint16_t last = static_cast<uint16_t>(d.digits >> (8 * (count - 2)));
    const char head[2] = {'e', sign_of(exponent)};
    std::memcpy(out, head, 2);
    std::memcpy(out + 2, &d.digits, 2);
    std::memcpy(out + count, &last, 2);
    return out + 2 + count;
}

// The same in two stores of 2 and 4 bytes, for buffers that have the 6 bytes: the text's 4 to 6
// bytes and scratch after them, with no branch on the value. Returns the text's end.
inline char* write_exponent_words(char* out, int exponent) noexcept {
    const ExponentDigits d = exponent_digits(exponent);
    const char head[2] = {'e', sign_of(exponent)};
    std::memcpy(out, head, 2);
    std::memcpy(out + 2, &d.digits, 4);
    return out + 6 - d.skipped;
}

}  // namespace qefgcvt::to_chars
