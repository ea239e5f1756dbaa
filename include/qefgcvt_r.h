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
 */
#ifndef QEFGCVT_R_H
#define QEFGCVT_R_H

#include <stddef.h>

#ifdef __cplusplus
#define QEFGCVT_R_NOEXCEPT noexcept
extern "C" {
#else
#define QEFGCVT_R_NOEXCEPT
#endif

int qfcvt_r(long double value, int ndigit, int *decpt, int *sign, char *buf,
            size_t len) QEFGCVT_R_NOEXCEPT;

int qecvt_r(long double value, int ndigit, int *decpt, int *sign, char *buf,
            size_t len) QEFGCVT_R_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#undef QEFGCVT_R_NOEXCEPT

#endif /* QEFGCVT_R_H */
