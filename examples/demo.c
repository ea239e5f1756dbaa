/* Prints what qfcvt_r and qecvt_r return for a few values, and the number laid out from it.
 *
 *   demo                 a built-in list
 *   demo VALUE NDIGIT... each VALUE (read as a long double) with the digit count after it
 */
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qefgcvt_r.h"

static void zeros(int n) {
    while (n-- > 0) putchar('0');
}

/* A digit result laid out: fixed as [-]int.frac, exponent as [-]d.ddde[+-]x. */
static void show(const char *name, long double value, int ndigit, int exponent_form) {
    char digits[128];
    int decpt = 0, sign = 0;
    int status = exponent_form
                     ? qecvt_r(value, ndigit, &decpt, &sign, digits, sizeof digits)
                     : qfcvt_r(value, ndigit, &decpt, &sign, digits, sizeof digits);
    printf("%s(%.21Lg, %d) = %d  digits \"%s\"  decpt %d  sign %d", name, value, ndigit, status,
           status == 0 ? digits : "", decpt, sign);
    if (status != 0 || digits[0] < '0' || digits[0] > '9') {
        printf("\n");
        return;
    }
    printf("  ->  %s", sign ? "-" : "");
    if (exponent_form) {
        printf("%c%s%se%+d\n", digits[0], digits[1] ? "." : "", digits + 1, decpt - 1);
    } else if (decpt <= 0) {
        printf("0.");
        zeros(-decpt);
        printf("%s\n", digits);
    } else if ((size_t)decpt >= strlen(digits)) {
        printf("%s", digits);
        zeros(decpt - (int)strlen(digits));
        printf("\n");
    } else {
        printf("%.*s.%s\n", decpt, digits, digits + decpt);
    }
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
        for (int i = 1; i + 1 < argc; i += 2) show_both(strtold(argv[i], NULL), atoi(argv[i + 1]));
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
