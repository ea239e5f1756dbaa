// Exponent-notation digits on top of a formatter (formatter.h): the value normalised into [1, 10)
// by a built power of ten (x87/unit_scaling.h), then the fixed conversion at ndigit - 1 places,
// with the power taken out added to decpt. exponent_digits<F>(98.761L, 3, ...) gives "988" with
// decpt 2; with ndigit <= 0 the empty string and the position of the first digit: (347.0L, 0)
// gives "" with decpt 3.
#pragma once

#include <climits>
#include <cstddef>

#include "common/decoded.h"
#include "conversion/fixed_digits.h"
#include "conversion/formatter.h"
#include "conversion/text_room.h"
#include "x87/control_word.h"
#include "x87/unit_scaling.h"

namespace qefgcvt {

// ndigit significant digits of a magnitude below the reach of built powers of ten (all of them
// subnormal), straight from the formatter, under the same room rule as a normalised value: one
// digit, the radix and ndigit - 1 digits, and the terminator.
template <class F>
int tiny_digits(const Decoded& x, int ndigit, X87Arithmetic arithmetic, int* decpt, char* buf,
                size_t len) noexcept {
    if (ndigit <= 0) {
        if (len == 0) return -1;
        buf[0] = '\0';
        F::scientific_digits(x.magnitude(), 0, arithmetic.magnitude_rounding, decpt, buf, len);
        return 0;
    }
    if (!TextRoom(ndigit - 1, len).fits(1)) return -1;
    return F::scientific_digits(x.magnitude(), ndigit, arithmetic.magnitude_rounding, decpt, buf,
                                len);
}

template <class F>
int exponent_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                    size_t len) noexcept {
    if (buf == nullptr) return null_buffer();
    const X87Arithmetic arithmetic = caller_arithmetic();
    const Decoded x = decode(value);
    *sign = reported_sign(x);
    // With len 0 any negative count fails alike; INT_MIN - 1 would overflow.
    const int places = ndigit > INT_MIN ? ndigit - 1 : INT_MIN;
    Decoded scaled = x;
    int exponent = 0;
    if (x.finite() && !x.zero()) {
        const UnitScaled unit = normalise(x.magnitude(), x.negative, arithmetic);
        if (unit.out_of_reach())
            return tiny_digits<F>(x, ndigit, arithmetic, decpt, buf, len);
        // The common case: the normalised value's digits with none of the fixed conversion's
        // questions about its integer part.
        if (within_unit_reach(unit.value(), places)) [[likely]] {
            if (unit_digits_of<F>(unit.value(), arithmetic.magnitude_rounding,
                                  TextRoom(places, len), decpt, buf) != 0)
                return -1;
            *decpt += unit.decimal_exponent;
            return 0;
        }
        scaled = finite_value(x.negative, unit.value());
        exponent = unit.decimal_exponent;
    }

    if (ndigit <= 0 && len != 0) {
        buf[0] = '\0';
        *decpt = 1;
    } else {
        if (fixed_digits_of<F>(scaled, places, arithmetic, decpt, buf, len) != 0) return -1;
    }
    *decpt += exponent;
    return 0;
}

}  // namespace qefgcvt
