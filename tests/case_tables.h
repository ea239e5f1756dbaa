/* The documented cases of both conversions, as C tables: the GoogleTest suite runs them in every
 * locale, and the C programs built against another C library run them there. A row holds the
 * value, ndigit and len (written for a one-byte radix) and the result: status 0 with the digits,
 * decpt and sign, or status -1 with the sign written and decpt left untouched.
 * {1.5L, 2, 128, QTEST_OK("150", 1, 0)} reads: qfcvt_r(1.5L, 2, ..., 128) gives "150", decpt 1.
 */
#ifndef QEFGCVT_TEST_CASE_TABLES_H
#define QEFGCVT_TEST_CASE_TABLES_H

#include <limits.h>
#include <stddef.h>

struct qtest_case {
    long double value;
    int ndigit;
    size_t len;
    int status;
    const char *digits;
    int decpt;
    int sign;
};

#define QTEST_UNTOUCHED 0x5A5A5A5A /* a preset *decpt or *sign that the call must keep */
#define QTEST_OK(digits, decpt, sign) 0, digits, decpt, sign
#define QTEST_FAILED(sign) -1, "", QTEST_UNTOUCHED, sign

static const struct qtest_case qtest_fixed_cases[] = {
    {1.5L, 2, 128, QTEST_OK("150", 1, 0)},
    {-2.5L, 1, 128, QTEST_OK("25", 1, 1)},
    {123.0L, 0, 128, QTEST_OK("123", 3, 0)},
    {0.012L, 3, 128, QTEST_OK("12", -1, 0)},
    {0.0096L, 2, 128, QTEST_OK("1", -1, 0)},
    {0.0001L, 2, 128, QTEST_OK("", -2, 0)},         // every digit stripped
    {0.0L, 2, 128, QTEST_OK("000", 1, 0)},          // zero keeps its zeros
    {0.96L, 0, 128, QTEST_OK("1", 1, 0)},
    {0.4L, 0, 128, QTEST_OK("0", 1, 0)},            // precision 0 keeps a lone 0
    {9.996L, 2, 128, QTEST_OK("1000", 2, 0)},       // the text carries to 10.00
    {1e20L, 2, 128, QTEST_OK("10000000000000000000000", 21, 0)},
    {567.0L, -2, 128, QTEST_OK("600", 3, 0)},
    {99.0L, -1, 128, QTEST_OK("100", 3, 0)},
    {-345.0L, -2, 128, QTEST_OK("300", 3, 1)},
    {5.0L, -2, 128, QTEST_OK("5", 1, 0)},           // 0.5 would be below 1: no scaling
    {56.0L, -2, 128, QTEST_OK("60", 2, 0)},         // one scaling only
    {25.0L, -1, 128, QTEST_OK("30", 2, 0)},         // the tenth factor lies above 0.1: no tie
    {20.0L, -1, 128, QTEST_OK("20", 2, 0)},
    {0.4L, -1, 128, QTEST_OK("0", 1, 0)},
    {0.0L, -2, 128, QTEST_OK("0", 1, 0)},
    {1e30L, -25, 128, QTEST_OK("1000000000000000000000000000000", 31, 0)},
    {567.0L, -2, 3, QTEST_OK("60", 3, 0)},          // one of the two zeros fits
    {567.0L, -2, 2, QTEST_OK("6", 3, 0)},
    {567.0L, -2, 1, QTEST_FAILED(0)},
    {12.0L, 1, 4, QTEST_FAILED(0)},                 // "12.0" needs five bytes
    {12.0L, 1, 5, QTEST_OK("120", 2, 0)},
    {1.5L, 2, 0, QTEST_FAILED(0)},
    {-1.5L, INT_MIN, 0, QTEST_FAILED(1)},
};

static const struct qtest_case qtest_exponent_cases[] = {
    {347.0L, 2, 128, QTEST_OK("35", 3, 0)},
    {0.00347L, 2, 128, QTEST_OK("35", -2, 0)},
    {-7.0L, 1, 128, QTEST_OK("7", 1, 1)},
    {1.0L, 3, 128, QTEST_OK("100", 1, 0)},
    {10.0L, 3, 128, QTEST_OK("100", 2, 0)},
    {9.99L, 2, 128, QTEST_OK("100", 2, 0)},         // carries to 10.0: one digit more
    {9.99L, 2, 4, QTEST_FAILED(0)},                 // "10.0" needs five bytes
    {9.999999999999999999L, 18, 21, QTEST_OK("1000000000000000000", 2, 0)},  // a carry at 17 places
    {9.999999999999999999L, 18, 20, QTEST_FAILED(0)},
    {-1.25L, 19, 21, QTEST_OK("1250000000000000000", 1, 1)},  // 18 places in the fewest bytes
    {-1.25L, 19, 20, QTEST_FAILED(1)},
    {1.25L, 16, 18, QTEST_OK("1250000000000000", 1, 0)},
    {1.25L, 17, 19, QTEST_OK("12500000000000000", 1, 0)},
    {1.25L, 20, 128, QTEST_OK("12500000000000000000", 1, 0)},
    {1e300L, 5, 128, QTEST_OK("100000", 301, 0)},   // the built power 10^300 lies above it
    {0.0L, 3, 128, QTEST_OK("000", 1, 0)},
    {347.0L, 0, 128, QTEST_OK("", 3, 0)},
    {-347.0L, 0, 128, QTEST_OK("", 3, 1)},
    {0.5L, 0, 128, QTEST_OK("", 0, 0)},
    {0.0L, 0, 128, QTEST_OK("", 1, 0)},
    {-347.0L, INT_MIN, 128, QTEST_OK("", 3, 1)},
    {347.0L, 3, 4, QTEST_FAILED(0)},                // "3.47" needs five bytes
    {347.0L, 3, 5, QTEST_OK("347", 3, 0)},
    {347.0L, 1, 2, QTEST_OK("3", 3, 0)},
    {347.0L, 1, 1, QTEST_FAILED(0)},
    {347.0L, 0, 0, QTEST_FAILED(0)},
    {-347.0L, INT_MIN, 0, QTEST_FAILED(1)},         // no overflow of ndigit - 1
    {347.0L, INT_MAX, 128, QTEST_FAILED(0)},
};

#endif /* QEFGCVT_TEST_CASE_TABLES_H */
