// The exact path of the native formatter: the digit result (formatter.h) of any magnitude by
// big-number arithmetic (bignum.h, decimal_bignum.h), or by 128-bit powers of five where a deep
// fraction's digits fit a word (deep_fraction.h), for whatever the fast path (fast_digits.h) does
// not reach. It always answers, with no heap and bounded work: the length of the text is settled,
// carry included, before any digit is made, so a text that cannot fit costs no digits.
//
// exact_digits({1, 64} (2^64), kNearestEven, TextRoom(1, 32), &decpt, buf) writes
// "184467440737095516160" with decpt 20; 2^-70 at 25 places writes "8470" with decpt -21.
// exact_scientific_digits({1, -3}, 2, kAwayFromZero, buf) writes "13" and returns -1.
#pragma once

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "conversion/text_room.h"

namespace qefgcvt {

// The digit result of v at room.places; 0, or -1 where the text does not fit.
int exact_digits(Magnitude v, Direction direction, TextRoom room, int* decpt, char* buf) noexcept;

// For 0 < v < 1: its first ndigit >= 1 significant digits, rounded in `direction`, at
// buf[0 .. ndigit) with a terminator, and the decimal exponent of the rounded value; with
// ndigit 0 nothing is written and floor(log10(v)) returned.
int exact_scientific_digits(Magnitude v, int ndigit, Direction direction, char* buf) noexcept;

}  // namespace qefgcvt
