// The fixed conversion's fast path: the digit result straight from the native formatter's
// 64/128-bit arithmetic, with no text to lay out and rewrite.
//
// direct_fixed_digits(0.012L, 3, ...) gives "12" with decpt -1, as rewriting the text "0.012"
// does; (1.5L, 2, ...) gives "150", decpt 1. It declines (returns kDeclined, writing nothing)
// wherever the general path must decide: a count below 0 (rounding to the left), a non-finite
// value, more than 19 places or an integer part of 2^64 or more (fast_fixed declines), and a
// buffer so tight that the radix's length could decide whether the text fits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal.h"
#include "extended.h"
#include "fast_fixed.h"
#include "formatter.h"
#include "rounding.h"

namespace qefgcvt {

inline constexpr int kDeclined = 1;  // neither 0 (success) nor -1 (failure)

// value is canonical (encoding.h).
inline int direct_fixed_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                               size_t len) noexcept {
    if (ndigit < 0) return kDeclined;
    const Extended x = decode(value);
    if (x.kind != Extended::Kind::kFinite) return kDeclined;
    FixedDecimal d;
    const Direction direction = direction_of(current_rounding_mode(), false);  // the magnitude
    if (!fast_fixed(x.significand, x.exponent, ndigit, direction, &d)) return kDeclined;

    const int integer_digits = decimal_length(d.integer);
    const uint64_t without_radix = static_cast<uint64_t>(integer_digits) + static_cast<uint64_t>(ndigit);
    // The text is those digits and, with places, the radix.
    if (!fits_any_radix(without_radix, ndigit > 0, len)) return kDeclined;

    const bool zero = x.significand == 0;
    *sign = x.negative && !zero;  // negative zero converts as zero
    if (d.integer != 0 || ndigit == 0 || zero) {
        *decpt = integer_digits;
        write_digits(d.integer, integer_digits, buf);
        write_digits(d.fraction, ndigit, buf + integer_digits);
        buf[without_radix] = '\0';
        return 0;
    }
    // "0.00ddd": the integer zero and the fraction's leading zeros go, each lowering decpt.
    const int shown = d.fraction != 0 ? decimal_length(d.fraction) : 0;
    *decpt = shown - ndigit;
    write_digits(d.fraction, shown, buf);
    buf[shown] = '\0';
    return 0;
}

}  // namespace qefgcvt
