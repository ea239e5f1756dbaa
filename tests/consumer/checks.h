/* What a program built against an installed qefgcvt_r checks at run time, in C and in C++ alike:
 * a few calls of each function, among them the edges of the range (the digits of the
 * smallest subnormal, negative zero with sign 0, INT_MIN digits into no room). run_checks()
 * prints each mismatch and returns how many. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <qefgcvt_r.h>

struct check {
    char notation; /* 'f': qfcvt_r, 'e': qecvt_r */
    long double value;
    int ndigit;
    size_t len;
    int status;
    const char *digits;
    int decpt;
    int sign;
};

static const struct check checks[] = {
    {'f', 1.5L, 2, 32, 0, "150", 1, 0},
    {'f', -0.012L, 3, 32, 0, "12", -1, 1},
    {'f', 567.0L, -2, 32, 0, "600", 3, 0},
    {'f', 567.0L, -2, 2, 0, "6", 3, 0},         /* the zeros that fit; decpt counts them all */
    {'f', -0.0L, 2, 32, 0, "000", 1, 0},
    {'f', 12.0L, 1, 4, -1, "", 0, 0},           /* "12.0" needs five bytes */
    {'e', 98.761L, 3, 32, 0, "988", 2, 0},
    {'e', 9.99L, 2, 32, 0, "100", 2, 0},        /* the carry gives one digit more */
    {'e', 3.6e-4951L, 5, 32, 0, "36452", -4950, 0}, /* the smallest subnormal */
    {'e', -347.0L, 0, 32, 0, "", 3, 1},
    {'e', 347.0L, INT_MIN, 0, -1, "", 0, 0},
    {'e', -HUGE_VALL, 3, 32, 0, "-inf", 0, 0},
};

static int run_checks(void) {
    int mismatches = 0;
    size_t i;
    for (i = 0; i < sizeof checks / sizeof checks[0]; ++i) {
        const struct check *c = &checks[i];
        char buf[32];
        int decpt = 0, sign = 0;
        const int status = c->notation == 'f'
                               ? qfcvt_r(c->value, c->ndigit, &decpt, &sign, buf, c->len)
                               : qecvt_r(c->value, c->ndigit, &decpt, &sign, buf, c->len);
        if (status == c->status &&
            (status != 0 || (strcmp(buf, c->digits) == 0 && decpt == c->decpt && sign == c->sign)))
            continue;
        printf("q%ccvt_r(%Lg, %d) with len %u: status %d, \"%s\", decpt %d, sign %d\n",
               c->notation, c->value, c->ndigit, (unsigned)c->len, status,
               status == 0 ? buf : "", decpt, sign);
        ++mismatches;
    }
    printf("%u calls, %d mismatches\n", (unsigned)(sizeof checks / sizeof checks[0]), mismatches);
    return mismatches;
}
