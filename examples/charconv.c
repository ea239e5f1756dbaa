/* Text both ways: reads each VALUE with qefgcvt_strtold, writes it in the four formats of
 * qefgcvt_to_chars at PRECISION and in the shortest form, and reads each text back with
 * qefgcvt_from_chars in its format, showing the value it reads (in the shortest form):
 *
 *   charconv PRECISION VALUE...   e.g. charconv 3 1.5 -98.761 1e-5
 *
 * The shortest text reads back as the value itself; a text that does not is reported and the
 * program fails. The buffer holds the text of any value in any format at up to kMaxPrecision; a
 * precision beyond it is refused, not converted.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qefgcvt_charconv.h"

enum { kMaxPrecision = 100 };

/* Prints " NAME: TEXT -> READ", READ the shortest text of what [text, end) reads back as in
 * format; returns whether it reads back whole as value (any NaN as a NaN). */
static int show(const char *name, const char *text, const char *end, int format, long double value) {
    char read_text[QEFGCVT_TO_CHARS_SHORTEST_SIZE];
    long double read = 0;
    const struct qefgcvt_from_chars_result r = qefgcvt_from_chars(text, end, &read, format);
    const char *read_text_end =
        qefgcvt_to_chars_shortest(read_text, read_text + sizeof read_text, read, QEFGCVT_PLAIN);
    printf(" %s: %.*s -> %.*s", name, (int)(end - text), text, (int)(read_text_end - read_text),
           read_text);
    return r.ec == 0 && r.ptr == end &&
           (isnan(read) ? isnan(value) : memcmp(&read, &value, 10) == 0);
}

int main(int argc, char *argv[]) {
    static const char *const names[] = {"scientific", "fixed", "general", "hex"};
    char buf[QEFGCVT_TO_CHARS_FIXED_SIZE(kMaxPrecision)]; /* the largest of the four */
    int precision, i, format;
    if (argc < 3 || (precision = atoi(argv[1])) > kMaxPrecision) {
        fprintf(stderr, "usage: charconv PRECISION VALUE..., PRECISION at most %d\n", kMaxPrecision);
        return 2;
    }
    for (i = 2; i < argc; ++i) {
        const long double value = qefgcvt_strtold(argv[i], NULL);
        const char *end;
        printf("%s\n", argv[i]);
        for (format = QEFGCVT_SCIENTIFIC; format <= QEFGCVT_HEX; ++format) {
            end = qefgcvt_to_chars(buf, buf + sizeof buf, value, format, precision);
            if (end == NULL) {
                printf(" %s: does not fit\n", names[format - 1]);
                return 1;
            }
            show(names[format - 1], buf, end, format, value);
            putchar('\n');
        }
        end = qefgcvt_to_chars_shortest(buf, buf + sizeof buf, value, QEFGCVT_GENERAL);
        if (!show("shortest", buf, end, QEFGCVT_GENERAL, value)) {
            printf(", not the value\n");
            return 1;
        }
        printf(", the value\n");
    }
    return 0;
}
