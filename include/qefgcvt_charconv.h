/*
 * libqefgcvt_charconv: an x87 80-bit long double as text both ways. Writing
 * (qefgcvt_to_chars, qefgcvt_to_chars_shortest) first, then reading
 * (qefgcvt_strtold, qefgcvt_from_chars) below.
 *
 * qefgcvt_to_chars: an x87 80-bit long double as text, byte for byte as
 * libstdc++'s std::to_chars(first, last, value, fmt, precision) writes it on
 * x86_64 and i686, correctly rounded to nearest (ties to even) whatever the
 * caller's rounding mode, with '.' for the radix in any locale.
 *
 *   char buf[QEFGCVT_TO_CHARS_SCIENTIFIC_SIZE(3)];
 *   char *end = qefgcvt_to_chars(buf, buf + sizeof buf, -1.5L,
 *                                QEFGCVT_SCIENTIFIC, 3);
 *   writes "-1.500e+00" (no terminator) and returns buf + 10.
 *
 * It returns the end of the text, what follows it in [first, last) being
 * unspecified, or NULL where the text does not fit in [first, last) or
 * `format` is none of the four below; then nothing is written at or past
 * `last`, and what [first, last) holds is unspecified. A
 * negative precision is 6, except in QEFGCVT_HEX, where it gives every
 * nibble of the significand less trailing zeros; QEFGCVT_GENERAL takes 0 as
 * 1. No state, no heap, no locale, the floating-point environment untouched:
 * any thread may call it.
 */
#ifndef QEFGCVT_CHARCONV_H
#define QEFGCVT_CHARCONV_H

#include <stddef.h>

