// The shortest decimal digits that read back as a magnitude when rounded to nearest, ties to
// even (strtold's way): of the fewest digits whose value lies within the rounding interval
// (closed where the significand is even), the one nearest the magnitude, a tie going to the even
// last digit. The value as d.ddd x 10^exponent, no trailing zeros.
//
// The interval's bounds and the magnitude, scaled by a 128-bit power of ten
// (arithmetic/powers_of_five.h) to the decimal place just above the interval's width, decide
// the digits from below; every comparison the scaling's error leaves open is settled exactly
// (digits/exact_order.h), so the result is exact.
//
// shortest_digits({0xC000000000000000, -63}, text) (1.5) gives "15", exponent 0; 0.1L gives "1",
// exponent -1; 2^-16445 gives "4", exponent -4951; LDBL_MAX "1189731495357231765", exponent 4932.
#pragma once

#include "common/decoded.h"
#include "digits/decimal_digits.h"

namespace qefgcvt {

// 2^64 * 10 > 10^20: no interval needs more than 21 digits.
inline constexpr int kMaxShortestDigits = 21;

// The bytes of the text the digits are made in: they end by text[21], and 24 bytes may be read
// from any of them.
inline constexpr int kShortestTextBytes = 48;

// For v > 0: the digits, made in text[0 .. kShortestTextBytes), as text there: the search of
// shortest_search.h, out of line (shortest_digits.cpp).
DecimalDigits shortest_digits(Magnitude v, char* text) noexcept;

}  // namespace qefgcvt
