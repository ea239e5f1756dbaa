/*
 * qefgcvt_r: the decimal digits of an x87 80-bit long double.
 *
 *   qfcvt_r  fixed notation: the value rounded to `ndigit` places after the
 *            decimal point (a negative count rounds to tens, hundreds, ...).
 *   qecvt_r  exponent notation: the leading `ndigit` significant digits.
 *
 * Both write bare digits (no sign, no separator, no exponent) into `buf`,
 * NUL-terminated, and report through `*decpt` where the decimal point falls
 * and through `*sign` whether the value is negative: digits D with decpt k
 * stand for 0.D x 10^k. Example: qfcvt_r(-1.5L, 2, ...) gives "150",
 * decpt 1, sign 1, that is -1.50.
 *
 * Both return 0 on success and -1 on failure: a null `buf` (errno EINVAL),
 * or a text that does not fit in `len` bytes with its terminator. Nothing is
 * ever written at or beyond `len` bytes. They keep no state, allocate
 * nothing and may be called from any thread; the locale's radix character
 * counts towards the room the text needs.
 *
 * QEFGCVT_QFCVT_R_SIZE(ndigit) and QEFGCVT_QECVT_R_SIZE(ndigit) are bytes
 * enough for any value at that count in any locale (a radix character takes
 * at most MB_LEN_MAX bytes): char buf[QEFGCVT_QECVT_R_SIZE(17)] holds every
 * qecvt_r(v, 17, ...) text.
 *
 * The platform's C library may have functions of the same names. This header
 * sends the calls to this library's own names, qefgcvt_qfcvt_r and
 * qefgcvt_qecvt_r: a program that includes it calls this library or fails to
 * link (an undefined reference to qefgcvt_qfcvt_r), never another
 * implementation. It includes <stdlib.h> first, so that the platform's own
 * declarations, if any, are made before the renaming and lend nothing (such
 * as a buffer marked never null) to these. The library also exports qfcvt_r
 * and qecvt_r, for programs built against other declarations.
 */
#ifndef QEFGCVT_R_H
#define QEFGCVT_R_H

#include <limits.h>
#include <stddef.h>
#include <stdlib.h>

/* The most integer digits of a long double (LDBL_MAX < 10^4933), the radix,
 * ndigit places and the terminator; at ndigit <= 0 the digits and the
 * terminator. */
#define QEFGCVT_QFCVT_R_SIZE(ndigit) \
    ((ndigit) > 0 ? (size_t)4933 + MB_LEN_MAX + (size_t)(ndigit) + 1 : (size_t)4934)
/* One digit (two after a carry to 10), the radix, ndigit - 1 digits and the
 * terminator; at ndigit < 2 the text of a NaN, "-nan" and the terminator. */
#define QEFGCVT_QECVT_R_SIZE(ndigit) \
    ((ndigit) >= 2 ? (size_t)(ndigit) + MB_LEN_MAX + 2 : (size_t)5)

#ifdef __cplusplus
#define QEFGCVT_R_NOEXCEPT noexcept
extern "C" {
#else
#define QEFGCVT_R_NOEXCEPT
#endif

#define qfcvt_r qefgcvt_qfcvt_r
#define qecvt_r qefgcvt_qecvt_r

int qefgcvt_qfcvt_r(long double value, int ndigit, int *decpt, int *sign,
                    char *buf, size_t len) QEFGCVT_R_NOEXCEPT;

int qefgcvt_qecvt_r(long double value, int ndigit, int *decpt, int *sign,
                    char *buf, size_t len) QEFGCVT_R_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#undef QEFGCVT_R_NOEXCEPT

#endif /* QEFGCVT_R_H */
