/* Texts both readers read, with what they must give, as C tables that need no oracle where they
 * run: on Linux tests/reading_cases_test.cpp proves every row against the platform's strtold (the
 * value bit for bit, the end, errno), MPFR and libstdc++'s std::from_chars; where the platform's C
 * library is no oracle (MinGW under Wine) and on the second C library, run_reading_cases() holds
 * the readers to the rows alone. A text is a head, `count` copies of `fill` and a tail, so that
 * rows reach thousands of digits:
 *   {QTEST_RUN("0.", '0', 4950, "36451995318824746025"), FE_TONEAREST, 0x1p-16445L, 4972, 1}
 * reads: qefgcvt_strtold of "0.000...00036451995318824746025" (4950 zeros after the point) to
 * nearest gives LDBL_TRUE_MIN, reads all 4972 characters and sets errno to ERANGE.
 * run_reading_cases() prints each mismatch and returns how many. */
#ifndef QEFGCVT_TEST_READING_CASES_H
#define QEFGCVT_TEST_READING_CASES_H

#include <errno.h>
#include <float.h>
#include <fenv.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <qefgcvt_charconv.h>

/* The parts stay separate so that a row of thousands of characters takes one short line;
   qtest_text_of() joins them. The length is strlen(head) + count + strlen(tail): {"1", '0', 4932,
   ""} is a 1 and 4932 zeros, 4933 characters, which is also the end its row expects. As head and
   tail are measured with strlen, neither can hold a null character inside. */
struct qtest_text {
    const char *head;
    char fill;
    /* Must not be negative, as it is cast to size_t for the fill. */
    int count; /* copies of fill after head */
    const char *tail;
};

/* A row passes only if value, end and errno all agree. Bits are compared, so the sign of a zero
   counts: "-1e-5000" must give -0.0L to nearest, and 0.0L would be a mismatch. */
struct qtest_strtold_case {
    struct qtest_text text;
    /* The same text can need one row for each mode: "0.1" gives 0xc.ccccccccccccccdp-7L to nearest
       and upward, but 0xc.cccccccccccccccp-7L downward and toward zero. For "-0.1" upward and
       downward change places. */
    int mode;          /* the caller's rounding mode */
    long double value; /* bit for bit, a NaN's payload too */
    /* Counts leading blanks and the sign, but is 0 when no number follows them, as for " " or
       "-.". An unfinished part is left unread: "1e+" ends at 1, "0x" at 1 (the zero alone) and
       "nan(" at 3. */
    int end;           /* *endptr - nptr */
    /* errno is cleared before the call, so 0 here demands that it is still 0 afterwards; EINVAL
       would be a mismatch too, even for a text with nothing to read. */
    int erange;        /* 1 where errno becomes ERANGE, else errno stays */
};

/* A from_chars row holds in every rounding mode: it reads to nearest whatever the caller's. */
struct qtest_from_chars_case {
    /* Passed as a range that stops before the terminating null, unlike the strtold rows, where the
       null ends the text. */
    struct qtest_text text;
    int format;        /* QEFGCVT_GENERAL, _FIXED, _SCIENTIFIC or _HEX */
    /* The 0.0L written in the error rows only fills the place and is never compared. */
    long double value; /* where error is 0; on an error the value stays untouched */
    /* Tells the two errors apart as well: the EINVAL rows end at 0, while the ERANGE rows end
       after the whole number, at 6 for "1e5000". */
    int end;           /* ptr - first */
    int error;         /* 0, EINVAL (invalid_argument) or ERANGE (result_out_of_range) */
};

/* For a text written out in full: all of it is the head, with no fill and an empty tail. */
#define QTEST_TEXT(text) {text, '\0', 0, ""}
/* For a text with a long run in it. The head may be empty, as in the row of 30000 zeros before
   "1.5", and so may the tail. */
