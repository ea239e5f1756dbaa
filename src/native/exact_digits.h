// The exact path of the native formatter: every digit of a magnitude significand * 2^exponent by
// big-number arithmetic (bignum.h), for whatever the fast path (fast_fixed.h) declines. It always
// answers, with no heap and bounded work: the length of a text is settled, carry included, before
// any digit is made, so a text that cannot fit costs no digits.
//
// exact_fraction_text(1, -3, {1, 2, {".", 1}}, kNearestEven, buf, 8) writes "0.12" (0.125, ties
// to even) and returns 4; exact_integer_text(1, 64, {0, 1, {".", 1}}, buf, 32) writes
// "18446744073709551616.0". exact_scientific_digits(1, -3, 2, kAwayFromZero, buf) writes "13" and
// returns -1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/rounding.h"
#include "native/text_layout.h"

namespace qefgcvt {

// The "%.*Lf" text of the integer significand * 2^exponent, exponent >= 0; layout.integer_digits
// is filled in. Returns what snprintf would.
int exact_integer_text(uint64_t significand, int exponent, Layout layout, char* buf,
                       size_t len) noexcept;

// The "%.*Lf" text of significand * 2^exponent, exponent < 0, rounded in `direction`.
int exact_fraction_text(uint64_t significand, int exponent, Layout layout, Direction direction,
                        char* buf, size_t len) noexcept;

// direct_fixed's digit result (formatter.h) for what the fast path declines, where it comes
// without a text: every digit of an integer (exponent >= 0) and its places as zeros, or the
// digits a fraction shows at `places` where they fit in 64 bits (deep_fraction.h). Returns 0, or -1 where the
// text and its terminator do not fit in len bytes, or kDeclined (anything else, and a deep
// fraction the 128-bit powers leave open), writing nothing but for 0.
int exact_direct_digits(uint64_t significand, int exponent, int places, Direction direction,
                        int* decpt, char* buf, size_t len) noexcept;

// For 0 < significand * 2^exponent < 1: its first ndigit >= 1 significant digits, rounded in
// `direction`, at buf[0 .. ndigit) with a terminator, and the decimal exponent of the rounded
// value; with ndigit 0 nothing is written and floor(log10(v)) returned.
int exact_scientific_digits(uint64_t significand, int exponent, int ndigit, Direction direction,
                            char* buf) noexcept;

}  // namespace qefgcvt
