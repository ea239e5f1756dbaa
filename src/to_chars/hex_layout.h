// The hexadecimal text of a magnitude as libstdc++ writes a long double's: the 64-bit
// significand's top nibble before the point and its other 15 after it, rounded to `precision`
// of them to nearest, ties to even (a carry out of the top nibble makes it 1 and the exponent
// 4 more), or with precision < 0 all of them less trailing zeros; then 'p', the sign and the
// decimal exponent of the top nibble's unit. Zero is 0 with exponent 0. In [first, last), after
// a '-' where negative, with no terminator; the end, or nullptr where it does not fit.
//
// hex_text(out, last, false, 1.5, 3) writes "c.000p-3"; 1.5 at -1 "cp-3"; 0x9.fff97p+0 at 3
// "a.000p+0"; 0xf.8p+0 at 0 "1p+4"; 2^-16445 at -1 "0.000000000000001p-16385"; 0 at 2 "0.00p+0".
//
// No loop over the nibbles and no division: on x86_64 all sixteen characters are made at once in
// an SSE2 register (the nibbles spread into bytes, 0-9 and a-f told apart by one comparison), on
// i686 four to a 32-bit word from a table of nibble pairs; the exponent's text, for one or two
// digits, is a table's. The text goes out in a few stores, each inside the text itself: nothing
// past its end is written, so exact-size buffers take it. It is a head, "h.hhh" less its last
// character ("" for "h"), and a word of 4 to 8 bytes: that last character, 'p', the sign and the
// exponent's digits, laid down by two overlapping 4-byte stores over whatever the head's stores
// wrote past its end (4 bytes at most).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "arithmetic/primitives.h"  // the hexadecimal digit writer
#include "common/assert.h"
#include "common/decoded.h"

