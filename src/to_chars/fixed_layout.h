// The fixed text of a magnitude at `places` places, as std::to_chars writes it: its integer
// digits, and where places > 0 a '.' and the places, correctly rounded in `direction`, in
// [out, last) with no terminator; the end of the text, or nullptr where it does not fit.
//
// Two ways, chosen by the buffer and the value. Where the buffer is roomy (decimal_layout.h)
// and the value is within the 64/128-bit path's reach (at most 19 places, below 10^20; every
// typical value), the integer part and the fraction from fast_fixed are written straight at
// their final place in fixed-size stores that may run past the text's end (never past
// out + kRoomyBytes): no digit result, no room computed, no digits moved, no call to the C
// library. Elsewhere the digits engine's digits at places (digits_at_places) are made in the
// caller's buffer under a bare room (no radix, the terminator counted): at places > 0 that is
// the text's own size, so exact-size buffers take it, and the '.' or the leading "0.0" is laid
// in by the exact fixed layout (decimal_layout.h), moving the digits into place. At 0 places the
// terminator would take one byte more: integer parts within a word are made in a few bytes of
// stack, longer integers written from their decimal words. Past the
// places that any value has (16,445, the fraction bits of a denormal) the digits are zeros.
//
// fixed_text(out, last, 0.012, 3, kNearestEven) writes "0.012"; 1.5 at 0 places "2";
// 2^64 at 2 places "18446744073709551616.00"; 1.5 at 3 places into 4 bytes returns nullptr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/binary_point.h"
#include "arithmetic/bignum.h"
#include "arithmetic/decimal.h"
#include "digits/digits.h"
#include "to_chars/decimal_layout.h"

