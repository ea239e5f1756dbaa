/* A C program built against the installed library. */
#include "checks.h"

int main(void) { return run_checks() != 0; }
