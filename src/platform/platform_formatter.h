// The platform's C library as formatter: snprintf with "%.*Lf" and "%.*Le" on the value encoded
// back into a long double, its text rewritten into the digit result (formatter.h).
//
// PlatformFormatter::fixed_digits({0x8000000000000000, -66} (0.125), kNearestEven,
// TextRoom(2, 8), &decpt, buf) formats "0.12" (ties to even under the default mode) and rewrites
// it in place into "12" with decpt 0. The direction is the caller's rounding mode, which
// snprintf follows itself. Each member holds the caller's floating-point environment
// (held_environment.h) around the platform's functions, which may raise any exception and whose
// rounding mode it sets, so it traps nothing and returns with the flags, masks, rounding and
// precision as it found them.
#pragma once

#include <cstddef>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "conversion/formatter.h"
#include "conversion/text_room.h"

namespace qefgcvt {

struct PlatformFormatter {
    static int fixed_digits(Magnitude v, Direction direction, TextRoom room, int* decpt,
                            char* buf) noexcept;
    static int scientific_digits(Magnitude v, int ndigit, Direction direction, int* decpt,
                                 char* buf, size_t len) noexcept;
    static const char* non_finite_text(const Decoded& v, char* scratch) noexcept;
};

}  // namespace qefgcvt
