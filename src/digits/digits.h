// The digits engine: the one header both libraries include for decimal digits of a finite
// magnitude (common/decoded.h), exact in every case, with no heap and bounded work. It answers
// three questions, each with one choice between a fast path in 64/128-bit words, taken where
// the value and the question are within its reach or where its one scaling decides, and an
// exact path on big numbers (arithmetic/), which answers everything:
//
// 1. The digits at p places (digits_at_places): v rounded at p places in a direction, D =
//    round(v * 10^p), as its digits from the first nonzero one with their start, count and
//    decpt for 0.D x 10^decpt (digits/placed_digits.h), under a room rule (DigitRoom) settled
//    before any digit is made. Fast: digits/fast_digits.h, from the words of
//    digits/fast_fixed.h; exact: digits/exact_digits.h. A layout that writes the words itself
//    asks digits_at_places_in_words, the same choice, for the words or the exact digits.
// 2. The first n significant digits (significant_digits, and trimmed_significant_digits for
//    texts that keep fewer than they round at): the answer of digits/decimal_digits.h, the
//    digits d.ddd as one word where the fast path made them, else as text at buf, with the
//    decimal exponent. Fast: digits/fast_significant_digits.h; exact:
//    digits/significant_digits.cpp, digits/trimmed_digits.cpp.
// 3. The shortest digits that read back (shortest_digits): digits, count and exponent. Fast:
//    the scaled bounds of digits/shortest_search.h; exact: digits/exact_order.h, each
//    comparison the scaling leaves open.
//
// digits_at_places({0x8000000000000000, -66} (0.125), kNearestEven, DigitRoom::bare(2, 8), buf)
// writes "12" at buf + start with decpt 0; significant_digits(1.5, 1, kNearestEven, buf, 8)
// is the word 2 with exponent 0; shortest_digits(0.1L) is "1" with exponent -1.
#pragma once

#include <cstddef>

#include "arithmetic/rounding.h"
#include "common/assert.h"
#include "common/decoded.h"
#include "digits/decimal_digits.h"
#include "digits/digit_room.h"
#include "digits/exact_digits.h"
#include "digits/fast_digits.h"
#include "digits/fast_fixed.h"
#include "digits/placed_digits.h"
#include "digits/fast_significant_digits.h"
#include "digits/shortest_digits.h"
#include "digits/shortest_search.h"
#include "digits/significant_digits.h"
#include "digits/trimmed_digits.h"

namespace qefgcvt {

// then(the digits of v at room.places), writing nothing where room says the text does not fit.
// Inlined into its callers, with `then` on each path, so that what the fast path's answer
// holds as constants (its digits start at buf[0]) stays known to the caller's rule.
template <class Then>
[[gnu::always_inline]] inline auto digits_at_places(Magnitude v, Direction direction,
                                                    DigitRoom room, char* buf,
                                                    Then then) noexcept {
    if (within_fast_reach(v, room.places)) [[likely]]
        return then(fast_digits(v, direction, room, buf));
    // ---- beyond the fast path's reach: the exact path ----
    return then(exact_digits(v, direction, room, buf));
}

// The digits at places for a layout that writes them itself, with the same choice between the
// paths: words(FixedDecimal), the integer part and the places' digits, where the fast path
// reaches v; wide() where v is an integer in [2^64, 10^20) at places <= 19, whose digits the
// layout takes from v's own words; else text(the exact path's digits at buf under room(), whose
// places are those the layout makes, at most `places`). Inlined into its callers; the room is
// made only for the exact path.
template <class Room, class Words, class Wide, class Text>
[[gnu::always_inline]] inline auto digits_at_places_in_words(Magnitude v, Direction direction,
                                                             int places, Room room, char* buf,
                                                             Words words, Wide wide,
                                                             Text text) noexcept {
    if (within_fast_reach(v, places)) [[likely]] {
        FixedDecimal fixed;
        const bool taken = fast_fixed(v.significand, v.exponent, places, direction, &fixed);
        QEFGCVT_ASSERT(taken);
        (void)taken;
        return words(fixed);
    }
    if (wide_integer_in_reach(v.significand, v.exponent, places)) return wide();
    return text(exact_digits(v, direction, room(), buf));
}

// The digits of v at room.places, as they are.
[[gnu::always_inline]] inline PlacedDigits digits_at_places(Magnitude v, Direction direction,
                                                            DigitRoom room, char* buf) noexcept {
    return digits_at_places(v, direction, room, buf,
                            [](const PlacedDigits& placed) noexcept { return placed; });
}

}  // namespace qefgcvt
