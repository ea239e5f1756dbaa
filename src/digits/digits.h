// The digits engine: the one header both libraries include for decimal digits of a finite
// magnitude (common/decoded.h), exact in every case, with no heap and bounded work. It answers
// three questions, each with one choice between a fast path in 64/128-bit words, taken where
// the value and the question are within its reach or where its one scaling decides, and an
// exact path on big numbers (arithmetic/), which answers everything:
//
// 1. The digits at p places (digits_at_places): v rounded at p places in a direction, as the
//    digit result, the digits and *decpt for 0.D x 10^decpt, under a room rule (DigitRoom)
//    settled before any digit is made. Fast: digits/fast_digits.h, from the words of
//    digits/fast_fixed.h (which a layout may also take as they are, fast_fixed); exact:
//    digits/exact_digits.h.
// 2. The first n significant digits (significant_digits, and trimmed_significant_digits for
//    texts that keep fewer than they round at): the answer of digits/decimal_digits.h, the
//    digits d.ddd as one word where the fast path made them, else as text at buf, with the
//    decimal exponent. Fast: digits/fast_significant_digits.h; exact:
//    digits/significant_digits.cpp, digits/trimmed_digits.cpp.
// 3. The shortest digits that read back (shortest_digits): digits, count and exponent. Fast:
//    the scaled bounds of digits/shortest_search.h; exact: digits/exact_order.h, each
//    comparison the scaling leaves open.
//
// digits_at_places({0x8000000000000000, -66} (0.125), kNearestEven, DigitRoom::bare(2, 8),
// &decpt, buf) writes "12" with decpt 0; significant_digits(1.5, 1, kNearestEven, buf, 8)
// is the word 2 with exponent 0; shortest_digits(0.1L) is "1" with exponent -1.
#pragma once

#include <cstddef>

#include "arithmetic/rounding.h"
#include "common/decoded.h"
#include "digits/decimal_digits.h"
#include "digits/digit_room.h"
#include "digits/exact_digits.h"
#include "digits/fast_digits.h"
#include "digits/fast_fixed.h"
#include "digits/fast_significant_digits.h"
#include "digits/shortest_digits.h"
#include "digits/shortest_search.h"
#include "digits/significant_digits.h"
#include "digits/trimmed_digits.h"

namespace qefgcvt {

// The digit result of v at room.places; 0, or -1 writing nothing where room says the text does
// not fit. Inlined into its callers: their fast path runs through it.
[[gnu::always_inline]] inline int digits_at_places(Magnitude v, Direction direction,
                                                   DigitRoom room, int* decpt,
                                                   char* buf) noexcept {
    if (within_fast_reach(v, room.places)) [[likely]]
        return fast_digits(v, direction, room, decpt, buf);
    // ---- beyond the fast path's reach: the exact path ----
    return exact_digits(v, direction, room, decpt, buf);
}

}  // namespace qefgcvt
