/* qecvt_r(3)'s recipe for correctly rounded significant digits from qfcvt_r, the very text that
 * the page shows (man_recipe_check.sh holds the two alike), for the oracle test. */
#include <fenv.h>
#include <math.h>
#include <string.h>

#include "qefgcvt_r.h"

/* The n >= 1 leading significant digits of a finite nonzero value,
   correctly rounded in the caller's mode (applied to the magnitude):
   exactly n digits, with *decpt and *sign as qecvt_r sets them.
   n + 5000 bytes hold any value. */
static int significant_digits(long double value, int n, int *decpt,
                              int *sign, char *buf, size_t len)
{
    /* D - 1 <= d <= D for the D digits before the point of |value|,
       10^(D-1) <= |value| < 10^D, as 2^e <= |value| < 2^(e+1). */
    int d = (int) floor(ilogbl(value) * 0.30102999566398120) + 1;

    /* Correctly rounded at n - D places: n digits, or 1 and n zeros
       where the rounding carries; at n - D + 1 places: n + 1 digits, or
       1 and n zeros for the same number. Only places >= 0 round
       correctly. */
    for (int places = n - d; places >= 0; --places) {
        if (qfcvt_r(value, places, decpt, sign, buf, len) != 0)
            return -1;
        size_t got = strlen(buf);
        if (got == (size_t) n + 1 && buf[0] == '1'
            && strspn(buf + 1, "0") == (size_t) n) {
            buf[n] = '\0';                  /* a carry: 1 and n zeros */
            return 0;
        }
        if (got == (size_t) n)
            return 0;
    }

    /* More than n digits before the point: round the exact digits
       here. At 1 or more the lowest bit is 2^-63 or above, whose text
       has 63 places. */
    if (qfcvt_r(value, 63, decpt, sign, buf, len) != 0)
        return -1;
    const char *off = buf + n;              /* the digits rounded off */
    int nonzero_after = off[1 + strspn(off + 1, "0")] != '\0';
    int up;
    switch (fegetround()) {
    case FE_TONEAREST:
        up = off[0] > '5'
             || (off[0] == '5'
                 && (nonzero_after || (buf[n - 1] - '0') % 2));
        break;
    case FE_UPWARD:
        up = off[0] != '0' || nonzero_after;
        break;
    default:
        up = 0;
    }
    buf[n] = '\0';
    for (int i = n - 1; up && i >= 0; --i) {
        up = buf[i] == '9';
        buf[i] = up ? '0' : buf[i] + 1;
    }
    if (up) {                               /* 9...9 became 10...0 */
        buf[0] = '1';
        ++*decpt;
    }
    return 0;
}

int recipe_significant_digits(long double value, int n, int *decpt, int *sign, char *buf,
                              size_t len) {
    return significant_digits(value, n, decpt, sign, buf, len);
}
