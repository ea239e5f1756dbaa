// The platform's C library as formatter: snprintf with "%.*Lf" and "%.*Le".
//
// PlatformFormatter::fixed(0.125L, 2, buf, 8) writes "0.12" (ties to even under the default
// mode) and returns 4. See formatter.h for the contract.
#pragma once

#include <cstddef>

namespace qefgcvt {

struct PlatformFormatter {
    static int fixed(long double v, int precision, char* buf, size_t len) noexcept;
    static int scientific_exponent(long double v, int ndigit, char* buf, size_t len) noexcept;
};

}  // namespace qefgcvt
