/* Links the shared library and defines functions of its four exported names, which the dynamic
 * linker binds first. The library's conversions must still reach its own code: qecvt_r (through
 * the header, qefgcvt_qecvt_r) gives "347" with decpt 3, and no function of the program runs. */
#include <stddef.h>

/* Defined before the header is included, which would rename qfcvt_r and qecvt_r. */
static int interposer_calls;
#define INTERPOSER(name)                                                                      \
    int name(long double value, int ndigit, int *decpt, int *sign, char *buf, size_t len);   \
    int name(long double value, int ndigit, int *decpt, int *sign, char *buf, size_t len) {  \
        (void)value, (void)ndigit, (void)decpt, (void)sign, (void)buf, (void)len;             \
        ++interposer_calls;                                                                   \
        return -1;                                                                            \
    }
INTERPOSER(qfcvt_r)
INTERPOSER(qecvt_r)
INTERPOSER(qefgcvt_qfcvt_r)

#include <stdio.h>
#include <string.h>

#include "qefgcvt_r.h"

int main(void) {
    char buf[32];
    int decpt = 0, sign = 0;
    int status = qecvt_r(347.0L, 3, &decpt, &sign, buf, sizeof buf);
    if (status != 0 || strcmp(buf, "347") != 0 || decpt != 3 || sign != 0 || interposer_calls) {
        printf("qecvt_r: status %d, \"%s\", decpt %d, interposers called %d times\n", status,
               status == 0 ? buf : "", decpt, interposer_calls);
        return 1;
    }
    printf("qecvt_r bound to the library's own conversions\n");
    return 0;
}