#ifdef __cplusplus
#define QEFGCVT_TO_CHARS_NOEXCEPT noexcept
extern "C" {
#else
#define QEFGCVT_TO_CHARS_NOEXCEPT
#endif

/* std::chars_format's values, and QEFGCVT_PLAIN for the form without one. */
enum qefgcvt_chars_format {
    QEFGCVT_PLAIN = 0,      /* the shorter of fixed and scientific (shortest only) */
    QEFGCVT_SCIENTIFIC = 1, /* d.ddde+XX: precision places */
    QEFGCVT_FIXED = 2,      /* ddd.ddd: precision places */
    QEFGCVT_GENERAL = 3,    /* printf's %g: precision significant digits */
    QEFGCVT_HEX = 4         /* h.hhhp+X: precision nibbles after the point */
};

char *qefgcvt_to_chars(char *first, char *last, long double value, int format,
                       int precision) QEFGCVT_TO_CHARS_NOEXCEPT;

/*
 * The shortest text that reads back as the value, as
 * std::to_chars(first, last, value) writes it for QEFGCVT_PLAIN and
 * std::to_chars(first, last, value, format) for the other four: the fewest
 * significant digits that strtold, rounding to nearest, reads back as
 * `value`, of those the nearest to it (a tie to the even digit), laid out in
 * the format (QEFGCVT_GENERAL as %g with precision 6 chooses; QEFGCVT_PLAIN
 * the shorter of fixed and scientific, fixed where they tie; QEFGCVT_FIXED
 * writes an integer of 2^64 or more exactly); QEFGCVT_HEX every nibble less
 * trailing zeros. Where libstdc++'s text of that length is not the nearest,
 * this one is, and the two differ (qefgcvt_to_chars(3)). Returns as
 * qefgcvt_to_chars does.
 *
 *   char buf[QEFGCVT_TO_CHARS_SHORTEST_SIZE];
 *   char *end = qefgcvt_to_chars_shortest(buf, buf + sizeof buf, 0.1L,
 *                                         QEFGCVT_PLAIN);
 *   writes "0.1" and returns buf + 3.
 */
char *qefgcvt_to_chars_shortest(char *first, char *last, long double value,
                                int format) QEFGCVT_TO_CHARS_NOEXCEPT;

/*
 * Reading text back. qefgcvt_strtold has the C library's strtold contract:
 * leading white space, an optional sign, a decimal or "0x" hexadecimal text
 * (a "p" exponent), "inf", "infinity", "nan" or "nan(chars)" in any case, the
 * locale's radix (a multi-byte one too), the result correctly rounded in the
 * caller's rounding mode from a text of any length; *endptr (when endptr is
 * not NULL) is the end of the text read, or nptr where none was; errno is
 * ERANGE where the result overflows (+-HUGE_VALL, or +-LDBL_MAX where the mode
 * rounds toward zero) or is tiny and inexact (zero or a subnormal). A NaN's
 * payload is the platform's C library's: "nan(chars)" reads chars as strtoull
 * with base 0 does, the low 62 bits under the quiet NaN's top two. The
 * floating-point flags are left as they were (the platform's raises inexact,
 * underflow and overflow).
 *
 *   char *end;
 *   long double v = qefgcvt_strtold(" 0x1.8p1 rest", &end);
 *   gives 3.0 and end points at " rest".
 */
long double qefgcvt_strtold(const char *nptr,
                            char **endptr) QEFGCVT_TO_CHARS_NOEXCEPT;

/*
 * std::from_chars for long double, in C: ptr and ec as in
 * std::from_chars_result, ec 0 (std::errc{}), EINVAL (invalid_argument) or
 * ERANGE (result_out_of_range).
 */
struct qefgcvt_from_chars_result {
    const char *ptr;
    int ec;
};

/*
 * Reads [first, last) as std::from_chars(first, last, value, format) does:
 * no white space, no "+", an optional "-"; QEFGCVT_GENERAL takes a fixed or a
 * scientific text, QEFGCVT_SCIENTIFIC needs the exponent, QEFGCVT_FIXED has
 * none, QEFGCVT_HEX takes hexadecimal digits without "0x" and an optional "p"
 * exponent; "inf", "infinity", "nan" and "nan(chars)" in any case in every
 * format. The radix is '.' in any locale. The value is correctly rounded to
 * nearest (ties to even) whatever the caller's rounding mode, from a text of
 * any length. ptr is the end of the pattern matched. Where none matches (or
 * format is none of the four): {first, EINVAL}. Where the rounded value is
 * infinite, or zero from a nonzero text: {end of the pattern, ERANGE}. In
 * both cases *value is left as it was. A subnormal result is a value (ec 0),
 * which libstdc++'s std::from_chars calls out of range. No state, no heap,
 * the floating-point environment untouched.
 *
 *   long double v;
 *   const char text[] = "3.6451995318824746025e-4951";
 *   struct qefgcvt_from_chars_result r =
 *       qefgcvt_from_chars(text, text + 27, &v, QEFGCVT_GENERAL);
 *   gives r.ptr == text + 27, r.ec == 0 and v == LDBL_TRUE_MIN.
 */
struct qefgcvt_from_chars_result qefgcvt_from_chars(
    const char *first, const char *last, long double *value,
    int format) QEFGCVT_TO_CHARS_NOEXCEPT;

/*
 * Bytes that hold the text of any value, sign included, at a precision
 * >= 0: LDBL_MAX's 4933 integer digits, the exponents e-4951 and p-16385.
 */
#define QEFGCVT_TO_CHARS_FIXED_SIZE(precision) \
    ((precision) > 0 ? (size_t)(precision) + 4935u : (size_t)4934u)
#define QEFGCVT_TO_CHARS_SCIENTIFIC_SIZE(precision) \
    ((precision) > 0 ? (size_t)(precision) + 9u : (size_t)8u)
/* No value has more than 11514 significant digits. */
#define QEFGCVT_TO_CHARS_GENERAL_SIZE(precision)                             \
    ((precision) <= 1 ? (size_t)8u                                           \
                      : (precision) < 11514 ? (size_t)(precision) + 8u       \
                                            : (size_t)11522u)
#define QEFGCVT_TO_CHARS_HEX_SIZE(precision) \
    ((precision) > 0 ? (size_t)(precision) + 10u : (size_t)9u)
/*
 * Shortest texts, sign included: every format but fixed (at most 21 digits
 * and a four-digit exponent), and fixed: LDBL_MAX's 4933 digits, or below 1
 * "0." and places down to 10^-4951 at most, the place of a denormal's
 * rounding interval (LDBL_TRUE_MIN is 0.000...4, 4953 bytes).
 */
#define QEFGCVT_TO_CHARS_SHORTEST_SIZE ((size_t)29u)
#define QEFGCVT_TO_CHARS_SHORTEST_FIXED_SIZE ((size_t)4954u)

#ifdef __cplusplus
}
#endif

#undef QEFGCVT_TO_CHARS_NOEXCEPT

#endif /* QEFGCVT_CHARCONV_H */