#define QTEST_RUN(head, fill, count, tail) {head, fill, count, tail}
/* The quiet NaN with this payload (a string of digits) below the quiet bit. */
#define QTEST_NAN(payload) __builtin_nanl(payload)
/* 1 + 2^-64, the midpoint of 1 and the next value up: a tie, to even (1). */
#define QTEST_MIDPOINT_ABOVE_1 "1.0000000000000000000542101086242752217003726400434970855712890625"

/* The rows stand grouped by mode, though each sets its own, so their order decides nothing. For
   small results ERANGE marks a subnormal or zero that is also inexact: "0x1p-16445" is exact and
   leaves errno alone, while "3.6451995318824746025e-4951" rounds to the same value and sets it.
   Overflow is judged after rounding: "0x1.ffffffffffffffffp+16383" becomes infinity with ERANGE to
   nearest, but LDBL_MAX without it toward zero. "1e5000" is too large in any mode, so it sets
   ERANGE even where the result is LDBL_MAX. */
static const struct qtest_strtold_case qtest_strtold_cases[] = {
    {QTEST_TEXT("0"), FE_TONEAREST, 0.0L, 1, 0},
    {QTEST_TEXT("  -0.0e+5xyz"), FE_TONEAREST, -0.0L, 9, 0},
    {QTEST_TEXT("+1.5"), FE_TONEAREST, 1.5L, 4, 0},
    {QTEST_TEXT("0.1"), FE_TONEAREST, 0xc.ccccccccccccccdp-7L, 3, 0},
    {QTEST_TEXT("\t\n\v\f\r 7"), FE_TONEAREST, 7.0L, 7, 0},
    {QTEST_TEXT("-98.761e-3"), FE_TONEAREST, -0xc.a433508f648c719p-7L, 10, 0},
    {QTEST_TEXT("3.6451995318824746025e-4951"), FE_TONEAREST, 0x1p-16445L, 27, 1},
    {QTEST_TEXT("1.8225997659412373012e-4951"), FE_TONEAREST, 0.0L, 27, 1},
    {QTEST_TEXT("1.8225997659412373013e-4951"), FE_TONEAREST, 0x1p-16445L, 27, 1},
    {QTEST_TEXT("3.36210314311209350626e-4932"), FE_TONEAREST, 0x8p-16385L, 28, 0},
    {QTEST_TEXT("3.36210314311209350590e-4932"), FE_TONEAREST, 0x7.fffffffffffffffp-16385L, 28, 1},
    {QTEST_TEXT("1.18973149535723176502e4932"), FE_TONEAREST, LDBL_MAX, 27, 0},
    {QTEST_TEXT("1.18973149535723176508e4932"), FE_TONEAREST, HUGE_VALL, 27, 1},
    {QTEST_TEXT("1e5000"), FE_TONEAREST, HUGE_VALL, 6, 1},
    {QTEST_TEXT("-1e-5000"), FE_TONEAREST, -0.0L, 8, 1},
    {QTEST_TEXT("1e-99999999999999999999"), FE_TONEAREST, 0.0L, 23, 1},
    {QTEST_TEXT("1e+99999999999999999999"), FE_TONEAREST, HUGE_VALL, 23, 1},
    {QTEST_TEXT("0e99999999999999999999"), FE_TONEAREST, 0.0L, 22, 0},
    {QTEST_TEXT(QTEST_MIDPOINT_ABOVE_1), FE_TONEAREST, 1.0L, 66, 0},
    {QTEST_TEXT("1.00000000000000000005421010862427522170037264004349708557128906251"), FE_TONEAREST, 0x8.000000000000001p-3L, 67, 0},
    {QTEST_TEXT("1.0000000000000000001626303258728256651011179201304912567138671875"), FE_TONEAREST, 0x8.000000000000002p-3L, 66, 0},
    {QTEST_TEXT("0x1p-16445"), FE_TONEAREST, 0x1p-16445L, 10, 0},
    {QTEST_TEXT("0x1.fffffffffffffffep+16383"), FE_TONEAREST, LDBL_MAX, 27, 0},
    {QTEST_TEXT("0x1.ffffffffffffffffp+16383"), FE_TONEAREST, HUGE_VALL, 27, 1},
    {QTEST_TEXT("0x.8p1"), FE_TONEAREST, 1.0L, 6, 0},
    {QTEST_TEXT("0X1P"), FE_TONEAREST, 1.0L, 3, 0},
    {QTEST_TEXT("0x"), FE_TONEAREST, 0.0L, 1, 0},
    {QTEST_TEXT("0x.p1"), FE_TONEAREST, 0.0L, 1, 0},
    {QTEST_TEXT("-0x1.8P+1"), FE_TONEAREST, -3.0L, 9, 0},
    {QTEST_TEXT("0x1.00000000000000008p0"), FE_TONEAREST, 1.0L, 23, 0},
    {QTEST_TEXT("0x1.00000000000000018p0"), FE_TONEAREST, 0x8.000000000000001p-3L, 23, 0},
    {QTEST_TEXT("0x1p-16446"), FE_TONEAREST, 0.0L, 10, 1},
    {QTEST_TEXT("0x1.fffffffffffffffffp-16383"), FE_TONEAREST, 0x1p-16382L, 28, 0}, /* up to LDBL_MIN */
    {QTEST_TEXT("0x1.0000000000000001p-16446"), FE_TONEAREST, 0x1p-16445L, 27, 1}, /* beyond the tie */
    {QTEST_TEXT("0x1p16384"), FE_TONEAREST, HUGE_VALL, 9, 1},
    {QTEST_TEXT("0x1p-99999999999999999999"), FE_TONEAREST, 0.0L, 25, 1},
    {QTEST_TEXT("0x0.000000000000000000000001p0"), FE_TONEAREST, 0x8p-99L, 30, 0},
    {QTEST_TEXT("inf"), FE_TONEAREST, HUGE_VALL, 3, 0},
    {QTEST_TEXT("INFINITY"), FE_TONEAREST, HUGE_VALL, 8, 0},
    {QTEST_TEXT("-Infinity"), FE_TONEAREST, -HUGE_VALL, 9, 0},
    {QTEST_TEXT("infinit"), FE_TONEAREST, HUGE_VALL, 3, 0},
    {QTEST_TEXT("iNf"), FE_TONEAREST, HUGE_VALL, 3, 0},
    {QTEST_TEXT("nan"), FE_TONEAREST, QTEST_NAN(""), 3, 0},
    {QTEST_TEXT("-NaN"), FE_TONEAREST, -QTEST_NAN(""), 4, 0},
    {QTEST_TEXT("nan(123)"), FE_TONEAREST, QTEST_NAN("0x7b"), 8, 0},
    {QTEST_TEXT("nan("), FE_TONEAREST, QTEST_NAN(""), 3, 0},
    {QTEST_TEXT("nan()"), FE_TONEAREST, QTEST_NAN(""), 5, 0},
    {QTEST_TEXT("nan(abc_12)"), FE_TONEAREST, QTEST_NAN(""), 11, 0},
    {QTEST_TEXT("nan(0x7fffffffffffffff)"), FE_TONEAREST, QTEST_NAN("0x3fffffffffffffff"), 23, 0},
    {QTEST_TEXT("NAN(0x8000000000000001)"), FE_TONEAREST, QTEST_NAN("0x1"), 23, 0},
    {QTEST_TEXT("nan(-1)"), FE_TONEAREST, QTEST_NAN(""), 3, 0},
    {QTEST_TEXT("-nan(0X10)"), FE_TONEAREST, -QTEST_NAN("0x10"), 10, 0},
    {QTEST_TEXT("nan(010)"), FE_TONEAREST, QTEST_NAN("0x8"), 8, 0}, /* octal, as strtoull reads it */
    {QTEST_TEXT("nan(0x1ffffffffffffffff)"), FE_TONEAREST, QTEST_NAN("0x3fffffffffffffff"), 24, 1},
    {QTEST_TEXT(""), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT(" "), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("+"), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("-."), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT(".e1"), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("e1"), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("-x"), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("in"), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("na"), FE_TONEAREST, 0.0L, 0, 0},
    {QTEST_TEXT("1e"), FE_TONEAREST, 1.0L, 1, 0},
    {QTEST_TEXT("1e+"), FE_TONEAREST, 1.0L, 1, 0},
    {QTEST_TEXT("1.e2"), FE_TONEAREST, 100.0L, 4, 0},
    {QTEST_TEXT(".5"), FE_TONEAREST, 0.5L, 2, 0},
    {QTEST_TEXT("1.5e+3x"), FE_TONEAREST, 1500.0L, 6, 0},
    {QTEST_TEXT("12e-"), FE_TONEAREST, 12.0L, 2, 0},
    {QTEST_TEXT("0x1p"), FE_TONEAREST, 1.0L, 3, 0},
    {QTEST_TEXT("0x1p-"), FE_TONEAREST, 1.0L, 3, 0},
    {QTEST_TEXT("1e+-3"), FE_TONEAREST, 1.0L, 1, 0},
    {QTEST_RUN(QTEST_MIDPOINT_ABOVE_1, '0', 5000, "1"), FE_TONEAREST, 0x8.000000000000001p-3L, 5067, 0},
    {QTEST_RUN("1.0000000000000000000542101086242752217003726400434970855712890624", '9', 5000, ""), FE_TONEAREST, 1.0L, 5066, 0},
    {QTEST_RUN("0x1.00000000000000008", '0', 3000, "1p0"), FE_TONEAREST, 1.0L, 3024, 0},
    {QTEST_RUN("0.", '0', 4950, "36451995318824746025"), FE_TONEAREST, 0x1p-16445L, 4972, 1},
    {QTEST_RUN("1", '0', 4932, ""), FE_TONEAREST, 0xd.72cb2a95c7ef6cdp+16380L, 4933, 0},
    {QTEST_RUN("1", '0', 4933, ""), FE_TONEAREST, HUGE_VALL, 4934, 1},
    {QTEST_RUN("0.", '0', 30000, "1"), FE_TONEAREST, 0.0L, 30003, 1},
    {QTEST_RUN("0.", '9', 30000, ""), FE_TONEAREST, 1.0L, 30002, 0},
    {QTEST_RUN("", '0', 30000, "1.5"), FE_TONEAREST, 1.5L, 30003, 0},
    {QTEST_RUN("", '1', 30000, "e-29990"), FE_TONEAREST, 0x8.4746b8e38e38e39p+27L, 30007, 0},
    {QTEST_TEXT("0.1"), FE_UPWARD, 0xc.ccccccccccccccdp-7L, 3, 0},
    {QTEST_TEXT("-0.1"), FE_UPWARD, -0xc.cccccccccccccccp-7L, 4, 0},
    {QTEST_TEXT("1e5000"), FE_UPWARD, HUGE_VALL, 6, 1},
    {QTEST_TEXT("-1e5000"), FE_UPWARD, -LDBL_MAX, 7, 1},
    {QTEST_TEXT("1e-5000"), FE_UPWARD, 0x1p-16445L, 7, 1},
    {QTEST_TEXT("-1e-5000"), FE_UPWARD, -0.0L, 8, 1},
    {QTEST_TEXT("0x1.ffffffffffffffffp+16383"), FE_UPWARD, HUGE_VALL, 27, 1},
    {QTEST_TEXT("1.18973149535723176502e4932"), FE_UPWARD, LDBL_MAX, 27, 0},
    {QTEST_TEXT("3.6451995318824746025e-4951"), FE_UPWARD, 0x1p-16445L, 27, 1},
    {QTEST_RUN(QTEST_MIDPOINT_ABOVE_1, '0', 5000, "1"), FE_UPWARD, 0x8.000000000000001p-3L, 5067, 0},
    {QTEST_TEXT("0.1"), FE_DOWNWARD, 0xc.cccccccccccccccp-7L, 3, 0},
    {QTEST_TEXT("-0.1"), FE_DOWNWARD, -0xc.ccccccccccccccdp-7L, 4, 0},
    {QTEST_TEXT("1e5000"), FE_DOWNWARD, LDBL_MAX, 6, 1},
    {QTEST_TEXT("-1e5000"), FE_DOWNWARD, -HUGE_VALL, 7, 1},
    {QTEST_TEXT("1e-5000"), FE_DOWNWARD, 0.0L, 7, 1},
    {QTEST_TEXT("-1e-5000"), FE_DOWNWARD, -0x1p-16445L, 8, 1},
    {QTEST_TEXT("0x1.ffffffffffffffffp+16383"), FE_DOWNWARD, LDBL_MAX, 27, 0},
    {QTEST_TEXT("1.18973149535723176502e4932"), FE_DOWNWARD, 0xf.ffffffffffffffep+16380L, 27, 0},
    {QTEST_TEXT("3.6451995318824746025e-4951"), FE_DOWNWARD, 0.0L, 27, 1},
    {QTEST_RUN(QTEST_MIDPOINT_ABOVE_1, '0', 5000, "1"), FE_DOWNWARD, 1.0L, 5067, 0},
    {QTEST_TEXT("0.1"), FE_TOWARDZERO, 0xc.cccccccccccccccp-7L, 3, 0},
    {QTEST_TEXT("-0.1"), FE_TOWARDZERO, -0xc.cccccccccccccccp-7L, 4, 0},
    {QTEST_TEXT("1e5000"), FE_TOWARDZERO, LDBL_MAX, 6, 1},
    {QTEST_TEXT("-1e5000"), FE_TOWARDZERO, -LDBL_MAX, 7, 1},
    {QTEST_TEXT("1e-5000"), FE_TOWARDZERO, 0.0L, 7, 1},
    {QTEST_TEXT("-1e-5000"), FE_TOWARDZERO, -0.0L, 8, 1},
    {QTEST_TEXT("0x1.ffffffffffffffffp+16383"), FE_TOWARDZERO, LDBL_MAX, 27, 0},
    {QTEST_TEXT("1.18973149535723176502e4932"), FE_TOWARDZERO, 0xf.ffffffffffffffep+16380L, 27, 0},
    {QTEST_TEXT("3.6451995318824746025e-4951"), FE_TOWARDZERO, 0.0L, 27, 1},
    {QTEST_RUN(QTEST_MIDPOINT_ABOVE_1, '0', 5000, "1"), FE_TOWARDZERO, 1.0L, 5067, 0},
};

