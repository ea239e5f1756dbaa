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

#include "arithmetic/primitives.h"  // the target's switch, and SSE2 on x86_64
#include "common/assert.h"
#include "common/decoded.h"

namespace qefgcvt::to_chars {

inline constexpr int kFractionNibbles = 15;

namespace hex_detail {

static_assert(std::endian::native == std::endian::little, "words are laid out low byte first");

inline void store4(char* out, uint32_t word) noexcept { std::memcpy(out, &word, 4); }

inline constexpr char kHexDigits[] = "0123456789abcdef";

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

inline ExponentWords exponent_words(int exponent) noexcept {
    QEFGCVT_ASSERT(exponent > -100000 && exponent < 100000);
    const unsigned index = static_cast<unsigned>(exponent + kTabledExponents);
    if (index <= 2 * kTabledExponents) [[likely]] {
        const uint64_t words = kExponentWords[index];
        const uint32_t first = static_cast<uint32_t>(words);
        return {first & ~uint32_t{0xFF}, static_cast<uint32_t>(words >> 32),
                static_cast<int>(first & 0xFF)};
    }
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    uint64_t digits = 0;  // the last digit made, the most significant, in the lowest byte
    int count = 3;
    for (; magnitude != 0; magnitude /= 10, ++count) digits = digits << 8 | ('0' + magnitude % 10);
    const uint64_t text =
        uint64_t{'p'} << 8 | uint64_t(exponent < 0 ? '-' : '+') << 16 | digits << 24;
    return {static_cast<uint32_t>(text), static_cast<uint32_t>(text >> (8 * (count - 4))), count};
}

// The bit position of the lowest nonzero nibble of the fraction (the 60 bits below the top
// nibble), a multiple of 4; 60 where they are all zeros.
inline unsigned lowest_nibble(uint64_t significand) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    return static_cast<unsigned>(std::countr_zero(significand | uint64_t{1} << 60)) & ~3u;
#else  // by 32-bit halves, without the 64-bit count's library call
    const uint32_t low = static_cast<uint32_t>(significand);
    if (low != 0) return static_cast<unsigned>(std::countr_zero(low)) & ~3u;
    const uint32_t high = static_cast<uint32_t>(significand >> 32) | uint32_t{1} << 28;
    return 32 + (static_cast<unsigned>(std::countr_zero(high)) & ~3u);
#endif
}

// The nibble at bit `at`, a multiple of 4 below 64.
inline unsigned nibble_at(uint64_t significand, unsigned at) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    return static_cast<unsigned>(significand >> at) & 0xF;
#else  // within one half
    const uint32_t half = static_cast<uint32_t>(at >= 32 ? significand >> 32 : significand);
    return (half >> (at & 31)) & 0xF;
#endif
}

#if QEFGCVT_WORDS_OF_64_BITS()
// The characters of the sixteen nibbles of x, its top nibble first, in the lowest byte.
inline __m128i characters(uint64_t x) noexcept {
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(x)));
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i nibbles = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low),
                                              _mm_and_si128(bytes, low));
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)),
                                          _mm_set1_epi8('a' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
}
#else
// The characters of each byte's two nibbles, the top one first (in the low byte).
inline constexpr std::array<uint16_t, 256> kHexPairs = [] {
    std::array<uint16_t, 256> pairs{};
    for (int i = 0; i < 256; ++i)
        pairs[i] = static_cast<uint16_t>(static_cast<unsigned char>(kHexDigits[i >> 4]) |
                                         static_cast<unsigned char>(kHexDigits[i & 0xF]) << 8);
    return pairs;
}();
// The four characters of x's byte `at` (1 to 3) and the byte below it.
inline uint32_t pair_characters(uint32_t x, int at) noexcept {
    return kHexPairs[(x >> (8 * at)) & 0xFF] |
           uint32_t{kHexPairs[(x >> (8 * at - 8)) & 0xFF]} << 16;
}
#endif

// Half the unit of the last nibble shown, less one, at each precision below 15.
inline constexpr std::array<uint64_t, kFractionNibbles> kHalfUnitsLessOne = [] {
    std::array<uint64_t, kFractionNibbles> halves{};
    for (int shown = 0; shown < kFractionNibbles; ++shown)
        halves[shown] = (uint64_t{1} << (4 * (kFractionNibbles - shown) - 1)) - 1;
    return halves;
}();

// The head for shown > 0 nibbles after the point: c0 '.' c1 .. c14, those before out + head (2
// to 16 bytes) and at most 4 past it.
inline void write_head(char* out, size_t head, uint64_t significand) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    // The top nibble twice, then the 14 after it: c0 c0 c1 .. c14, the second c0 made '.'.
    const uint64_t doubled = (significand >> 4) | (significand & (uint64_t{0xF} << 60));
    const __m128i all_but_byte_1 = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0xFF);
    const __m128i text = _mm_or_si128(_mm_and_si128(characters(doubled), all_but_byte_1),
                                      _mm_set_epi16(0, 0, 0, 0, 0, 0, 0, '.' << 8));
    if (head >= 12) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), text);
    } else if (head >= 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), text);
        if (head > 8)
            store4(out + 8, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(text, 8))));
    } else {
        store4(out, static_cast<uint32_t>(_mm_cvtsi128_si32(text)));
    }
#else
    // Four characters a word from a table of nibble pairs: the bytes of the significand shifted
    // down a nibble are c1c2, c3c4, .. c13c14.
    const uint32_t high = static_cast<uint32_t>(significand >> 32);
    const uint32_t high4 = high >> 4;  // 0c0 c1c2 c3c4 c5c6, from the top byte down
    const uint32_t low4 = static_cast<uint32_t>(significand) >> 4 | high << 28;  // c7c8 .. c13c14
    store4(out, static_cast<unsigned char>(kHexDigits[high >> 28]) | '.' << 8 |
                    uint32_t{kHexPairs[(high4 >> 16) & 0xFF]} << 16);
    if (head > 4) store4(out + 4, pair_characters(high4, 1));
    if (head > 8) store4(out + 8, pair_characters(low4, 3));
    if (head > 12) store4(out + 12, pair_characters(low4, 1));
#endif
}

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
    const ExponentWords tail = exponent_words(exponent);
    const size_t head = shown > 0 ? shown + 1 : 0;  // "h." and all but the last nibble shown
    const size_t bytes = head + static_cast<size_t>(tail.count);
    if (bytes + (negative ? 1 : 0) > static_cast<size_t>(last - first)) return nullptr;
    *first = '-';  // written over by the text where the value is positive
    char* const out = first + (negative ? 1 : 0);
    if (head > 0) write_head(out, head, significand);
    store4(out + bytes - 4, tail.second);
    const char final = kHexDigits[nibble_at(significand, dropped)];  // the last nibble shown
    store4(out + head, tail.first | static_cast<unsigned char>(final));
    return out + bytes;
}

}  // namespace qefgcvt::to_chars
