/* A C program built against the installed libqefgcvt_charconv: text both ways. */
#include "to_chars_checks.h"
#define QTEST_READING_TO_NEAREST /* the library needs no math library, nor does this program */
#include "../reading_cases.h"

int main(void) { return run_to_chars_checks() + run_reading_cases() != 0; }
