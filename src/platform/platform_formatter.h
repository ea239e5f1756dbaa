// The platform's C library as formatter: snprintf with "%.*Lf" and "%.*Le" on the value encoded
// back into a long double.
//
// PlatformFormatter::fixed(decode(0.125L), 2, Direction::kNearestEven, buf, 8) writes "0.12"
// (ties to even under the default mode) and returns 4. See formatter.h for the contract; the
// direction is the caller's rounding mode, which snprintf follows itself. Beyond it: each member
// holds the caller's floating-point environment (held_environment.h) around the platform's
// functions, which may raise any exception and whose rounding mode it sets, so it traps nothing
// and returns with the flags, masks, rounding and precision as it found them.
#pragma once

#include <cstddef>

#include "common/rounding.h"
#include "conversion/decoded.h"

namespace qefgcvt {

struct PlatformFormatter {
    static int fixed(const Decoded& v, int precision, Direction direction, char* buf,
                     size_t len) noexcept;
    static int scientific_exponent(const Decoded& v, int ndigit, Direction direction, char* buf,
                                   size_t len) noexcept;
};

}  // namespace qefgcvt
