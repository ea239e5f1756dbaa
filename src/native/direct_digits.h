// The native formatter's direct digits: the fixed conversion's digit result straight from the
// fast path's 64/128-bit arithmetic (fast_fixed.h), with no text to lay out and rewrite.
//
// direct_digits(0xC000000000000000, -63, 2, kNearestEven, &decpt, buf, len) (1.5 at two places)
// writes "150" with decpt 1; 0.012 at 3 places gives "12" with decpt -1, as rewriting the text
// "0.012" does. It returns -1, writing nothing, where that text and its terminator do not fit in
// len bytes, and declines (returns kDeclined, writing nothing) where fast_fixed declines: more
// than 19 places or an integer part of 2^64 or more.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/assert.h"
#include "common/locale_radix.h"
#include "common/rounding.h"
#include "conversion/formatter.h"
#include "native/decimal.h"
#include "native/fast_fixed.h"

namespace qefgcvt {

// For the magnitude significand * 2^exponent and places >= 0.
inline int direct_digits(uint64_t significand, int exponent, int places, Direction direction,
                         int* decpt, char* buf, size_t len) noexcept {
    QEFGCVT_ASSERT(places >= 0);
    FixedDecimal d;
    if (!fast_fixed(significand, exponent, places, direction, &d)) return kDeclined;

    const int integer_digits = decimal_length(d.integer);
    const uint64_t without_radix = static_cast<uint64_t>(integer_digits) + static_cast<uint64_t>(places);
    // The text is those digits and, with places, the radix; its length is looked up only where
    // it decides.
    if (!fits_any_radix(without_radix, places > 0, len) &&
        without_radix + (places > 0 ? locale_radix().length : 0) >= len)
        return -1;

    if (d.integer != 0 || places == 0 || significand == 0) {
        *decpt = integer_digits;
        write_digits(d.integer, integer_digits, buf);
        write_digits(d.fraction, places, buf + integer_digits);
        buf[without_radix] = '\0';
        return 0;
    }
    // "0.00ddd": the integer zero and the fraction's leading zeros go, each lowering decpt.
    const int shown = d.fraction != 0 ? decimal_length(d.fraction) : 0;
    *decpt = shown - places;
    write_digits(d.fraction, shown, buf);
    buf[shown] = '\0';
    return 0;
}

}  // namespace qefgcvt
