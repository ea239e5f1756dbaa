// The fast path of a decimal text: the first 38 significant digits w (the text is w * 10^q, or
// less than one unit of w above it where a digit past them is nonzero) times the powers-of-five
// table's 128-bit 5^q, the product's top 128 bits: a lower bound of the text, and an upper one
// 2^-120 of it above (the table's error below 3 units in 2^127, the truncations below one each,
// the digits past w below 10^-37 of it). Each bound rounded in the direction: where they round
// alike the text does too (rounding is monotone); else the text's rounding is the lower's or the
// one next above it, which the exact decision (exact_decision.h) settles.
//
// For "0.1": w = 1, q = -1, both bounds round to nearest as 0xCCCCCCCCCCCCCCCD * 2^-67.
#pragma once

#include "from_chars/binary_rounding.h"
#include "from_chars/text_pattern.h"

namespace qefgcvt::from_chars {

struct Estimate {
    Rounded low;   // the lower bound rounded
    Rounded high;  // the upper bound rounded
    bool exact;    // the lower bound is the text itself (low is its rounding, inexact told)
};

// For a nonzero decimal text whose first digit lies at 10^-4952 .. 10^4932.
Estimate estimate_decimal(const ScannedNumber& n, Direction direction) noexcept;

}  // namespace qefgcvt::from_chars