/* These rows pin down where this reader parts from strtold. Leading blanks and '+' are EINVAL, and
   "0x1p3" reads just the zero, even as QEFGCVT_HEX, which takes its digits without a prefix.
   QEFGCVT_FIXED stops before an exponent ("1e5" is 1, end 1); QEFGCVT_SCIENTIFIC insists on one,
   so "1.5e" is EINVAL where QEFGCVT_GENERAL reads "1e" as 1. An inexact subnormal is a plain
   success; ERANGE is left for a nonzero number that rounds to zero or overflows, such as
   "1p-16446", a tie that goes to even. */
static const struct qtest_from_chars_case qtest_from_chars_cases[] = {
    {QTEST_TEXT("1.5"), QEFGCVT_GENERAL, 1.5L, 3, 0},
    {QTEST_TEXT("-0"), QEFGCVT_GENERAL, -0.0L, 2, 0},
    {QTEST_TEXT("+1"), QEFGCVT_GENERAL, 0.0L, 0, EINVAL},
    {QTEST_TEXT(" 1"), QEFGCVT_GENERAL, 0.0L, 0, EINVAL},
    {QTEST_TEXT(""), QEFGCVT_GENERAL, 0.0L, 0, EINVAL},
    {QTEST_TEXT("."), QEFGCVT_GENERAL, 0.0L, 0, EINVAL},
    {QTEST_TEXT("-"), QEFGCVT_GENERAL, 0.0L, 0, EINVAL},
    {QTEST_TEXT("1,5"), QEFGCVT_GENERAL, 1.0L, 1, 0},
    {QTEST_TEXT("0x1p3"), QEFGCVT_GENERAL, 0.0L, 1, 0},
    {QTEST_TEXT("1e"), QEFGCVT_GENERAL, 1.0L, 1, 0},
    {QTEST_TEXT("1e+"), QEFGCVT_GENERAL, 1.0L, 1, 0},
    {QTEST_TEXT(".5"), QEFGCVT_GENERAL, 0.5L, 2, 0},
    {QTEST_TEXT("5."), QEFGCVT_GENERAL, 5.0L, 2, 0},
    {QTEST_TEXT("1e5000"), QEFGCVT_GENERAL, 0.0L, 6, ERANGE},
    {QTEST_TEXT("-1e-5000"), QEFGCVT_GENERAL, 0.0L, 8, ERANGE},
    {QTEST_TEXT("3.6451995318824746025e-4951"), QEFGCVT_GENERAL, 0x1p-16445L, 27, 0}, /* libstdc++: out of range */
    {QTEST_TEXT("1.18973149535723176508e4932"), QEFGCVT_GENERAL, 0.0L, 27, ERANGE},
    {QTEST_TEXT("1.18973149535723176502e4932"), QEFGCVT_GENERAL, LDBL_MAX, 27, 0},
    {QTEST_TEXT("inf"), QEFGCVT_GENERAL, HUGE_VALL, 3, 0},
    {QTEST_TEXT("-INFINITY"), QEFGCVT_GENERAL, -HUGE_VALL, 9, 0},
    {QTEST_TEXT("infinit"), QEFGCVT_GENERAL, HUGE_VALL, 3, 0},
    {QTEST_TEXT("nan"), QEFGCVT_GENERAL, QTEST_NAN(""), 3, 0},
    {QTEST_TEXT("-nan(123)"), QEFGCVT_GENERAL, -QTEST_NAN("0x7b"), 9, 0},
    {QTEST_TEXT("nan("), QEFGCVT_GENERAL, QTEST_NAN(""), 3, 0},
    {QTEST_TEXT("nan(0x7fffffffffffffff)"), QEFGCVT_GENERAL, QTEST_NAN("0x3fffffffffffffff"), 23, 0},
    {QTEST_TEXT("1e-99999999999999999999"), QEFGCVT_GENERAL, 0.0L, 23, ERANGE},
    {QTEST_TEXT("0e99999999999999999999"), QEFGCVT_GENERAL, 0.0L, 22, 0},
    {QTEST_TEXT(QTEST_MIDPOINT_ABOVE_1), QEFGCVT_GENERAL, 1.0L, 66, 0},
    {QTEST_TEXT("3.36210314311209350590e-4932"), QEFGCVT_GENERAL, 0x7.fffffffffffffffp-16385L, 28, 0}, /* libstdc++: out of range */
    {QTEST_TEXT("1p3"), QEFGCVT_HEX, 8.0L, 3, 0},
    {QTEST_TEXT("0x1p3"), QEFGCVT_HEX, 0.0L, 1, 0},
    {QTEST_TEXT("1.8"), QEFGCVT_HEX, 1.5L, 3, 0},
    {QTEST_TEXT("-1.8p-1"), QEFGCVT_HEX, -0.75L, 7, 0},
    {QTEST_TEXT("p1"), QEFGCVT_HEX, 0.0L, 0, EINVAL},
    {QTEST_TEXT("1p"), QEFGCVT_HEX, 1.0L, 1, 0},
    {QTEST_TEXT("ffffffffffffffffp16320"), QEFGCVT_HEX, LDBL_MAX, 22, 0},
    {QTEST_TEXT("1p-16445"), QEFGCVT_HEX, 0x1p-16445L, 8, 0},
    {QTEST_TEXT("1p-16446"), QEFGCVT_HEX, 0.0L, 8, ERANGE},
    {QTEST_TEXT("8p-16449"), QEFGCVT_HEX, 0.0L, 8, ERANGE},
    {QTEST_TEXT("1p16384"), QEFGCVT_HEX, 0.0L, 7, ERANGE},
    {QTEST_TEXT("inf"), QEFGCVT_HEX, HUGE_VALL, 3, 0},
    {QTEST_TEXT("1e5"), QEFGCVT_FIXED, 1.0L, 1, 0},
    {QTEST_TEXT("1.5"), QEFGCVT_FIXED, 1.5L, 3, 0},
    {QTEST_TEXT("-.25e1"), QEFGCVT_FIXED, -0.25L, 4, 0},
    {QTEST_TEXT("inf"), QEFGCVT_FIXED, HUGE_VALL, 3, 0},
    {QTEST_TEXT("1.5"), QEFGCVT_SCIENTIFIC, 0.0L, 0, EINVAL},
    {QTEST_TEXT("1.5e3"), QEFGCVT_SCIENTIFIC, 1500.0L, 5, 0},
    {QTEST_TEXT("1.5e"), QEFGCVT_SCIENTIFIC, 0.0L, 0, EINVAL},
    {QTEST_TEXT("-2E-2"), QEFGCVT_SCIENTIFIC, -0xa.3d70a3d70a3d70ap-9L, 5, 0},
    {QTEST_TEXT("inf"), QEFGCVT_SCIENTIFIC, HUGE_VALL, 3, 0},
    {QTEST_TEXT("nan"), QEFGCVT_SCIENTIFIC, QTEST_NAN(""), 3, 0},
    {QTEST_RUN("0.", '0', 4950, "36451995318824746025"), QEFGCVT_GENERAL, 0x1p-16445L, 4972, 0}, /* libstdc++: out of range */
    {QTEST_RUN(QTEST_MIDPOINT_ABOVE_1, '0', 5000, "1"), QEFGCVT_GENERAL, 0x8.000000000000001p-3L, 5067, 0},
    {QTEST_RUN("", '0', 30000, "1.5"), QEFGCVT_GENERAL, 1.5L, 30003, 0},
};

