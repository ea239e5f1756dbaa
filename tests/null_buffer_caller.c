/* A caller that tests its own pointer after a call with a null buffer: each call must return -1
 * with errno EINVAL, and the caller's test must still see the pointer null. Built as C and as
 * C++, in GNU and ISO modes, at every optimisation level, with the platform's <stdlib.h> included
 * before the library's header (STDLIB_FIRST) or after it, by tests/null_buffer_matrix.sh; prints
 * one line and exits 0 when every check holds. */
#ifdef STDLIB_FIRST
#include <stdlib.h>
#endif
#include "qefgcvt_r.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* "given" where the compiler took the pointer for non-null after the call. */
static const char *seen(const char *p) { return p ? "given" : "NULL"; }

int main(void) {
    char *volatile none = NULL;
    char *p = none;
    int decpt = 0, sign = 0;
    errno = 0;
    const int fixed = qfcvt_r(1.5L, 2, &decpt, &sign, p, 32);
    const int fixed_errno = errno;
    const char *fixed_seen = seen(p);
    errno = 0;
    const int exponent = qecvt_r(1.5L, 2, &decpt, &sign, p, 32);
    const int exponent_errno = errno;
    const char *exponent_seen = seen(p);
    printf("qfcvt_r %d %s %s, qecvt_r %d %s %s\n", fixed, fixed_errno == EINVAL ? "EINVAL" : "?",
           fixed_seen, exponent, exponent_errno == EINVAL ? "EINVAL" : "?", exponent_seen);
    return fixed == -1 && fixed_errno == EINVAL && strcmp(fixed_seen, "NULL") == 0 &&
                   exponent == -1 && exponent_errno == EINVAL &&
                   strcmp(exponent_seen, "NULL") == 0
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
