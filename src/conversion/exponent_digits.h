// Exponent-notation digits on top of a formatter (formatter.h): the value normalised into [1, 10)
// by a built power of ten (normalisation.h), then the fixed conversion at ndigit - 1 places, with the
// power taken out added to decpt. exponent_digits<F>(98.761L, 3, ...) gives "988" with decpt 2;
// with ndigit <= 0 the empty string and the position of the first digit: (347.0L, 0) gives ""
// with decpt 3.
#pragma once

#include <climits>
#include <cstddef>

#include "common/x87_control.h"
#include "conversion/decoded.h"
#include "conversion/fixed_digits.h"
#include "conversion/formatter.h"
#include "conversion/normalisation.h"

namespace qefgcvt {

// ndigit significant digits of a magnitude below the reach of built powers of ten (all of them
// subnormal), straight from the formatter's exponent notation, under the same room rule as a
// normalised value: "d", the radix and ndigit - 1 digits, and the terminator.
template <class F>
int tiny_digits(const Decoded& x, int ndigit, X87Arithmetic arithmetic, int* decpt, int* sign,
                char* buf, size_t len) noexcept {
    *sign = x.negative;
    Decoded magnitude = x;
    magnitude.negative = false;
    const Direction direction = direction_of(arithmetic.mode, false);
    if (ndigit <= 0) {
        if (len == 0) return -1;
        buf[0] = '\0';
        *decpt = F::scientific_exponent(magnitude, 0, direction, buf, len) + 1;
        return 0;
    }
    if (cannot_fit(ndigit - 1, len)) return -1;
    *decpt = F::scientific_exponent(magnitude, ndigit, direction, buf, len) + 1;
    return 0;
}

template <class F>
int exponent_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                    size_t len) noexcept {
    if (buf == nullptr) return null_buffer();
    const Decoded x = decode(value);
    const X87Arithmetic arithmetic = current_x87_arithmetic();
    Decoded scaled = x;
    int exponent = 0;
    if (x.finite() && !x.zero()) {
        const UnitScaled unit = normalise(x.magnitude(), x.negative, arithmetic);
        if (unit.out_of_reach())
            return tiny_digits<F>(x, ndigit, arithmetic, decpt, sign, buf, len);
        scaled = finite_value(x.negative, unit.value());
        exponent = unit.exponent;
    }

    if (ndigit <= 0 && len != 0) {
        buf[0] = '\0';
        *decpt = 1;
        *sign = scaled.finite() && scaled.negative && !scaled.zero();
    } else {
        // With len 0 any negative count fails alike; INT_MIN - 1 would overflow. The control
        // word, which nothing here changes, is read again rather than held across the scaling.
        const int places = ndigit > INT_MIN ? ndigit - 1 : INT_MIN;
        const unsigned control_word = x87_control_word();
        if (fixed_digits_of<F>(scaled, places, control_word, decpt, sign, buf, len) != 0)
            return -1;
    }
    *decpt += exponent;
    return 0;
}

}  // namespace qefgcvt
