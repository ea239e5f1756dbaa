/* The C header compiled as C99, warning-free: a call from C. */
#include "qefgcvt_charconv.h"

char *qefgcvt_to_chars_from_c(char *first, char *last, long double value, int format,
                              int precision);

char *qefgcvt_to_chars_from_c(char *first, char *last, long double value, int format,
                              int precision) {
    return qefgcvt_to_chars(first, last, value, format, precision);
}
