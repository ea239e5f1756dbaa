/* Links the shared library and defines a qfcvt_r of its own, which the dynamic linker binds
 * first. qecvt_r must still reach the library's fixed conversion: "347" with decpt 3. */
#include <stdio.h>
#include <string.h>

#include "qefgcvt_r.h"

static int interposer_calls;

int qfcvt_r(long double value, int ndigit, int *decpt, int *sign, char *buf, size_t len) {
    (void)value, (void)ndigit, (void)decpt, (void)sign, (void)buf, (void)len;
    ++interposer_calls;
    return -1;
}

int main(void) {
    char buf[32];
    int decpt = 0, sign = 0;
    int status = qecvt_r(347.0L, 3, &decpt, &sign, buf, sizeof buf);
    if (status != 0 || strcmp(buf, "347") != 0 || decpt != 3 || sign != 0 || interposer_calls) {
        printf("qecvt_r: status %d, \"%s\", decpt %d, interposer called %d times\n", status,
               status == 0 ? buf : "", decpt, interposer_calls);
        return 1;
    }
    printf("qecvt_r bound to its own qfcvt_r\n");
    return 0;
}
