// Fixed-notation digits on top of a formatter (formatter.h).
//
// fixed_digits formats the magnitude once, straight into the caller's buffer, and rewrites the
// text in place into bare digits: fixed_digits<F>(0.012L, 3, ...) gives "12" with decpt -1, and
// fixed_digits<F>(567.0L, -2, ...) scales to 5.67, formats "6" and appends zeros: "600",
// decpt 3. A formatter with direct_fixed gives the same result without the text, where it can.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/locale_radix.h"
#include "common/rounding.h"
#include "common/x87_control.h"
#include "conversion/decoded.h"
#include "conversion/formatter.h"
#include "conversion/normalisation.h"

namespace qefgcvt {

inline bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Whether even the shortest text at `precision` places, one integer digit, the radix and the
// fraction digits, leaves no room for its terminator in `len` bytes. Lets a hopeless call fail
// before the formatter runs, whatever the precision.
inline bool cannot_fit(int precision, size_t len) noexcept {
    if (precision <= 0) return len <= 1;
    const uint64_t without_radix = 1 + static_cast<uint64_t>(precision);
    if (fits_any_radix(without_radix, true, len)) return false;
    return without_radix + locale_radix().length >= len;
}

inline int null_buffer() noexcept {
    errno = EINVAL;
    return -1;
}

// The text path: F's text of x, a magnitude or a non-finite value, at ndigit places (a negative
// count rounds to the left), rewritten in place into the digit result.
template <class F>
int fixed_digits_from_text(Decoded x, int ndigit, X87Arithmetic arithmetic, int* decpt, char* buf,
                           size_t len) noexcept {
    const Direction direction = direction_of(arithmetic.mode, false);  // the magnitude
    int left = 0;  // places rounded off to the left of the point
    int precision = ndigit;
    Decoded magnitude = x;
    if (x.finite()) {
        if (ndigit < 0) precision = 0;
        if (cannot_fit(precision, len)) return -1;
        if (ndigit < 0) {
            const TenthsScaled scaled = scale_by_tenths(x.magnitude(), ndigit, arithmetic);
            magnitude = finite_value(false, scaled.value);
            left = scaled.left;
        }
    }

    int n = F::fixed(magnitude, precision, direction, buf, len);
    if (n < 0 || static_cast<size_t>(n) >= len) return -1;

    int i = 0;
    while (i < n && is_digit(buf[i])) ++i;
    *decpt = i;
    if (i == 0) return 0;  // "inf", "-nan", ...: the formatter's text stands

    if (i < n) {
        ++i;
        while (i < n && !is_digit(buf[i])) ++i;  // the radix, however many bytes
        if (*decpt == 1 && buf[0] == '0' && !magnitude.zero()) {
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

// The fixed conversion of the decoded value x at ndigit places, for a non-null buf, in the x87
// arithmetic of the caller's control word: F's direct digits where it has them and they answer,
// else the text. Inlined into both conversions, so that the direct digits cost no call; the
// precision, which only the text path needs, is read from the control word there.
template <class F>
[[gnu::always_inline]] inline int fixed_digits_of(const Decoded& x, int ndigit,
                                                  unsigned control_word, int* decpt, int* sign,
                                                  char* buf, size_t len) noexcept {
    if (!x.finite()) {
        *sign = 0;  // the formatter's text keeps the sign: "-inf"
        return fixed_digits_from_text<F>(x, ndigit, x87_arithmetic(control_word), decpt, buf,
                                         len);
    }
    *sign = x.negative && !x.zero();  // negative zero converts as zero
    Decoded magnitude = x;
    magnitude.negative = false;
    if constexpr (HasDirectFixed<F>) {
        if (ndigit >= 0) {
            const Direction direction = direction_of(rounding_mode_of(control_word), false);
            const int status = F::direct_fixed(magnitude, ndigit, direction, decpt, buf, len);
            if (status != kDeclined) return status;
        }
    }
    // ---- declined: the text path answers everything ----
    return fixed_digits_from_text<F>(magnitude, ndigit, x87_arithmetic(control_word), decpt, buf,
                                     len);
}

template <class F>
int fixed_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                 size_t len) noexcept {
    if (buf == nullptr) return null_buffer();
    return fixed_digits_of<F>(decode(value), ndigit, x87_control_word(), decpt, sign, buf, len);
}

}  // namespace qefgcvt
