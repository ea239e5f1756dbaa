/* Prints what qfcvt_r and qecvt_r return for a few values, and the number laid out from it.
 *
 *   demo                 a built-in list
 *   demo VALUE NDIGIT... each VALUE (read as a long double) with the digit count after it
 *
 * Its buffer holds the text of any value at up to kMaxPlaces places; a call that would need more
 * is not made, and the demo says how many bytes it would take. Digit strings longer than a line
 * are shown by their ends and their length.
 */
#include <errno.h>
#include <limits.h>
#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qefgcvt_r.h"

enum {
    kMaxIntegerDigits = 4933, /* LDBL_MAX = 1.19e4932 */
    kMaxRadixBytes = 2,       /* U+066B in UTF-8 */
    kMaxPlaces = 16445,       /* those of 2^-16445, the smallest subnormal: beyond, every digit is 0 */
    kBufferBytes = kMaxIntegerDigits + kMaxRadixBytes + kMaxPlaces + 1, /* and the terminator */
    kLayoutBytes = kBufferBytes + 16, /* the digits with a sign, "0." or a point, "e-4951" */
    kShownChars = 64,                 /* longer strings: the first and last kShownChars / 2 */
};

/* text, or its ends and how many `unit` it has. */
static void put_shortened(const char *text, const char *unit) {
    const size_t n = strlen(text);
    if (n <= kShownChars) {
        fputs(text, stdout);
        return;
    }
    printf("%.*s...%s (%zu %s)", kShownChars / 2, text, text + n - kShownChars / 2, n, unit);
}

/* The bytes that a call's text takes with its terminator (the README's Buffer sizes) where they
 * may exceed the buffer, else 0: qecvt_r with ndigit >= 2, and qfcvt_r of a finite value at more
 * than kMaxPlaces places, whose integer digits `probe` finds at kMaxPlaces places (the text is
 * exact from there on, so they are the same). */
static uint64_t bytes_needed(long double value, int ndigit, int exponent_form, char *probe) {
    const uint64_t radix = strlen(localeconv()->decimal_point);
    if (exponent_form) return ndigit >= 2 ? (uint64_t)ndigit + radix + 2 : 0;
    if (ndigit <= kMaxPlaces || !isfinite(value)) return 0;
    int decpt, sign;
    if (qfcvt_r(value, kMaxPlaces, &decpt, &sign, probe, kBufferBytes) != 0) return 0;
    return (uint64_t)(decpt > 1 ? decpt : 1) + radix + (uint64_t)ndigit + 1;
}

/* The digit result laid out: fixed as [-]int.frac, exponent as [-]d.ddde[+-]x with the first
 * ndigit digits (after a carry qecvt_r gives one more, a 0: 9.99 at 2 digits is 1.0e+1). */
static void lay_out(const char *digits, int ndigit, int decpt, int sign, int exponent_form,
                    char *out) {
    const int n = (int)strlen(digits);
    out += sprintf(out, "%s", sign ? "-" : "");
    if (exponent_form) {
        sprintf(out, "%c%s%.*se%+d", digits[0], ndigit > 1 ? "." : "", ndigit - 1, digits + 1,
                decpt - 1);
    } else if (decpt <= 0) {
        out += sprintf(out, "0.");
        memset(out, '0', (size_t)-decpt);
        strcpy(out + -decpt, digits);
    } else if (decpt >= n) {
        strcpy(out, digits);
        memset(out + n, '0', (size_t)(decpt - n));
        out[decpt] = '\0';
    } else {
        sprintf(out, "%.*s.%s", decpt, digits, digits + decpt);
    }
}

static void show(const char *name, long double value, int ndigit, int exponent_form) {
    static char digits[kBufferBytes];
    static char layout[kLayoutBytes];
    setlocale(LC_NUMERIC, "C");  /* the value as C writes it; the locale decides the room */
    printf("%s(%.21Lg, %d)", name, value, ndigit);
    setlocale(LC_NUMERIC, "");
    const uint64_t needed = bytes_needed(value, ndigit, exponent_form, digits);
    if (needed > sizeof digits) {
        printf(": not called, its text takes %llu bytes and the demo's buffer %zu\n",
               (unsigned long long)needed, sizeof digits);
        return;
    }
    int decpt = 0, sign = 0;
    const int status = exponent_form
                           ? qecvt_r(value, ndigit, &decpt, &sign, digits, sizeof digits)
                           : qfcvt_r(value, ndigit, &decpt, &sign, digits, sizeof digits);
    if (status != 0) {  /* not for any value that bytes_needed lets through */
        printf(" = %d: the text does not fit in the demo's %zu bytes\n", status, sizeof digits);
        return;
    }
    printf(" = 0  digits \"");
    put_shortened(digits, "digits");
    printf("\"  decpt %d  sign %d", decpt, sign);
    /* Infinities and NaNs are text; qecvt_r's empty string for ndigit <= 0 has no digits. */
    if ((digits[0] >= '0' && digits[0] <= '9') || (digits[0] == '\0' && !exponent_form)) {
        lay_out(digits, ndigit, decpt, sign, exponent_form, layout);
        printf("  ->  ");
        put_shortened(layout, "characters");
    }
    printf("\n");
}

static void show_both(long double value, int ndigit) {
    show("qfcvt_r", value, ndigit, 0);
    show("qecvt_r", value, ndigit, 1);
}

int main(int argc, char **argv) {
    setlocale(LC_ALL, "");
    if (argc > 1) {
        if (argc % 2 == 0) {
            fprintf(stderr, "usage: %s [VALUE NDIGIT]...\n", argv[0]);
            return 2;
        }
        for (int i = 1; i + 1 < argc; i += 2) {
            char *value_end, *ndigit_end;
            errno = 0;
            setlocale(LC_NUMERIC, "C");  /* VALUE has a "." whatever the locale's radix */
            const long double value = strtold(argv[i], &value_end);
            const int out_of_range = errno == ERANGE && (isinf(value) || value == 0.0L);
            setlocale(LC_NUMERIC, "");
            errno = 0;
            const long ndigit = strtol(argv[i + 1], &ndigit_end, 10);
            if (value_end == argv[i] || *value_end != '\0' || ndigit_end == argv[i + 1] ||
                *ndigit_end != '\0' || errno == ERANGE || ndigit < INT_MIN || ndigit > INT_MAX) {
                printf("%s %s: not a VALUE (a number, inf or nan) and an NDIGIT (an int)\n",
                       argv[i], argv[i + 1]);
                continue;
            }
            if (out_of_range)
                printf("%s is beyond the range of long double: read as %Lg\n", argv[i], value);
            show_both(value, (int)ndigit);
        }
        return 0;
    }
    static const struct { long double value; int ndigit; } cases[] = {
        {1.5L, 2}, {-2.5L, 1}, {0.012L, 3}, {567.0L, -2}, {98.761L, 3},
        {9.99L, 2}, {3.14159265358979323846L, 18}, {1e-4940L, 5}, {HUGE_VALL, 3},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        show_both(cases[i].value, cases[i].ndigit);
    return 0;
}