namespace qefgcvt::to_chars {

inline constexpr int kFractionNibbles = 15;

namespace hex_detail {

using namespace hex_digits;

static_assert(std::endian::native == std::endian::little, "words are laid out low byte first");

// The exponent's text after the character before it, as two overlapping 4-byte words: `first`
// at that character (its byte 0, which is left 0 for it), then 'p', the sign and the digits;
// `second` the last 4 bytes of those. Stored second then first, they write exactly `count`
// bytes, 4 to 8.
struct ExponentWords {
    uint32_t first;
    uint32_t second;
    int count;
};

// The words of exponents of one or two digits, -99 .. 99, with their count in byte 0.
inline constexpr int kTabledExponents = 99;
constexpr uint64_t tabled_words(int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    uint64_t text = uint64_t{'p'} << 8 | uint64_t(exponent < 0 ? '-' : '+') << 16;
    int count = 4;
    if (magnitude < 10) {
        text |= uint64_t('0' + magnitude) << 24;
    } else {
        text |= uint64_t('0' + magnitude / 10) << 24 | uint64_t('0' + magnitude % 10) << 32;
        count = 5;
    }
    return static_cast<uint32_t>(text | static_cast<uint64_t>(count)) |
           (text >> (8 * (count - 4))) << 32;
}
inline constexpr std::array<uint64_t, 2 * kTabledExponents + 1> kExponentWords = [] {
    std::array<uint64_t, 2 * kTabledExponents + 1> words{};
    for (int e = -kTabledExponents; e <= kTabledExponents; ++e)
        words[e + kTabledExponents] = tabled_words(e);
    return words;
}();

// The words of exponents beyond the table's.
inline ExponentWords untabled_exponent_words(int exponent) noexcept {
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    uint64_t digits = 0;  // the last digit made, the most significant, in the lowest byte
    int count = 3;
    for (; magnitude != 0; magnitude /= 10, ++count) digits = digits << 8 | ('0' + magnitude % 10);
    const uint64_t text =
        uint64_t{'p'} << 8 | uint64_t(exponent < 0 ? '-' : '+') << 16 | digits << 24;
    return {static_cast<uint32_t>(text), static_cast<uint32_t>(text >> (8 * (count - 4))), count};
}

// Whether the table holds the exponent's words.
inline bool tabled(int exponent) noexcept {
    return static_cast<unsigned>(exponent + kTabledExponents) <= 2 * kTabledExponents;
}

inline ExponentWords tabled_exponent_words(int exponent) noexcept {
    QEFGCVT_ASSERT(tabled(exponent));
    const uint64_t words = kExponentWords[static_cast<unsigned>(exponent + kTabledExponents)];
    const uint32_t first = static_cast<uint32_t>(words);
    return {first & ~uint32_t{0xFF}, static_cast<uint32_t>(words >> 32),
            static_cast<int>(first & 0xFF)};
}

inline ExponentWords exponent_words(int exponent) noexcept {
    QEFGCVT_ASSERT(exponent > -100000 && exponent < 100000);
    return tabled(exponent) ? tabled_exponent_words(exponent) : untabled_exponent_words(exponent);
}

// Half the unit of the last nibble shown, less one, at each precision below 15.
inline constexpr std::array<uint64_t, kFractionNibbles> kHalfUnitsLessOne = [] {
    std::array<uint64_t, kFractionNibbles> halves{};
    for (int shown = 0; shown < kFractionNibbles; ++shown)
        halves[shown] = (uint64_t{1} << (4 * (kFractionNibbles - shown) - 1)) - 1;
    return halves;
}();

// The text past the significand's nibbles, precision > 15: all 15 after the point, then zeros,
// apart so that the usual texts' code makes no call.
[[gnu::noinline]] inline char* padded_hex_text(char* first, char* last, bool negative,
                                               uint64_t significand, int exponent,
                                               int precision) noexcept {
    const ExponentWords tail = exponent_words(exponent);
    const size_t head = static_cast<size_t>(precision) + 1;
    const size_t bytes = head + static_cast<size_t>(tail.count);
    if (bytes + (negative ? 1 : 0) > static_cast<size_t>(last - first)) return nullptr;
    *first = '-';
    char* const out = first + (negative ? 1 : 0);
    write_head(out, 16, significand);
    out[16] = kHexDigits[significand & 0xF];
    std::memset(out + 17, '0', head - 17);  // the last zero leads the exponent's word
    store4(out + bytes - 4, tail.second);
    store4(out + head, tail.first | '0');
    return out + bytes;
}

// The text of `shown` nibbles after the point, `dropped` bits below the last of them, and the
// exponent's words.
inline char* hex_text_laid_out(char* first, char* last, bool negative, uint64_t significand,
                               unsigned shown, unsigned dropped, ExponentWords tail) noexcept {
    const size_t head = shown > 0 ? shown + 1 : 0;  // "h." and all but the last nibble shown
    const size_t bytes = head + static_cast<size_t>(tail.count);
    if (bytes + (negative ? 1 : 0) > static_cast<size_t>(last - first)) return nullptr;
    *first = '-';  // written over by the text where the value is positive
    char* const out = first + (negative ? 1 : 0);
    write_head(out, head, significand);
    store4(out + bytes - 4, tail.second);
    const char final = kHexDigits[nibble_at(significand, dropped)];  // the last nibble shown
    store4(out + head, tail.first | static_cast<unsigned char>(final));
    return out + bytes;
}

// The same beyond the table's exponents, apart, so that the usual texts' code makes no call
// and keeps nothing across one.
[[gnu::noinline]] inline char* hex_text_laid_out_far(char* first, char* last, bool negative,
                                                     uint64_t significand, unsigned shown,
                                                     unsigned dropped, int exponent) noexcept {
    return hex_text_laid_out(first, last, negative, significand, shown, dropped,
                             untabled_exponent_words(exponent));
}

}  // namespace hex_detail

inline char* hex_text(char* first, char* last, bool negative, Magnitude v, int precision) noexcept {
    using namespace hex_detail;
    QEFGCVT_ASSERT(first <= last);
    uint64_t significand = v.significand;
    int exponent = significand == 0 ? 0 : v.exponent + 4 * kFractionNibbles;
    unsigned shown;    // nibbles after the point
    unsigned dropped;  // bits below the last of them
    if (precision < 0) {
        // Every nibble to the lowest nonzero one.
        dropped = lowest_nibble(significand);
        shown = kFractionNibbles - dropped / 4;
    } else if (precision < kFractionNibbles) {
        // To nearest, ties to even: adding half a unit less one, and one more where the last
        // nibble kept is odd, carries into it exactly where the nibbles dropped round it up.
        shown = static_cast<unsigned>(precision);
        dropped = 4 * (kFractionNibbles - shown);
        const uint64_t bias = kHalfUnitsLessOne[shown] + (nibble_at(significand, dropped) & 1);
        if (__builtin_add_overflow(significand, bias, &significand)) [[unlikely]] {
            significand = uint64_t{1} << (4 * kFractionNibbles);  // f.f8 -> 10.0: 1.0, 4 more
            exponent += 4;
        }
    } else if (precision == kFractionNibbles) {
        shown = kFractionNibbles;
        dropped = 0;
    } else {
        return padded_hex_text(first, last, negative, significand, exponent, precision);
    }
    if (!tabled(exponent)) [[unlikely]]
        return hex_text_laid_out_far(first, last, negative, significand, shown, dropped, exponent);
    return hex_text_laid_out(first, last, negative, significand, shown, dropped,
                             tabled_exponent_words(exponent));
}

}  // namespace qefgcvt::to_chars
