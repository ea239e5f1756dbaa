// The fixed text of a magnitude at `places` places, as std::to_chars writes it: its integer
// digits, and where places > 0 a '.' and the places, correctly rounded in `direction`, in
// [out, last) with no terminator; the end of the text, or nullptr where it does not fit.
//
// The digits engine (digits_at_places_in_words) answers in words where they reach the value (at
// most 19 places, below 10^20; every typical value): the integer part and the fraction, or an
// integer's own words, written straight at their final place in fixed-size stores that may run
// past the text's end (never past out + kRoomyBytes): no digits moved, no call to the C library.
// A buffer of fewer than kRoomyBytes bytes takes them from a scratch text of that size. Elsewhere
// the engine's exact digits are made in the caller's buffer under a bare room: at places > 0 the
// text's own size (the '.' where the room counts a terminator), so exact-size buffers take it,
// and the '.' or the leading "0.0" is laid in by the exact fixed layout (decimal_layout.h),
// moving the digits into place; at 0 places the integer's digits, which the exact path writes
// alone. Past the places that any value has (16,445, the fraction bits of a denormal) the digits
// are zeros.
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
#include "arithmetic/bignum.h"
#include "arithmetic/decimal.h"
#include "digits/digits.h"
#include "to_chars/decimal_layout.h"

namespace qefgcvt::to_chars {

// The most places whose digits any value has: beyond them, zeros.
inline constexpr int kMostExactPlaces = kMaxFractionBits;

// ---- the fast layout: a value within the 64/128-bit path's reach, into a roomy buffer ----
//
// fast_fixed (digits/fast_fixed.h) gives the rounded integer part and the `places` <= 19
// fraction digits as two words; their digits are written straight at their final place, in
// fixed-size stores that may run past the text's end but never past out + kRoomyBytes: no digit
// result to move, no room to compute. A zero integer part is the digit "0", so that "0.0012"
// is laid out as "1.0012" is.

// The most bytes the fast layout writes after out: the text's longest, 20 integer digits, the
// point and 19 places (an eight-digit store of fewer digits ends before that).
static_assert(20 + 20 <= kRoomyBytes);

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

// An integer m * 2^e in [2^64, 10^20) (wide_integer_in_reach) at places <= 19: 2^64 <= m * 2^e <
// 2^67 with m = a * 10^16 + b, and b * 2^e < 2^3 * 10^16 is c * 10^16 + d, so that m * 2^e =
// (a * 2^e + c) * 10^16 + d; m and b * 2^e split by eight digits, which leaves the quotient c
// within 32 bits. The end of its text.
[[gnu::noinline]] inline char* wide_integer_text(char* out, Magnitude v, int places) noexcept {
    QEFGCVT_ASSERT(wide_integer_in_reach(v.significand, v.exponent, places) && v.exponent >= 1);
    constexpr uint32_t k10To8 = 100000000;
    const EightDigitSplit m_low = split_last_eight(v.significand);
    const EightDigitSplit m_high = split_last_eight(m_low.quotient);  // quotient a < 1845
    const uint64_t b = (uint64_t{m_high.last_eight} * k10To8 + m_low.last_eight) << v.exponent;
    const EightDigitSplit d_low = split_last_eight(b);
    const uint32_t rest = static_cast<uint32_t>(d_low.quotient);  // < 2^3 * 10^8
    const uint32_t top = (static_cast<uint32_t>(m_high.quotient) << v.exponent) + rest / k10To8;
    QEFGCVT_ASSERT(top < 10000);  // below 10^20
    write_eight_digits(top * 10000, out);  // its four digits, then zeros that the rest overwrites
    write_eight_digits(rest % k10To8, out + 4);
    write_eight_digits(d_low.last_eight, out + 12);
    return write_fraction(out + 20, 0, places);
}

// The fast path's words at places <= 19: the end of their text at out.
inline char* words_text(char* out, FixedDecimal words, int places) noexcept {
    const int integer_digits = decimal_length(words.integer);  // 1 for zero
    write_leading_digits(words.integer, integer_digits, out);
    return write_fraction(out + integer_digits, words.fraction, places);
}

// A fast layout's text (`layout(scratch)` writes it and returns its end) in a buffer of fewer
// than kRoomyBytes bytes: made in a scratch text of that many, then copied where it fits.
template <class Layout>
[[gnu::noinline]] char* in_any_room(char* out, char* last, Layout layout) noexcept {
    char scratch[kRoomyBytes];
    const size_t bytes = static_cast<size_t>(layout(scratch) - scratch);
    if (bytes > static_cast<size_t>(last - out)) return nullptr;
    std::memcpy(out, scratch, bytes);
    return out + bytes;
}

// The text of the exact path's digits made at out: at 0 places the integer's digits, else laid
// out with `zeros` more beyond the made places.
[[gnu::noinline]] inline char* exact_text(char* out, char* last, PlacedDigits placed, int places,
                                          size_t zeros) noexcept {
    if (placed.status != 0) return nullptr;
    if (places == 0) return out + placed.count;  // an integer of 2^64 or more: from out on
    // The digits "dddfff" are 0.dddfff x 10^decpt, the first at 10^(decpt - 1), or with none
    // (D = 0) the places' zeros after "0.": "ddd.fff" or "0." zeros "ff", which the room holds.
    char* const end = exact_fixed(out, last - zeros, out + placed.start,
                                  static_cast<size_t>(placed.count), placed.decpt - 1);
    QEFGCVT_ASSERT(end != nullptr);
    std::memset(end, '0', zeros);
    return end + zeros;
}

// The engine's one choice inlined in the caller's, its words laid out at once in a roomy buffer.
[[gnu::always_inline]] inline char* fixed_text(char* out, char* last, Magnitude v, int places,
                                               Direction direction) noexcept {
    QEFGCVT_ASSERT(places >= 0 && out <= last);
    const bool roomy_buffer = roomy(out, last);
    // The exact digits: at places > 0, `made` places and one byte more (a terminator to the room
    // rule, the '.' to the text) in the text's bytes less the zeros beyond; at 0 places the
    // integer's digits in the whole room, which the exact path fills no further.
    const auto zeros = [places]() noexcept {
        return static_cast<size_t>(places > kMostExactPlaces ? places - kMostExactPlaces : 0);
    };
    const auto text_room = [&]() noexcept {
        const size_t room = static_cast<size_t>(last - out);
        if (places == 0) return DigitRoom::bare(0, room + 1);
        return DigitRoom::bare(places - static_cast<int>(zeros()),
                               room > zeros() ? room - zeros() : 0);
    };
    return digits_at_places_in_words(
        v, direction, places, text_room, out,
        [&](FixedDecimal words) noexcept {
            if (roomy_buffer) [[likely]]
                return words_text(out, words, places);
            return in_any_room(out, last,
                               [&](char* at) noexcept { return words_text(at, words, places); });
        },
        [&]() noexcept {
            if (roomy_buffer) return wide_integer_text(out, v, places);
            return in_any_room(out, last,
                               [&](char* at) noexcept { return wide_integer_text(at, v, places); });
        },
        [&](PlacedDigits placed) noexcept {
            return exact_text(out, last, placed, places, zeros());
        });
}

}  // namespace qefgcvt::to_chars