namespace qefgcvt::to_chars {

// The most places whose digits any value has: beyond them, zeros.
inline constexpr int kMostExactPlaces = kMaxFractionBits;

// An integer of 2^64 or more, all its digits; nullptr where they do not fit.
inline char* long_integer_text(char* out, char* last, Magnitude v) noexcept {
    const size_t room = static_cast<size_t>(last - out);
    const auto fits = [room](int digits) { return static_cast<size_t>(digits) <= room; };
    const int digits = long_integer_digits(v, fits, out);
    return digits < 0 ? nullptr : out + digits;
}

// 10^19, the largest power of ten in a word, with its top bit set as a divisor of two words.
inline constexpr uint64_t kTenTo19 = kPowersOfTen[kMaxPowerOfTen64];
static_assert((kTenTo19 >> 63) == 1);

// The exact digits of an integer significand * 2^exponent with 1 <= exponent <= 63, below 2^127
// and so below 10^19 * 2^64: its leading digits and 19 more, from one division of two words.
inline char* integer_in_two_words_text(char* out, char* last, Magnitude v) noexcept {
    QEFGCVT_ASSERT(v.exponent >= 1 && v.exponent <= 63 && (v.significand >> 63) == 1);
    const uint64_t high = v.significand >> (64 - v.exponent), low = v.significand << v.exponent;
    const QuotientRemainder<uint64_t> parts = divide<uint64_t>(high, low, kTenTo19);
    const int leading = decimal_length(parts.quotient);  // 2^64 > 10^19: at least one
    const size_t bytes = static_cast<size_t>(leading + kMaxPowerOfTen64);
    if (bytes > static_cast<size_t>(last - out)) return nullptr;
    write_digits(parts.quotient, leading, out);
    write_digits(parts.remainder, kMaxPowerOfTen64, out + leading);
    return out + bytes;
}

// ---- the fast layout: a value within the 64/128-bit path's reach, into a roomy buffer ----
//
// fast_fixed (digits/fast_fixed.h) gives the rounded integer part and the `places` <= 19
// fraction digits as two words; their digits are written straight at their final place, in
// fixed-size stores that may run past the text's end but never past out + kRoomyBytes: no digit
// result to move, no room to compute. A zero integer part is the digit "0", so that "0.0012"
// is laid out as "1.0012" is.

// The most bytes the fast layout writes after out: the text's longest, 20 integer digits, the
// point and 19 places, with the fraction's twenty digits stored over the point.
static_assert(20 + 20 <= kRoomyBytes);

// ---- by sixteens, where the target has 64-bit words (x86_64) ----

// An integer part below 10^20 as its digits beyond the last sixteen (at most four) and
// those sixteen: top * 10^16 + low, `digits` of them (1 for zero).
struct IntegerParts {
    uint64_t top;  // < 10^4
    uint64_t low;  // < 10^16
    int digits;
};

inline IntegerParts integer_parts(uint64_t integer) noexcept {
    const uint64_t top = quotient_by(integer, kOver10To16);  // < 1845
    return {top, integer - top * kOver10To16.divisor, decimal_length(integer)};
}

// The integer's digits left aligned by powers of ten, its top ones in four bytes, its low ones
// in sixteen over the top's zeros; then the fraction's digits as the last 19 of 20, whose zero
// the point overwrites: no branch on the data.
inline char* fast_layout(char* out, IntegerParts integer, uint64_t fraction, int places) noexcept {
    QEFGCVT_ASSERT(0 <= places && places <= kMaxPowerOfTen64 && integer.digits <= 20);
    const int top_digits = integer.digits > 16 ? integer.digits - 16 : 0;
    write_four_digits(static_cast<uint32_t>(integer.top * kPowersOfTen[4 - top_digits]), out);
    write_sixteen_digits(integer.low * kPowersOfTen[16 - (integer.digits - top_digits)],
                         out + top_digits);
    char* const point = out + integer.digits;
    write_twenty_digits(fraction * kPowersOfTen[kMaxPowerOfTen64 - places], point);
    *point = '.';
    return point + places + (places > 0);
}

// An integer m * 2^e beyond 2^64 (e at most 3, fast_fixed having declined it) at places <= 19,
// below 10^20: 2^64 <= m * 2^e < 2^67 with m = a * 10^16 + b, and b * 2^e < 2^3 * 10^16 is
// c * 10^16 + d, so that m * 2^e = (a * 2^e + c) * 10^16 + d. The end of its text, or nullptr
// where the fast layout does not take it.
[[gnu::noinline]] inline char* wide_integer_text_by_sixteens(char* out, Magnitude v,
                                                             int places) noexcept {
    if (places > kMaxPowerOfTen64 || v.exponent > 3) return nullptr;
    QEFGCVT_ASSERT(v.exponent >= 1);
    const uint64_t a = quotient_by(v.significand, kOver10To16);
    const uint64_t b = (v.significand - a * kOver10To16.divisor) << v.exponent;
    const uint64_t c = quotient_by(b, kOver10To16);
    const uint64_t top = (a << v.exponent) + c;  // >= 1844
    if (top >= 10000) return nullptr;  // 10^20 or more
    return fast_layout(out, {top, b - c * kOver10To16.divisor, 20}, 0, places);
}

// v at places <= 19 where fast_fixed takes it, or an integer that wide_integer_text_by_sixteens
// takes: the end of its text at out, or nullptr where the fast layout does not take it.
inline char* fast_fixed_text_by_sixteens(char* out, Magnitude v, int places,
                                         Direction direction) noexcept {
    FixedDecimal parts;
    if (fast_fixed(v.significand, v.exponent, places, direction, &parts)) [[likely]]
        return fast_layout(out, integer_parts(parts.integer), parts.fraction, places);
    return wide_integer_text_by_sixteens(out, v, places);
}
// ---- by eights, where 64-bit words take two registers (i686) ----

// n's `count` digits (n < 10^count <= 10^20) at out[0 .. count), in eight-digit stores,
// the first of them left aligned by a power of ten and written first, so that the blocks after
// it overwrite its zeros: up to out + 8 where count < 8.
inline void write_leading_digits(uint64_t n, int count, char* out) noexcept {
    QEFGCVT_ASSERT(0 <= count && count <= 20);
    static constexpr uint32_t kPowers[9] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};
    if (count <= 8) {
        write_eight_digits(static_cast<uint32_t>(n) * kPowers[8 - count], out);
        return;
    }
    const EightDigitSplit last = split_last_eight(n);
    if (count <= 16) {
        write_eight_digits(static_cast<uint32_t>(last.quotient) * kPowers[16 - count], out);
    } else {
        const EightDigitSplit middle = split_last_eight(last.quotient);
        write_eight_digits(static_cast<uint32_t>(middle.quotient) * kPowers[24 - count], out);
        write_eight_digits(middle.last_eight, out + count - 16);
    }
    write_eight_digits(last.last_eight, out + count - 8);
}

// The point and the `places` digits of the fraction after the integer digits at out[0 .. point).
inline char* write_fraction(char* point, uint64_t fraction, int places) noexcept {
    write_leading_digits(fraction, places, point + 1);
    *point = '.';
    return point + places + (places > 0);
}

// As by sixteens: an integer m * 2^e beyond 2^64 (e at most 3) at places <= 19, below 10^20, as
// (a * 2^e + c) * 10^16 + d; m and b * 2^e split by eight digits, which leaves the quotient c
// within 32 bits. The end of its text, or nullptr where the fast layout does not take it.
[[gnu::noinline]] inline char* wide_integer_text_by_eights(char* out, Magnitude v,
                                                           int places) noexcept {
    if (places > kMaxPowerOfTen64 || v.exponent > 3) return nullptr;
    QEFGCVT_ASSERT(v.exponent >= 1);
    constexpr uint32_t k10To8 = 100000000;
    const EightDigitSplit m_low = split_last_eight(v.significand);
    const EightDigitSplit m_high = split_last_eight(m_low.quotient);  // quotient a < 1845
    const uint64_t b = (uint64_t{m_high.last_eight} * k10To8 + m_low.last_eight) << v.exponent;
    const EightDigitSplit d_low = split_last_eight(b);
    const uint32_t rest = static_cast<uint32_t>(d_low.quotient);  // < 2^3 * 10^8
    const uint32_t top = (static_cast<uint32_t>(m_high.quotient) << v.exponent) + rest / k10To8;
    if (top >= 10000) return nullptr;  // 10^20 or more
    write_eight_digits(top * 10000, out);  // its four digits, then zeros that the rest overwrites
    write_eight_digits(rest % k10To8, out + 4);
    write_eight_digits(d_low.last_eight, out + 12);
    return write_fraction(out + 20, 0, places);
}