/* The text of t, in a buffer of the tables' longest. */
static const char *qtest_text_of(const struct qtest_text *t, size_t *length) {
    /* One buffer serves every call, so a returned text lasts only until the next call. The longest
       row, 30000 ones and "e-29990", needs 30007 characters and the null, 30008 bytes. The size is
       not checked here, so a longer row needs a larger buffer. */
    static char text[30016];
    size_t head = strlen(t->head), tail = strlen(t->tail);
    memcpy(text, t->head, head);
    /* With a count of 0 this writes nothing, and the tail follows the head directly. */
    memset(text + head, t->fill, (size_t)t->count);
    /* The + 1 copies the tail's null, which qefgcvt_strtold needs because it gets no length.
       Without it the rest of the previous row would still be there: the row "" would read the
       "nan(0x1ffffffffffffffff)" before it. */
    memcpy(text + head + (size_t)t->count, t->tail, tail + 1);
    *length = head + (size_t)t->count + tail;
    return text;
}

/* An x87 long double holds its value in 10 bytes; the rest of the object is padding with no
   dependable content, so it stays out of the comparison. == would not do: it takes 0.0L and -0.0L
   as equal and a NaN as unequal to itself. */
static int qtest_same_bits(long double a, long double b) { return memcmp(&a, &b, 10) == 0; }

