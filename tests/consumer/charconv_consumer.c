/* A C program built against the installed libqefgcvt_charconv. */
#include "to_chars_checks.h"

int main(void) { return run_to_chars_checks() != 0; }
