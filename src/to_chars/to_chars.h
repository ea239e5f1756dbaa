// std::to_chars(first, last, value, fmt, precision) for an 80-bit long double, as libstdc++ writes
// it, on the digits engine (digits/digits.h): the sign, the text of an infinity or a NaN, and one
// layout a format (fixed_layout.h, scientific_layout.h, general_layout.h, hex_layout.h), always
// rounding to nearest, ties to even. A negative precision is 6, or for hexadecimal all the
// significand's nibbles less trailing zeros; general takes 0 as 1. The value is read as the x87
// reads it (common/decoded.h). Returns the end of the text, or nullptr, writing nothing at or past
// last, where it does not fit or where the format is none of the four.
//
// to_chars(buf, buf + 16, -1.5L, kScientific, 3) writes "-1.500e+00" and returns buf + 10.
//
// Inline, so that the exported function reads the value's encoding itself and passes it on in
// registers to the decimal formats' function or the hexadecimal one's (on i686 it writes the
// hexadecimal text itself).
#pragma once

#include <cstdint>

#include "arithmetic/primitives.h"
#include "common/decoded.h"
#include "to_chars/hex_layout.h"

namespace qefgcvt::to_chars {

// std::chars_format's values.
enum Format : int { kScientific = 1, kFixed = 2, kGeneral = 3, kHex = 4 };

// The precision that a negative one stands for, in decimal formats.
inline constexpr int kDefaultPrecision = 6;

// The decimal formats of to_chars, kScientific, kFixed and kGeneral, from the value's encoding,
// for first != nullptr and first <= last. Its two parts travel as words: on i686, where they go
// through the stack, an Encoding would be copied there from its 16-bit store by a 32-bit load,
// which waits for the store to be written (no store forwards to a wider load).
char* decimal_to_chars(char* first, char* last, uint64_t significand, uint32_t sign_exponent,
                       int format, int precision) noexcept;

// "inf", "-inf", "nan" or "-nan" for an encoding that is no finite value.
char* non_finite_to_chars(char* first, char* last, Encoding e) noexcept;

// kHex from the value's encoding, for first != nullptr and first <= last: inline, in the
// exported function itself.
inline char* hex_encoding_to_chars(char* first, char* last, Encoding e, int precision) noexcept {
    const bool negative = (e.sign_exponent >> 15) != 0;
    const unsigned field = e.sign_exponent & kMaxExponentField;
    int exponent;  // of the significand's unit
    if (field - 1 < kMaxExponentField - 1u && (e.significand & kIntegerBit) != 0) [[likely]]
        exponent = static_cast<int>(field) + kMinExponent - 1;
    else if (field == 0)  // a denormal, zero or pseudo-denormal scales as exponent field 1 does
        exponent = kMinExponent;
    else
        return non_finite_to_chars(first, last, e);
    return hex_text(first, last, negative, {e.significand, exponent}, precision);
}

// kHex where the exported function is, the text made there. Inlined through this one level, the
// exported function's frame on i686 keeps the size it has without the hexadecimal text.
inline char* hex_in_place(char* first, char* last, Encoding e, int precision) noexcept {
    return hex_encoding_to_chars(first, last, e, precision);
}

inline char* to_chars(char* first, char* last, const long double& value, int format,
                      int precision) noexcept {
    if (format < kScientific || format > kHex || first == nullptr || last < first) return nullptr;
    // The encoding is read once, where the caller put the value, and travels in registers.
    const Encoding e = encoding(value);
    if (format == kHex) return hex_in_place(first, last, e, precision);
    return decimal_to_chars(first, last, e.significand, e.sign_exponent, format, precision);
}

// The format of std::to_chars(first, last, value), without one.
inline constexpr int kShortestPlain = 0;

// The shortest decimal forms of to_chars_shortest, kShortestPlain, kScientific, kFixed and
// kGeneral, from the value's encoding in two words as decimal_to_chars takes it, for
// first != nullptr and first <= last.
char* shortest_decimal_to_chars(char* first, char* last, uint64_t significand,
                                uint32_t sign_exponent, int format) noexcept;

// std::to_chars(first, last, value) for format 0, else std::to_chars(first, last, value, format):
// the shortest digits that read back as the value (to_chars/shortest_layout.h), or for
// hexadecimal every nibble less trailing zeros. Inline as to_chars is.
//
// to_chars_shortest(buf, buf + 16, 0.1L, 0) writes "0.1" and returns buf + 3.
inline char* to_chars_shortest(char* first, char* last, const long double& value, int format) noexcept {
    if (format < kShortestPlain || format > kHex || first == nullptr || last < first) return nullptr;
    const Encoding e = encoding(value);
    if (format == kHex) return hex_in_place(first, last, e, -1);
    return shortest_decimal_to_chars(first, last, e.significand, e.sign_exponent, format);
}

}  // namespace qefgcvt::to_chars
