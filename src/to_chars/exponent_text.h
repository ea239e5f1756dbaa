// The exponent that ends a scientific text: 'e', its sign always, and at least two of its
// decimal digits, for |exponent| < 10^4 (every decimal exponent of a long double), made once as
// two words with no branch on the value and stored two ways: exactly its bytes, or in fixed
// stores of 2 and 4 bytes into a roomy buffer.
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

// The exponent's text as memory holds it, first byte lowest: the marker and the sign, and the
// digits, two to four of them in the low bytes of a word.
struct ExponentText {
    char head[2];
    uint32_t digits;
    int bytes;  // of the whole text
};

inline ExponentText exponent_text(int exponent) noexcept {
    QEFGCVT_ASSERT(exponent > -10000 && exponent < 10000);
    static_assert(std::endian::native == std::endian::little);  // the first byte lowest
    static_assert('-' == '+' + 2);  // the sign from the sign bit rather than a branch
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    uint16_t high, low;  // the pairs of digits, as memory holds them
    std::memcpy(&high, &kDigitPairs[2 * (magnitude / 100)], 2);
    std::memcpy(&low, &kDigitPairs[2 * (magnitude % 100)], 2);
    // The four digits, less the leading zeros beyond two.
    const int skipped = (magnitude < 100) + (magnitude < 1000);
    const char sign = static_cast<char>('+' + ((static_cast<unsigned>(exponent) >> 31) << 1));
    return {{'e', sign}, (uint32_t{high} | uint32_t{low} << 16) >> (8 * skipped), 6 - skipped};
}

// Writes the exponent's text at out, and nothing past it; returns its end.
inline char* write_exponent(char* out, int exponent) noexcept {
    const ExponentText text = exponent_text(exponent);
    const int digits = text.bytes - 2;  // 2 to 4: the first two and the last two, overlapping
    const uint16_t last = static_cast<uint16_t>(text.digits >> (8 * (digits - 2)));
    std::memcpy(out, text.head, 2);
    std::memcpy(out + 2, &text.digits, 2);
    std::memcpy(out + text.bytes - 2, &last, 2);
    return out + text.bytes;
}

// The same in two stores of 2 and 4 bytes, for buffers that have the 6 bytes: the text's 4 to 6
// bytes and scratch after them. Returns the text's end.
inline char* write_exponent_words(char* out, int exponent) noexcept {
    const ExponentText text = exponent_text(exponent);
    std::memcpy(out, text.head, 2);
    std::memcpy(out + 2, &text.digits, 4);
    return out + text.bytes;
}

}  // namespace qefgcvt::to_chars
