// Fixed- and exponent-notation digits on top of a formatter (see formatter.h).
//
// fixed_digits formats the magnitude once, straight into the caller's buffer, and rewrites the
// text in place into bare digits: fixed_digits<F>(0.012L, 3, ...) gives "12" with decpt -1, and
// fixed_digits<F>(567.0L, -2, ...) scales to 5.67, formats "6" and appends zeros: "600",
// decpt 3. exponent_digits scales the value by built powers of ten to [1, 10) and asks for
// ndigit - 1 places: exponent_digits<F>(98.761L, 3, ...) gives "988" with decpt 2.
#pragma once

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "built_powers.h"
#include "direct_digits.h"
#include "encoding.h"
#include "formatter.h"
#include "rounding.h"

namespace qefgcvt {

// The double nearest 0.1 (0x3FB999999999999A), held in extended precision; rounding to the left
// multiplies by it. It lies above 0.1, so 25 scales to 2.5000000000000001387... and rounds to 3.
inline constexpr long double kTenth = 0.1;

// Formatters whose text the conversions may skip, taking the digits straight from the
// arithmetic that makes the text (direct_digits.h): those that say so with kDirectDigits.
template <class F>
inline constexpr bool kTakesDirectDigits = requires { requires F::kDirectDigits; };

inline bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Whether even the shortest text at `precision` places, one integer digit, the radix and the
// fraction digits, leaves no room for its terminator in `len` bytes. Lets a hopeless call fail
// before the formatter runs, whatever the precision.
inline bool cannot_fit(int precision, size_t len) noexcept {
    if (precision <= 0) return len <= 1;
    const uint64_t without_radix = 1 + static_cast<uint64_t>(precision);
    if (fits_any_radix(without_radix, true, len)) return false;
    return without_radix + radix_length() >= len;
}

inline int null_buffer() noexcept {
    errno = EINVAL;
    return -1;
}

template <class F>
int fixed_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                 size_t len) noexcept {
    if (buf == nullptr) return null_buffer();

    value = canonical_encoding(value);  // formatters see only what the x87 itself produces
    if constexpr (kTakesDirectDigits<F>) {
        const int status = direct_fixed_digits(value, ndigit, decpt, sign, buf, len);
        if (status != kDeclined) return status;
    }
    // ---- the general path: format the magnitude, then rewrite its text in place ----

    int left = 0;  // places rounded off to the left of the point
    int precision = ndigit;
    if (std::isinf(value) || std::isnan(value)) {
        *sign = 0;
    } else {
        *sign = value < 0.0L;
        if (*sign) value = -value;
        if (value == 0.0L) value = 0.0L;  // negative zero converts as zero
        if (ndigit < 0) precision = 0;
        if (cannot_fit(precision, len)) return -1;
        // Scale by tenths, never below 1: at most about 4933 steps, as 10^4933 > LDBL_MAX.
        for (; ndigit < 0; ++ndigit, ++left) {
            const long double scaled = value * kTenth;
            if (scaled < 1.0L) break;
            value = scaled;
        }
    }

    int n = F::fixed(value, precision, buf, len);
    if (n < 0 || static_cast<size_t>(n) >= len) return -1;

    int i = 0;
    while (i < n && is_digit(buf[i])) ++i;
    *decpt = i;
    if (i == 0) return 0;  // "inf", "-nan", ...: the formatter's text stands

    if (i < n) {
        ++i;
        while (i < n && !is_digit(buf[i])) ++i;  // the radix, however many bytes
        if (*decpt == 1 && buf[0] == '0' && value != 0.0L) {
            *decpt = 0;
            for (; i < n && buf[i] == '0'; ++i) --*decpt;
        }
        const int to = *decpt > 0 ? *decpt : 0;
        std::memmove(buf + to, buf + i, static_cast<size_t>(n - i));
        buf[to + (n - i)] = '\0';
    }
    if (left == 0) return 0;

    // Precision 0 here: the text is n integer digits. Append as many zeros as fit.
    *decpt += left;
    if (static_cast<size_t>(n) + 1 < len) {
        for (; left > 0 && static_cast<size_t>(n) + 1 < len; --left) buf[n++] = '0';
        buf[n] = '\0';
    }
    return 0;
}

// ndigit significant digits of a magnitude below the reach of built powers of ten (all of them
// subnormal), straight from the formatter's exponent notation, under the same room rule as a
// normalised value: "d", the radix and ndigit - 1 digits, and the terminator.
template <class F>
int tiny_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                size_t len) noexcept {
    if (buf == nullptr) return null_buffer();
    *sign = value < 0.0L;
    const long double magnitude = *sign ? -value : value;
    if (ndigit <= 0) {
        if (len == 0) return -1;
        buf[0] = '\0';
        *decpt = F::scientific_exponent(magnitude, 0, buf, len) + 1;
        return 0;
    }
    if (cannot_fit(ndigit - 1, len)) return -1;
    *decpt = F::scientific_exponent(magnitude, ndigit, buf, len) + 1;
    return 0;
}

template <class F>
int exponent_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                    size_t len) noexcept {
    if constexpr (kTakesDirectDigits<F>) {
        const int status = direct_exponent_digits(value, ndigit, decpt, sign, buf, len);
        if (status != kDeclined) return status;
    }
    // ---- the general path: normalise by built powers of ten, then the fixed conversion ----

    int exponent = 0;
    if (!std::isnan(value) && !std::isinf(value) && value != 0.0L) {
        const long double magnitude = value < 0.0L ? -value : value;
        const unsigned control = x87_control_word();
        const bool full_precision = full_precision_of(control);
        // Powers of ten built by repeated multiplication (built_powers.h), bounded so that
        // directed rounding, which saturates at LDBL_MAX instead of overflowing, cannot keep the
        // loops going.
        int k = 0;
        long double power = 1.0L;
        if ((magnitude < 1.0L || magnitude >= 10.0L) && full_precision &&
            exact_range_exponent(magnitude, &exponent, &power)) {
            if (magnitude < 1.0L) value *= power;
            else value /= power;
        } else if (magnitude < 1.0L) {
            // The least k >= 1 with magnitude * P_k >= 1.
            if (full_precision) start_below_one(magnitude, rounding_mode_of(control), &k, &power);
            bool below_one;
            do {
                ++k;
                power = next_power_of_ten(power, k, full_precision);
                below_one = magnitude * power < 1.0L;
            } while (below_one && k < kMaxDecimalExponent);
            if (below_one) return tiny_digits<F>(value, ndigit, decpt, sign, buf, len);
            value *= power;
            exponent = -k;
        } else if (magnitude >= 10.0L) {
            // The greatest k <= 4932 with P_k <= magnitude.
            k = 1;
            power = 10.0L;
            if (full_precision) start_from_ten(magnitude, rounding_mode_of(control), &k, &power);
            while (k < kMaxDecimalExponent) {
                const long double next = next_power_of_ten(power, k + 1, full_precision);
                if (!(next <= magnitude)) break;
                power = next;
                ++k;
            }
            value /= power;
            exponent = k;
        }
    }

    if (ndigit <= 0 && len != 0) {
        if (buf == nullptr) return null_buffer();
        buf[0] = '\0';
        *decpt = 1;
        *sign = !std::isinf(value) && !std::isnan(value) && value < 0.0L;
    } else {
        // With len 0 any negative count fails alike; INT_MIN - 1 would overflow.
        const int places = ndigit > INT_MIN ? ndigit - 1 : INT_MIN;
        if (fixed_digits<F>(value, places, decpt, sign, buf, len) != 0) return -1;
    }
    *decpt += exponent;
    return 0;
}

}  // namespace qefgcvt
