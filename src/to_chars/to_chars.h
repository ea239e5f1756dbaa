// std::to_chars(first, last, value, fmt, precision) for an 80-bit long double, as libstdc++
// writes it, on the native formatter: the sign, the text of an infinity or a NaN, and one
// layout a format (fixed_layout.h, scientific_layout.h, general_layout.h, hex_layout.h), always
// rounding to nearest, ties to even. A negative precision is 6, or for hexadecimal all the
// significand's nibbles less trailing zeros; general takes 0 as 1. The value is read as the x87
// reads it (common/decoded.h). Returns the end of the text, or nullptr, writing nothing at or
// past last, where it does not fit or where the format is none of the four.
//
// to_chars(buf, buf + 16, -1.5L, kScientific, 3) writes "-1.500e+00" and returns buf + 10.
#pragma once

namespace qefgcvt::to_chars {

// std::chars_format's values.
enum Format : int { kScientific = 1, kFixed = 2, kGeneral = 3, kHex = 4 };

// The precision that a negative one stands for, in decimal formats.
inline constexpr int kDefaultPrecision = 6;

char* to_chars(char* first, char* last, long double value, int format, int precision) noexcept;

// std::to_chars(first, last, value) for format 0, else std::to_chars(first, last, value, format):
// the shortest digits that read back as the value (to_chars/shortest_layout.h), or for
// hexadecimal every nibble less trailing zeros.
//
// to_chars_shortest(buf, buf + 16, 0.1L, 0) writes "0.1" and returns buf + 3.
char* to_chars_shortest(char* first, char* last, long double value, int format) noexcept;

}  // namespace qefgcvt::to_chars
