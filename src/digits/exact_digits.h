// The exact path of the digits at places: the answer of digits/placed_digits.h for any magnitude by
// big-number arithmetic (bignum.h, decimal_bignum.h), or by 128-bit powers of five where a deep
// fraction's digits fit a word (deep_fraction.h), for whatever the fast path (fast_digits.h) does
// not reach. It always answers, with no heap and bounded work: the length of the text is settled,
// carry included, before any digit is made, so a text that cannot fit costs no digits.
//
// exact_digits({1, 64} (2^64), kNearestEven, DigitRoom::bare(1, 32), buf) writes
// "184467440737095516160": {0, 0, 21, 20}; 2^-70 at 25 places gives "8470" with decpt -21, at
// buf + start.
// exact_scientific_digits({1, -3}, 2, kAwayFromZero, buf) writes "13" and returns -1.
// long_integer_digits({1, 64}, fits, out) writes "18446744073709551616" and returns 20 where
// fits(20) holds.
#pragma once

#include <cstdint>

#include "arithmetic/decimal_bignum.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "common/decoded.h"
#include "digits/digit_room.h"
#include "digits/placed_digits.h"

namespace qefgcvt {

// The digits of v at room.places, as exact_digits below gives them, in one word: the start in
// the high half, the count (-1 where the text does not fit) in the low. The room comes as its
// parts and the answer as a word, in registers: as a struct of 24 bytes the room would go
// through memory, built there on the callers' fast path too, or copied by loads wider than its
// stores, which wait for them; as a struct the answer would take a slot in every caller's frame
// on i686, where structs come back through memory.
uint64_t exact_digits_in_a_word(Magnitude v, Direction direction, int places, size_t len,
                                DigitRoom::PointBytes point_bytes, char* buf) noexcept;

// The digits of v at room.places.
inline PlacedDigits exact_digits(Magnitude v, Direction direction, const DigitRoom& room,
                                 char* buf) noexcept {
    const uint64_t word =
        exact_digits_in_a_word(v, direction, room.places,
                               room.every_text_fits ? SIZE_MAX : room.len, room.point_bytes, buf);
    const int count = static_cast<int>(static_cast<uint32_t>(word));
    if (count < 0) return PlacedDigits::no_room();
    return {0, static_cast<int>(word >> 32), count, count - room.places};
}

// For 0 < v < 1: its first ndigit >= 1 significant digits, rounded in `direction`, at
// buf[0 .. ndigit) with a terminator, and the decimal exponent of the rounded value; with
// ndigit 0 nothing is written and floor(log10(v)) returned.
int exact_scientific_digits(Magnitude v, int ndigit, Direction direction, char* buf) noexcept;

// Every digit of an integer v of 2^64 or more (exponent >= 0) at out, where fits(count) says
// that they fit: returns their count, or -1 writing nothing. The fewest digits v may have are
// asked first, so that a text that cannot fit costs no big number.
template <class Fits>
[[gnu::noinline]] int long_integer_digits(Magnitude v, Fits fits, char* out) noexcept {
    // At least floor((length - 1 + exponent) * log10(2)) + 1 digits.
    const int fewest = floor_log10_pow2(bit_length(v.significand) - 1 + v.exponent) + 1;
    if (!fits(fewest)) return -1;
    const DecimalInteger integer(v.significand, v.exponent);
    const int digits = integer.digits();
    if (!fits(digits)) return -1;
    integer.write(out);
    return digits;
}

}  // namespace qefgcvt
