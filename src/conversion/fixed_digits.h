// Fixed-notation digits on top of a formatter (formatter.h): the digit result of the magnitude
// at ndigit places, and for a negative count the magnitude scaled by tenths as the x87 scales it
// (x87/tenths_scaling.h), its digits at 0 places and the zeros of the places rounded off.
//
// fixed_digits<F>(0.012L, 3, ...) gives "12" with decpt -1; fixed_digits<F>(567.0L, -2, ...)
// scales to 5.67, takes its digits "6" and appends two zeros: "600", decpt 3.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "common/decoded.h"
#include "conversion/formatter.h"
#include "conversion/text_room.h"
#include "x87/control_word.h"
#include "x87/tenths_scaling.h"

namespace qefgcvt {

inline int null_buffer() noexcept {
    errno = EINVAL;
    return -1;
}

// The formatter's text of an infinity or a NaN, at decpt 0, where it fits.
template <class F>
[[gnu::noinline]] int non_finite_digits(const Decoded& x, int* decpt, char* buf,
                                        size_t len) noexcept {
    char scratch[kNonFiniteTextBytes];
    const char* text = F::non_finite_text(x, scratch);
    const size_t length = std::strlen(text);
    if (length >= len) return -1;
    std::memcpy(buf, text, length + 1);
    *decpt = 0;
    return 0;
}

// Rounding to the left: the digits at 0 places of the magnitude scaled by tenths, and as many of
// the zeros of the places rounded off as fit in front of the terminator; decpt counts them all.
template <class F>
[[gnu::noinline]] int left_rounded_digits(Magnitude magnitude, int ndigit, X87Arithmetic arithmetic,
                                          int* decpt, char* buf, size_t len) noexcept {
    const TextRoom room(0, len);
    if (!room.fits(1)) return -1;  // before the scaling's steps
    const TenthsScaled scaled = scale_by_tenths(magnitude, ndigit, arithmetic);
    if (F::fixed_digits(scaled.value, arithmetic.magnitude_rounding, room, decpt, buf) != 0)
        return -1;
    size_t n = static_cast<size_t>(*decpt);  // at 0 places, the digits of the integer part
    int left = scaled.left;
    *decpt += left;
    for (; left > 0 && n + 1 < len; --left) buf[n++] = '0';
    buf[n] = '\0';
    return 0;
}

// The sign both conversions report, whatever else the call gives: 1 for a negative finite
// nonzero value, else 0. Negative zero converts as zero, and the text of an infinity or a NaN
// keeps its own sign: "-inf". Without a branch: a sign is as often one as the other.
inline int reported_sign(const Decoded& x) noexcept {
    return static_cast<int>(x.negative) & static_cast<int>(x.finite() & (x.significand != 0));
}

// The fixed conversion of the decoded value x at ndigit places, for a non-null buf, in the
// caller's arithmetic. Inlined into both conversions, so that the formatter's fast path costs no
// call.
template <class F>
[[gnu::always_inline]] inline int fixed_digits_of(const Decoded& x, int ndigit,
                                                  X87Arithmetic arithmetic, int* decpt, char* buf,
                                                  size_t len) noexcept {
    if (!x.finite()) return non_finite_digits<F>(x, decpt, buf, len);
    if (ndigit >= 0) [[likely]]
        return F::fixed_digits(x.magnitude(), arithmetic.magnitude_rounding, TextRoom(ndigit, len),
                               decpt, buf);
    return left_rounded_digits<F>(x.magnitude(), ndigit, arithmetic, decpt, buf, len);
}

template <class F>
int fixed_digits(long double value, int ndigit, int* decpt, int* sign, char* buf,
                 size_t len) noexcept {
    if (buf == nullptr) return null_buffer();
    const X87Arithmetic arithmetic = caller_arithmetic();
    const Decoded x = decode(value);
    *sign = reported_sign(x);
    return fixed_digits_of<F>(x, ndigit, arithmetic, decpt, buf, len);
}

}  // namespace qefgcvt
