// A C++ program built against the installed library: the header declares the functions with C
// linkage and noexcept.
#include "checks.h"

int main() {
    int decpt, sign;
    char buf[8];
    static_assert(noexcept(qfcvt_r(1.0L, 2, &decpt, &sign, buf, sizeof buf)) &&
                      noexcept(qecvt_r(1.0L, 2, &decpt, &sign, buf, sizeof buf)),
                  "the conversions throw nothing");
    return run_checks() != 0;
}
