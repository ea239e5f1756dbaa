// The platform's C library as formatter: snprintf with "%.*Lf" and "%.*Le".
//
// PlatformFormatter::fixed(0.125L, 2, buf, 8) writes "0.12" (ties to even under the default
// mode) and returns 4. See formatter.h for the contract. Beyond it: each member holds the
// caller's floating-point environment (held_environment.h) around the platform's functions,
// which may raise any exception and whose rounding mode it sets, so it traps nothing and returns
// with the flags, masks, rounding and precision as it found them.
#pragma once

#include <cstddef>

namespace qefgcvt {

struct PlatformFormatter {
    static int fixed(long double v, int precision, char* buf, size_t len) noexcept;
    static int scientific_exponent(long double v, int ndigit, char* buf, size_t len) noexcept;
};

}  // namespace qefgcvt
