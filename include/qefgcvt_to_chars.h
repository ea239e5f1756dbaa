/*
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
 * It returns the end of the text, or NULL where the text does not fit in
 * [first, last) or `format` is none of the four below; then nothing is
 * written at or past `last`, and what [first, last) holds is unspecified. A
 * negative precision is 6, except in QEFGCVT_HEX, where it gives every
 * nibble of the significand less trailing zeros; QEFGCVT_GENERAL takes 0 as
 * 1. No state, no heap, no locale, the floating-point environment untouched:
 * any thread may call it.
 */
#ifndef QEFGCVT_TO_CHARS_H
#define QEFGCVT_TO_CHARS_H

#include <stddef.h>

#ifdef __cplusplus
#define QEFGCVT_TO_CHARS_NOEXCEPT noexcept
extern "C" {
#else
#define QEFGCVT_TO_CHARS_NOEXCEPT
#endif

/* std::chars_format's values. */
enum qefgcvt_chars_format {
    QEFGCVT_SCIENTIFIC = 1, /* d.ddde+XX: precision places */
    QEFGCVT_FIXED = 2,      /* ddd.ddd: precision places */
    QEFGCVT_GENERAL = 3,    /* printf's %g: precision significant digits */
    QEFGCVT_HEX = 4         /* h.hhhp+X: precision nibbles after the point */
};

char *qefgcvt_to_chars(char *first, char *last, long double value, int format,
                       int precision) QEFGCVT_TO_CHARS_NOEXCEPT;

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

#ifdef __cplusplus
}
#endif

#undef QEFGCVT_TO_CHARS_NOEXCEPT

#endif /* QEFGCVT_TO_CHARS_H */
