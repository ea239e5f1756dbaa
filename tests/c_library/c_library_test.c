/* The conversions in a C program built against another C library than the host's, linked with the
 * static library and that C library alone:
 *   - the documented case tables (case_tables.h);
 *   - qfcvt_r against that C library's own snprintf("%.*Lf") text of the magnitude, in all four
 *     rounding modes, for random finite values and places, with the buffer exactly as long as
 *     the text needs (it fits) or one byte shorter (it fails), guard bytes beyond it;
 *   - qefgcvt_to_chars: the consumer's table (tests/consumer/to_chars_checks.h), and its
 *     scientific, fixed and general text against snprintf("%.*Le", "%.*Lf", "%.*Lg") to nearest
 *     for random finite values and precisions, into exactly the text's length and one byte less.
 *   - the readers: the reading cases (tests/reading_cases.h), and qefgcvt_strtold against that C
 *     library's strtold in all four rounding modes, qefgcvt_from_chars to nearest, on the
 *     scientific and shortest texts of random values.
 * The text becomes digits by the rule of qfcvt_r(3): the integer digits and the fraction digits,
 * decpt the number of integer digits, and, for a nonzero value with places, its leading zeros
 * dropped, each lowering decpt: "0.012" -> "12", decpt -1.
 * Prints each mismatch (the first few of each kind) and ends on "N passed, N failed". */
#include <fenv.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "case_tables.h"
#include "consumer/to_chars_checks.h"
#include "qefgcvt_r.h"
#include "reading_cases.h"

enum {
    kGuardBytes = 16,
    kMaxPlaces = 60,           /* places drawn from 0 to kMaxPlaces */
    kTextBytes = 4933 + 1 + kMaxPlaces + 1, /* LDBL_MAX < 10^4933: 4933 digits, ".", places, NUL */
    kValuesPerModeAndClass = 100000,
    kReportedMismatches = 5
};
static const unsigned char kGuard = 0xA5;

typedef int (*convert_fn)(long double, int, int *, int *, char *, size_t);

struct result {
    int status, decpt, sign, guards_intact;
    char digits[kTextBytes];
};

/* Calls fn with a buffer of exactly len bytes followed by guard bytes, decpt and sign preset. */
static void call(convert_fn fn, long double value, int ndigit, size_t len, struct result *r) {
    static unsigned char storage[kTextBytes + kGuardBytes];
    size_t i;
    memset(storage, kGuard, len + kGuardBytes);
    r->decpt = r->sign = QTEST_UNTOUCHED;
    r->status = fn(value, ndigit, &r->decpt, &r->sign, (char *)storage, len);
    r->guards_intact = 1;
    for (i = len; i < len + kGuardBytes; ++i) r->guards_intact &= storage[i] == kGuard;
    r->digits[0] = '\0';
    if (r->status == 0 && memchr(storage, '\0', len) != NULL) strcpy(r->digits, (char *)storage);
}

static int run_table(const char *name, convert_fn fn, const struct qtest_case *rows, size_t count) {
    int failures = 0;
    size_t i;
    for (i = 0; i < count; ++i) {
        const struct qtest_case *c = &rows[i];
        struct result r;
        call(fn, c->value, c->ndigit, c->len, &r);
        if (r.guards_intact && r.status == c->status && r.sign == c->sign && r.decpt == c->decpt &&
            strcmp(r.digits, c->digits) == 0)
            continue;
        printf("%s row %u (%Lg, %d, len %u): status %d, \"%s\", decpt %d, sign %d%s\n", name,
               (unsigned)i, c->value, c->ndigit, (unsigned)c->len, r.status, r.digits, r.decpt,
               r.sign, r.guards_intact ? "" : ", guards overwritten");
        ++failures;
    }
    return failures;
}