/* The value, end and error are what the reader gave, not what the row expects; the printed text
   and mode serve to find the row. */
static void qtest_report(const char *reader, const struct qtest_text *t, int mode, long double value,
                         int end, int error) {
    /* The head is cut at 40 characters and the fill shown as "...", with the tail after the
       closing quote, so a row of 30000 digits still prints on one line. %La writes the value in
       hexadecimal, where a difference of one unit in the last place shows. */
    printf("%s(\"%.40s%s\"%s, mode %d): %La, end %d, error %d\n", reader, t->head,
           t->count > 0 ? "..." : "", t->count > 0 ? t->tail : "", mode, value, end, error);
}

/* A program that links no math library, and so has no fesetround, defines
 * QTEST_READING_TO_NEAREST: run_reading_cases() then leaves the mode alone (to nearest) and runs
 * the rows of that mode alone. */
#ifdef QTEST_READING_TO_NEAREST
#define QTEST_RUNS_IN(mode) ((mode) == FE_TONEAREST)
/* Uses its argument without naming fesetround, so there is nothing for the linker to look for. */
#define QTEST_SET_MODE(mode) ((void)(mode))
#else
/* With fesetround at hand no row or mode is skipped. */
#define QTEST_RUNS_IN(mode) 1
#define QTEST_SET_MODE(mode) fesetround(mode)
#endif

