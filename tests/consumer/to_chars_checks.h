/* What a program built against an installed libqefgcvt_charconv checks at run time, in C and in
 * C++ alike: each format, the ties and carries of the rounding, the extremes, a text of the exact
 * size and one byte less, and a format that is none of the four. run_to_chars_checks() prints
 * each mismatch and returns how many. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <qefgcvt_charconv.h>

/* A precision no check of the precision forms takes: the shortest form, qefgcvt_to_chars_shortest. */
#define SHORTEST (INT_MIN + 1)

struct to_chars_check {
    long double value;
    int format;
    int precision;    /* or SHORTEST */
    size_t room;      /* bytes given: last - first */
    const char *text; /* NULL where the call fails */
};

static const struct to_chars_check to_chars_checks[] = {
    {-98.761L, QEFGCVT_SCIENTIFIC, 3, 64, "-9.876e+01"},
    {2.5L, QEFGCVT_FIXED, 0, 64, "2"},                   /* ties to even */
    {-0.0L, QEFGCVT_FIXED, 3, 64, "-0.000"},
    {1e-5L, QEFGCVT_GENERAL, 3, 64, "1e-05"},
    {1.5L, QEFGCVT_HEX, -1, 64, "cp-3"},                 /* every nibble less trailing zeros */
    {0xf.8p+0L, QEFGCVT_HEX, 0, 64, "1p+4"},             /* the carry out of the top nibble */
    {0x1p-16445L, QEFGCVT_HEX, -1, 64, "0.000000000000001p-16385"}, /* the least subnormal */
    {-HUGE_VALL, QEFGCVT_GENERAL, 6, 64, "-inf"},
    {1.5L, QEFGCVT_SCIENTIFIC, 3, 9, "1.500e+00"},       /* the exact size */
    {1.5L, QEFGCVT_SCIENTIFIC, 3, 8, NULL},              /* a byte short */
    {1.0L, QEFGCVT_FIXED, INT_MAX, 64, NULL},
    {1.0L, QEFGCVT_GENERAL, INT_MAX, 1, "1"},
    {1.5L, 5, 3, 64, NULL},                              /* no such format */
    {0.1L, QEFGCVT_PLAIN, SHORTEST, 64, "0.1"},          /* the shortest digits */
    {1e5L, QEFGCVT_PLAIN, SHORTEST, 64, "1e+05"},        /* shorter than 100000 */
    {1e5L, QEFGCVT_GENERAL, SHORTEST, 64, "100000"},
    {1e30L, QEFGCVT_FIXED, SHORTEST, 64, "1000000000000000000024696061952"}, /* exact */
    {0x1p-16445L, QEFGCVT_SCIENTIFIC, SHORTEST, 7, "4e-4951"},
    {0x1p-16445L, QEFGCVT_SCIENTIFIC, SHORTEST, 6, NULL},
};

static int run_to_chars_checks(void) {
    int mismatches = 0;
    size_t i;
    for (i = 0; i < sizeof to_chars_checks / sizeof to_chars_checks[0]; ++i) {
        const struct to_chars_check *c = &to_chars_checks[i];
        char buf[65];
        char *end;
        memset(buf, '#', sizeof buf);
        end = c->precision == SHORTEST
                  ? qefgcvt_to_chars_shortest(buf, buf + c->room, c->value, c->format)
                  : qefgcvt_to_chars(buf, buf + c->room, c->value, c->format, c->precision);
        if (buf[c->room] == '#' &&
            (c->text == NULL ? end == NULL
                             : end != NULL && (size_t)(end - buf) == strlen(c->text) &&
                                   memcmp(buf, c->text, strlen(c->text)) == 0))
            continue;
        printf("qefgcvt_to_chars(%Lg, format %d, precision %d) into %u bytes: %.*s, expected %s\n",
               c->value, c->format, c->precision, (unsigned)c->room, end ? (int)(end - buf) : 4,
               end ? buf : "NULL", c->text ? c->text : "NULL");
        ++mismatches;
    }
    printf("%u calls, %d mismatches\n",
           (unsigned)(sizeof to_chars_checks / sizeof to_chars_checks[0]), mismatches);
    return mismatches;
}
