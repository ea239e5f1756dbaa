/* A C caller, built optimised: the null-buffer check must survive the optimiser on both sides. */
#include <errno.h>
#include <stddef.h>

#include "qefgcvt_r.h"

int c_caller_null_buffer_fails(void) {
    char *volatile none = NULL;
    int decpt = 7, sign = 7;
    errno = 0;
    if (qfcvt_r(1.5L, 2, &decpt, &sign, none, 32) != -1 || errno != EINVAL) return 0;
    errno = 0;
    if (qecvt_r(1.5L, 2, &decpt, &sign, none, 32) != -1 || errno != EINVAL) return 0;
    errno = 0;
    if (qecvt_r(1.5L, 0, &decpt, &sign, none, 32) != -1 || errno != EINVAL) return 0;
    return decpt == 7 && sign == 7;
}
