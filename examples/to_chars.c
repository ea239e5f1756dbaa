/* Prints each VALUE (read as a long double) in the four formats of qefgcvt_to_chars at PRECISION,
 * as std::to_chars writes them:
 *
 *   to_chars PRECISION VALUE...   e.g. to_chars 3 1.5 -98.761 1e4000
 *
 * The buffer holds the text of any value in any format at up to kMaxPrecision; a precision beyond
 * it is refused, not converted.
 */
#include <stdio.h>
#include <stdlib.h>

#include "qefgcvt_charconv.h"

enum { kMaxPrecision = 100 };

int main(int argc, char *argv[]) {
    static const char *const names[] = {"scientific", "fixed", "general", "hex"};
    char buf[QEFGCVT_TO_CHARS_FIXED_SIZE(kMaxPrecision)]; /* the largest of the four */
    int precision, i, format;
    if (argc < 3 || (precision = atoi(argv[1])) > kMaxPrecision) {
        fprintf(stderr, "usage: to_chars PRECISION VALUE..., PRECISION at most %d\n", kMaxPrecision);
        return 2;
    }
    for (i = 2; i < argc; ++i) {
        const long double value = strtold(argv[i], NULL);
        for (format = QEFGCVT_SCIENTIFIC; format <= QEFGCVT_HEX; ++format) {
            const char *end = qefgcvt_to_chars(buf, buf + sizeof buf, value, format, precision);
            if (end == NULL) {
                printf("%s %s: does not fit\n", argv[i], names[format - 1]);
                return 1;
            }
            printf("%s %s: %.*s\n", argv[i], names[format - 1], (int)(end - buf), buf);
        }
    }
    return 0;
}
