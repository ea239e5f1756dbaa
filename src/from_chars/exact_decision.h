// The exact decision between the two roundings the fast path leaves (decimal_estimate.h): the
// text against the boundary between them, which the direction sets (the midpoint to nearest, the
// upper value toward zero, the lower away from it), and where the result is a subnormal or
// 2^-16382, the text against the result itself (inexact?) and against the boundary of 64-bit
// rounding with an unbounded exponent (tiny?), which errno needs.
//
// decide(digits of "0.5" (point -1), {low 0.49999.. rounded, high 0.5}, kTowardZero) is 0.5,
// exact.
#pragma once

#include "from_chars/binary_rounding.h"
#include "from_chars/decimal_estimate.h"
#include "from_chars/significand_text.h"

namespace qefgcvt::from_chars {

Rounded decide(const SignificandText& text, int64_t point, const Estimate& estimate,
               Direction direction) noexcept;

}  // namespace qefgcvt::from_chars
