// Fixed- and exponent-notation digits on top of a formatter (see formatter.h).
//
// fixed_digits formats the magnitude once, straight into the caller's buffer, and rewrites the
// text in place into bare digits: fixed_digits<F>(0.012L, 3, ...) gives "12" with decpt -1, and
// fixed_digits<F>(567.0L, -2, ...) scales to 5.67, formats "6" and appends zeros: "600",
// decpt 3. exponent_digits scales the value by built powers of ten to [1, 10) and asks for
// ndigit - 1 places: exponent_digits<F>(98.761L, 3, ...) gives "988" with decpt 2.
#pragma once

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "direct_digits.h"
#include "encoding.h"
#include "formatter.h"
#include "extended.h"  // the binary exponent, for the exact range
#include "rounding.h"  // the x87 precision, for the table of exact powers

namespace qefgcvt {

// The double nearest 0.1 (0x3FB999999999999A), held in extended precision; rounding to the left
// multiplies by it. It lies above 0.1, so 25 scales to 2.5000000000000001387... and rounds to 3.
inline constexpr long double kTenth = 0.1;

// The largest power of ten that the format holds: 10^4932 < LDBL_MAX = 1.18973...e4932.
inline constexpr int kMaxDecimalExponent = 4932;

// 10^0 .. 10^27, each exact in the format (5^27 < 2^63): the very values that repeated
// multiplication by 10 builds in any rounding mode, at hand without its chain of products, as
// long as arithmetic keeps all 64 bits (a caller may narrow it to 53 or 24).
inline constexpr int kMaxExactPowerOfTen = 27;
inline constexpr std::array<long double, kMaxExactPowerOfTen + 1> kExactPowersOfTen = [] {
    std::array<long double, kMaxExactPowerOfTen + 1> powers{};
    long double power = 1.0L;
    for (long double& p : powers) {
        p = power;
        power *= 10.0L;
    }
    return powers;
}();

// 10^k built from 10^(k - 1): from the table while it holds, by one more product beyond.
inline long double next_power_of_ten(long double previous, int k, bool full_precision) noexcept {
    return full_precision && k <= kMaxExactPowerOfTen ? kExactPowersOfTen[k] : previous * 10.0L;
}

// The result of the normalising loops below for 10^-27 < magnitude < 10^27, where in full
// precision every power they build is exact, found from the binary exponent instead of by
// stepping: a first guess floor(|e| * log10(2)) (77 / 256 just below log10(2)) is at most one
// step off. Declines (returns false) outside that range.
inline bool exact_range_exponent(long double magnitude, int* exponent, long double* power) noexcept {
    // The loop below one stops by 10^27 exactly when this product, its own test, reaches 1.
    if (!(magnitude * kExactPowersOfTen[kMaxExactPowerOfTen] >= 1.0L &&
          magnitude < kExactPowersOfTen[kMaxExactPowerOfTen]))
        return false;
    const int binary = decode(magnitude).exponent + (kSignificandBits - 1);  // normal: as ilogb
    int k = ((binary < 0 ? -binary : binary) * 77) >> 8;
    if (magnitude < 1.0L) {
        // The least k >= 1 with magnitude * 10^k >= 1 (rounded as the loop rounds it).
        if (k < 1) k = 1;
        while (k > 1 && !(magnitude * kExactPowersOfTen[k - 1] < 1.0L)) --k;
        while (magnitude * kExactPowersOfTen[k] < 1.0L) ++k;
        *exponent = -k;
    } else {
        // The greatest k >= 1 with 10^k <= magnitude, for magnitude >= 10.
        if (k < 1) k = 1;
        while (k > 1 && kExactPowersOfTen[k] > magnitude) --k;
        while (kExactPowersOfTen[k + 1] <= magnitude) ++k;
        *exponent = k;
    }
    *power = kExactPowersOfTen[k];
    return true;
}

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
        const bool full_precision = full_precision_of(x87_control_word());
        // Powers of ten built by repeated multiplication, bounded so that directed rounding,
        // which saturates at LDBL_MAX instead of overflowing, cannot keep the loops going.
        long double power;
        if ((magnitude < 1.0L || magnitude >= 10.0L) && full_precision &&
            exact_range_exponent(magnitude, &exponent, &power)) {
            if (magnitude < 1.0L) value *= power;
            else value /= power;
        } else if (magnitude < 1.0L) {
            power = 1.0L;
            bool below_one;
            do {
                --exponent;
                power = next_power_of_ten(power, -exponent, full_precision);
                below_one = magnitude * power < 1.0L;
            } while (below_one && exponent > -kMaxDecimalExponent);
            if (below_one) return tiny_digits<F>(value, ndigit, decpt, sign, buf, len);
            value *= power;
        } else if (magnitude >= 10.0L) {
            power = 1.0L;
            do {
                ++exponent;
                power = next_power_of_ten(power, exponent, full_precision);
            } while (next_power_of_ten(power, exponent + 1, full_precision) <= magnitude &&
                     exponent < kMaxDecimalExponent);
            value /= power;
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