/* splitmix64: a fixed sequence of 64-bit values from a seed. */
static uint64_t next_random(uint64_t *state) {
    uint64_t z = (*state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

/* A finite long double with random bits: any exponent (0 for a subnormal), or one within 2^±70,
 * where the digits are mostly those of the integer and fraction parts alike. */
static long double random_finite(uint64_t *state, int moderate) {
    const uint64_t bits = next_random(state);
    unsigned exponent = moderate ? 16383 - 70 + (unsigned)(bits % 141) : (unsigned)(bits % 0x7FFF);
    uint64_t significand = next_random(state);
    unsigned char bytes[sizeof(long double)] = {0};
    uint16_t sign_exponent;
    long double value;
    significand = exponent == 0 ? significand >> 1 : significand | (uint64_t)1 << 63;
    sign_exponent = (uint16_t)(exponent | (bits >> 63) << 15);
    memcpy(bytes, &significand, 8);
    memcpy(bytes + 8, &sign_exponent, 2);
    memcpy(&value, bytes, sizeof value);
    return value;
}

/* The result qfcvt_r owes for value at `places` >= 0 places, from snprintf's text of |value| in
 * the current mode, given room for that text and its NUL; returns the text's length. */
static size_t expected_fixed(long double value, int places, struct result *r) {
    static char text[kTextBytes];
    const size_t length = (size_t)snprintf(text, sizeof text, "%.*Lf", places, fabsl(value));
    const char *c;
    size_t n = 0, zeros = 0;
    r->status = 0;
    r->sign = value < 0;
    r->guards_intact = 1;
    for (c = text; *c != '.' && *c != '\0'; ++c) r->digits[n++] = *c;
    r->decpt = (int)n;
    if (*c == '.')
        for (++c; *c != '\0'; ++c) r->digits[n++] = *c;
    r->digits[n] = '\0';
    if (places > 0 && value != 0)
        while (r->digits[zeros] == '0') ++zeros;
    memmove(r->digits, r->digits + zeros, n - zeros + 1);
    r->decpt -= (int)zeros;
    return length;
}

/* One byte too few for the text: the call fails, writes the sign and leaves decpt alone. */
static void expected_failure(struct result *r) {
    r->status = -1;
    r->decpt = QTEST_UNTOUCHED;
    r->digits[0] = '\0';
}

static int same(const struct result *a, const struct result *b) {
    return a->status == b->status && a->decpt == b->decpt && a->sign == b->sign &&
           a->guards_intact == b->guards_intact && strcmp(a->digits, b->digits) == 0;
}

static int run_random(const char *mode_name, int mode, uint64_t seed) {
    uint64_t state = seed;
    int failures = 0, moderate, i;
    static struct result actual, expected;
    for (moderate = 0; moderate <= 1; ++moderate) {
        for (i = 0; i < kValuesPerModeAndClass; ++i) {
            const long double value = random_finite(&state, moderate);
            const int places = (int)(next_random(&state) % (kMaxPlaces + 1));
            const uint64_t shorter = next_random(&state) & 1;
            size_t len;
            fesetround(mode);
            len = expected_fixed(value, places, &expected) + 1 - shorter; /* or one byte short */
            if (shorter) expected_failure(&expected);
            call(qfcvt_r, value, places, len, &actual);
            fesetround(FE_TONEAREST);
            if (same(&actual, &expected)) continue;
            if (++failures <= kReportedMismatches)
                printf("%s: qfcvt_r(%La, %d, len %u): status %d \"%.40s\" decpt %d sign %d%s;"
                       " snprintf gives status %d \"%.40s\" decpt %d sign %d\n",
                       mode_name, value, places, (unsigned)len, actual.status, actual.digits,
                       actual.decpt, actual.sign, actual.guards_intact ? "" : " (guards hit)",
                       expected.status, expected.digits, expected.decpt, expected.sign);
        }
    }
    printf("%s: %d random values, %d mismatches with snprintf\n", mode_name,
           2 * kValuesPerModeAndClass, failures);
    return failures;
}

/* qefgcvt_to_chars against snprintf's %e, %f and %g to nearest: the text into its exact length,
 * then into one byte less (NULL), guard bytes untouched. */
static int run_to_chars_random(uint64_t seed) {
    static const char *const conversions[] = {"%.*Le", "%.*Lf", "%.*Lg"};
    /* kTextBytes with the sign: the longest text, -LDBL_MAX at kMaxPlaces, and snprintf's NUL. */
    static char expected[kTextBytes + 1], storage[kTextBytes + 1 + kGuardBytes];
    uint64_t state = seed;
    int failures = 0, i, format;
    fesetround(FE_TONEAREST);
    for (i = 0; i < 2 * kValuesPerModeAndClass / 10; ++i) {
        const long double value = random_finite(&state, i % 2);
        const int precision = (int)(next_random(&state) % (kMaxPlaces + 1));
        for (format = QEFGCVT_SCIENTIFIC; format <= QEFGCVT_GENERAL; ++format) {
            const size_t len = (size_t)snprintf(expected, sizeof expected, conversions[format - 1],
                                                precision, value);
            size_t room;
            for (room = len; room + 1 >= len && room <= len; --room) {
                const char *end;
                size_t g;
                int guards_intact = 1;
                memset(storage, kGuard, room + kGuardBytes);
                end = qefgcvt_to_chars(storage, storage + room, value, format, precision);
                for (g = room; g < room + kGuardBytes; ++g)
                    guards_intact &= (unsigned char)storage[g] == kGuard;
                if (guards_intact && (room == len ? end == storage + len &&
                                                        memcmp(storage, expected, len) == 0
                                                  : end == NULL))
                    continue;
                if (++failures <= kReportedMismatches)
                    printf("qefgcvt_to_chars(%La, format %d, precision %d) into %u bytes: %.*s, "
                           "snprintf: %s\n", value, format, precision, (unsigned)room,
                           end ? (int)(end - storage) : 4, end ? storage : "NULL", expected);
            }
        }
    }
    printf("to_chars: %d random values, %d mismatches with snprintf\n",
           2 * kValuesPerModeAndClass / 10, failures);
    return failures;
}

/* The readers against that C library's strtold in each rounding mode: the texts of random values
 * in scientific at 0 to kMaxPlaces places and in the shortest form (both from snprintf and
 * qefgcvt_to_chars), read by qefgcvt_strtold (the value bit for bit and the end) and, to
 * nearest, by qefgcvt_from_chars (the value, the end of the text, no error). */
static int run_reading_random(uint64_t seed) {
    static const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    static char text[kTextBytes + 1];
    uint64_t state = seed;
    int failures = 0, i;
    size_t m;
    for (i = 0; i < 2 * kValuesPerModeAndClass / 10; ++i) {
        const long double value = random_finite(&state, i % 2);
        const int places = (int)(next_random(&state) % (kMaxPlaces + 1));
        const size_t length =
            i % 4 < 2 ? (size_t)snprintf(text, sizeof text, "%.*Le", places, value)
                      : (size_t)(qefgcvt_to_chars_shortest(text, text + sizeof text, value,
                                                           QEFGCVT_SCIENTIFIC) - text);
        text[length] = '\0';
        for (m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
            char *ours_end, *theirs_end;
            long double ours, theirs, read = 0;
            struct qefgcvt_from_chars_result r = {NULL, 0};
            fesetround(modes[m]);
            ours = qefgcvt_strtold(text, &ours_end);
            theirs = strtold(text, &theirs_end);
            fesetround(FE_TONEAREST);
            if (modes[m] == FE_TONEAREST) r = qefgcvt_from_chars(text, text + length, &read, QEFGCVT_GENERAL);
            if (memcmp(&ours, &theirs, 10) == 0 && ours_end == theirs_end &&
                (modes[m] != FE_TONEAREST ||
                 (r.ec == 0 && r.ptr == text + length && memcmp(&read, &theirs, 10) == 0)))
                continue;
            if (++failures <= kReportedMismatches)
                printf("reading \"%s\" in mode %d: qefgcvt_strtold %La (end %d), from_chars %La"
                       " (end %d, error %d); strtold %La (end %d)\n", text, modes[m], ours,
                       (int)(ours_end - text), read, r.ptr ? (int)(r.ptr - text) : -1, r.ec,
                       theirs, (int)(theirs_end - text));
        }
    }
    printf("reading: %d random texts, %d mismatches with strtold\n", 2 * kValuesPerModeAndClass / 10,
           failures);
    return failures;
}

/* c_library_test tables: the case tables; c_library_test MODE (nearest, upward, downward,
 * towardzero): the comparison with snprintf in that rounding mode; c_library_test to_chars:
 * qefgcvt_to_chars's table and its comparison with snprintf; c_library_test reading: the
 * readers' cases and their comparison with strtold. */
int main(int argc, char **argv) {
    static const struct {
        int mode;
        const char *name;
    } modes[] = {{FE_TONEAREST, "nearest"},
                 {FE_UPWARD, "upward"},
                 {FE_DOWNWARD, "downward"},
                 {FE_TOWARDZERO, "towardzero"}};
    int failures = -1;
    size_t m;
    if (argc == 2 && strcmp(argv[1], "tables") == 0)
        failures = run_table("qfcvt_r table", qfcvt_r, qtest_fixed_cases,
                             sizeof qtest_fixed_cases / sizeof qtest_fixed_cases[0]) +
                   run_table("qecvt_r table", qecvt_r, qtest_exponent_cases,
                             sizeof qtest_exponent_cases / sizeof qtest_exponent_cases[0]);
    if (argc == 2 && strcmp(argv[1], "to_chars") == 0)
        failures = run_to_chars_checks() + run_to_chars_random(20261231u);
    if (argc == 2 && strcmp(argv[1], "reading") == 0)
        failures = run_reading_cases() + run_reading_random(20270105u);
    for (m = 0; m < sizeof modes / sizeof modes[0]; ++m)
        if (argc == 2 && strcmp(argv[1], modes[m].name) == 0)
            failures = run_random(modes[m].name, modes[m].mode, 20261230u + m);
    if (failures < 0) {
        printf("usage: %s tables|nearest|upward|downward|towardzero|to_chars|reading\n", argv[0]);
        return 2;
    }
    printf("%d passed, %d failed\n", failures == 0, failures != 0);
    return failures != 0;
}