/* Runs each strtold row once, in its own mode, and each from_chars row in all the modes that
   QTEST_RUNS_IN allows. Where the mode is set at all, it is to nearest on return, whatever the
   caller had before. */
static int run_reading_cases(void) {
    static const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    /* No row expects this value, so a reader that writes anything on an error, even 0, is caught. */
    const long double untouched = -7.25L;
    int mismatches = 0, calls = 0;
    size_t i, m, length;
    for (i = 0; i < sizeof qtest_strtold_cases / sizeof qtest_strtold_cases[0]; ++i) {
        const struct qtest_strtold_case *c = &qtest_strtold_cases[i];
        const char *text = qtest_text_of(&c->text, &length);
        /* Can't equal text + c->end, so a reader that never sets the end pointer fails the row. */
        char *end = NULL;
        long double value;
        int error;
        if (!QTEST_RUNS_IN(c->mode)) continue;
        QTEST_SET_MODE(c->mode);
        /* Cleared last before the call, so that whatever is found afterwards comes from the
           reader. */
        errno = 0;
        value = qefgcvt_strtold(text, &end);
        /* Saved at once, since the calls that follow may change errno. */
        error = errno;
        /* The row's mode covers the reader alone; the report's printf already runs to nearest. */
        QTEST_SET_MODE(FE_TONEAREST);
        ++calls;
        if (qtest_same_bits(value, c->value) && end == text + c->end &&
            error == (c->erange ? ERANGE : 0))
            continue;
        qtest_report("qefgcvt_strtold", &c->text, c->mode, value, (int)(end - text), error);
        ++mismatches;
    }
    for (i = 0; i < sizeof qtest_from_chars_cases / sizeof qtest_from_chars_cases[0]; ++i) {
        const struct qtest_from_chars_case *c = &qtest_from_chars_cases[i];
        /* Built once for all the modes, as the inner loop makes no other call to qtest_text_of(). */
        const char *text = qtest_text_of(&c->text, &length);
        for (m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
            /* Set afresh for each mode, so that a value written in one pass can't be taken for the
               result of the next. */
            long double value = untouched;
            struct qefgcvt_from_chars_result r;
            if (!QTEST_RUNS_IN(modes[m])) continue;
            QTEST_SET_MODE(modes[m]);
            /* For the row "" both ends of the range are the same pointer, and the reader must give
               EINVAL. */
            r = qefgcvt_from_chars(text, text + length, &value, c->format);
            QTEST_SET_MODE(FE_TONEAREST);
            ++calls;
            /* For "1e5000" this asks for ptr at text + 6, ERANGE and a value still at -7.25L,
               where qefgcvt_strtold would return infinity to nearest. */
            if (r.ptr == text + c->end && r.ec == c->error &&
                qtest_same_bits(value, c->error == 0 ? c->value : untouched))
                continue;
            qtest_report("qefgcvt_from_chars", &c->text, modes[m], value, (int)(r.ptr - text), r.ec);
            ++mismatches;
        }
    }
    /* The number of calls shows how much really ran: a from_chars row counts four times, or once
       under QTEST_READING_TO_NEAREST, and skipped strtold rows don't count. */
    printf("%d reading calls, %d mismatches\n", calls, mismatches);
    /* Counts failing calls, not rows: a from_chars row that is wrong in all four modes adds 4. 0
       means every call matched. */
    return mismatches;
}

#endif
