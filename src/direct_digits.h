// The conversions' fast paths for the native formatter: the digit result straight from its
// 64/128-bit arithmetic, with no text to lay out and rewrite.
//
// direct_fixed_digits(0.012L, 3, ...) gives "12" with decpt -1, as rewriting the text "0.012"
// does; (1.5L, 2, ...) gives "150", decpt 1. direct_exponent_digits(98.761L, 3, ...) gives "988"
// with decpt 2, normalising as normalisation.h does. Both decline (return kDeclined, writing
// nothing) wherever the general path must decide: a non-finite value, more than 19 places or an
// integer part of 2^64 or more (fast_fixed declines), and a buffer so tight that the radix's
// length could decide whether the text fits. The fixed conversion declines a count below 0
// (rounding to the left); the exponent one a count outside 1..20, zero, and a magnitude below
// the reach of the built powers of ten.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal.h"
#include "extended.h"
#include "fast_fixed.h"
#include "formatter.h"
#include "normalisation.h"
#include "rounding.h"

namespace qefgcvt {

inline constexpr int kDeclined = 1;  // neither 0 (success) nor -1 (failure)

// The fixed conversion's digit result for the value of that sign and the magnitude
// significand * 2^exponent at `places` places, rounded in `direction`, or kDeclined.
inline int direct_digits(bool negative, uint64_t significand, int exponent, int places,
                         Direction direction, int* decpt, int* sign, char* buf,
                         size_t len) noexcept {
    FixedDecimal d;
    if (!fast_fixed(significand, exponent, places, direction, &d)) return kDeclined;

    const int integer_digits = decimal_length(d.integer);
    const uint64_t without_radix = static_cast<uint64_t>(integer_digits) + static_cast<uint64_t>(places);
    // The text is those digits and, with places, the radix.
    if (!fits_any_radix(without_radix, places > 0, len)) return kDeclined;

    const bool zero = significand == 0;
    *sign = negative && !zero;  // negative zero converts as zero
    if (d.integer != 0 || places == 0 || zero) {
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

// value is canonical (encoding.h).
inline int direct_fixed_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                               size_t len) noexcept {
    if (ndigit < 0) return kDeclined;
    const Extended x = decode(value);
    if (x.kind != Extended::Kind::kFinite) return kDeclined;
    const Direction direction = direction_of(current_rounding_mode(), false);  // the magnitude
    return direct_digits(x.negative, x.significand, x.exponent, ndigit, direction, decpt, sign,
                         buf, len);
}

inline int direct_exponent_digits(long double value, int ndigit, int* decpt, int* sign,
                                  char* buf, size_t len) noexcept {
    if (ndigit < 1 || ndigit > kMaxPowerOfTen64 + 1 || buf == nullptr) return kDeclined;
    // The value as the x87 reads it; malformed encodings are NaNs.
    const Extended x = decode(value, Reading::kX87);
    if (x.kind != Extended::Kind::kFinite || x.significand == 0) return kDeclined;
    const X87Arithmetic arithmetic = x87_arithmetic(x87_control_word());
    const UnitScaled scaled = normalise({x.significand, x.exponent}, x.negative, arithmetic);
    if (scaled.out_of_reach) return kDeclined;
    const int status = direct_digits(x.negative, scaled.value.significand, scaled.value.exponent,
                                     ndigit - 1, direction_of(arithmetic.mode, false), decpt, sign,
                                     buf, len);
    if (status == 0) *decpt += scaled.exponent;
    return status;
}

}  // namespace qefgcvt