// As fast_fixed_text_by_sixteens.
inline char* fast_fixed_text_by_eights(char* out, Magnitude v, int places,
                                       Direction direction) noexcept {
    FixedDecimal parts;
    if (!fast_fixed(v.significand, v.exponent, places, direction, &parts)) [[unlikely]]
        return wide_integer_text_by_eights(out, v, places);
    const int integer_digits = decimal_length(parts.integer);  // 1 for zero
    write_leading_digits(parts.integer, integer_digits, out);
    return write_fraction(out + integer_digits, parts.fraction, places);
}

// The fast layout of the target: by sixteens where it has 64-bit words, else by eights.
inline char* fast_fixed_text(char* out, Magnitude v, int places, Direction direction) noexcept {
    if constexpr (kWordsOf64Bits)
        return fast_fixed_text_by_sixteens(out, v, places, direction);
    else
        return fast_fixed_text_by_eights(out, v, places, direction);
}

// The text at 0 places: the rounded integer.
inline char* integer_text(char* out, char* last, Magnitude v, Direction direction) noexcept {
    const bool in_word = v.exponent < 0 || v.significand == 0 ||
                         integer_fits_word(v.significand, v.exponent);
    if (!in_word) {
        return v.exponent < 64 ? integer_in_two_words_text(out, last, v) : long_integer_text(out, last, v);
    }
    // Rounded, at most 2^64: 20 digits and the terminator, in a buffer that takes the fast
    // path's one fixed copy; zero is its digit "0".
    char digits[kCopyBytes];
    const PlacedDigits placed = digits_at_places(v, direction, DigitRoom::bare(0, sizeof digits),
                                                 digits);
    QEFGCVT_ASSERT(placed.status == 0 && placed.start == 0);
    const size_t count = placed.count == 0 ? 1 : static_cast<size_t>(placed.count);
    if (count > static_cast<size_t>(last - out)) return nullptr;
    if (placed.count == 0) digits[0] = '0';
    std::memcpy(out, digits, count);
    return out + count;
}

// The text where the fast layout does not take it: out of its reach, or a buffer of fewer than
// kRoomyBytes bytes.
[[gnu::noinline]] inline char* fixed_text_in_any_room(char* out, char* last, Magnitude v,
                                                      int places, Direction direction) noexcept {
    QEFGCVT_ASSERT(places >= 0 && out <= last);
    if (places == 0) return integer_text(out, last, v, direction);
    const size_t room = static_cast<size_t>(last - out);
    // The text is at least "0." and the places.
    if (room < static_cast<size_t>(places) + 2) return nullptr;
    const int made = places < kMostExactPlaces ? places : kMostExactPlaces;
    const size_t zeros = static_cast<size_t>(places - made);  // beyond the made places
    // The integer digits and `made` places, with one byte more (a terminator to the room rule)
    // take the text's bytes less the '.' and the zeros beyond.
    const PlacedDigits placed = digits_at_places(v, direction, DigitRoom::bare(made, room - zeros),
                                                 out);
    if (placed.status != 0) return nullptr;
    // The digits "dddfff" are 0.dddfff x 10^decpt, the first at 10^(decpt - 1), or with none
    // (D = 0) the places' zeros after "0.": "ddd.fff" or "0." zeros "ff", which the room holds.
    char* const end = exact_fixed(out, last - zeros, out + placed.start,
                                  static_cast<size_t>(placed.count), placed.decpt - 1);
    QEFGCVT_ASSERT(end != nullptr);
    std::memset(end, '0', zeros);
    return end + zeros;
}

// The fast layout's test kept to a few instructions before everything else: the call inlined in
// the caller's.
[[gnu::always_inline]] inline char* fixed_text(char* out, char* last, Magnitude v, int places,
                                               Direction direction) noexcept {
    QEFGCVT_ASSERT(places >= 0 && out <= last);
    if (roomy(out, last)) [[likely]] {
        char* const end = fast_fixed_text(out, v, places, direction);
        if (end != nullptr) [[likely]]
            return end;
    }
    return fixed_text_in_any_room(out, last, v, places, direction);
}

}  // namespace qefgcvt::to_chars
