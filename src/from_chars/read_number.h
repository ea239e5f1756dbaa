// A scanned number's value, rounded in a direction: the decimal reading (the fast path, the
// exact decision where it leaves two candidates: the seam in read_decimal) and the hex reading
// (exact from its first 32 nibbles and whether any later one is nonzero).
//
// read_number(scan of "0x1.8p1") in any direction is {0xC000000000000000, -62}, exact.
#pragma once

#include "from_chars/binary_rounding.h"
#include "from_chars/text_pattern.h"

namespace qefgcvt::from_chars {

// For a number of kind kDecimal or kHex, not zero.
Rounded read_number(const ScannedNumber& n, Direction direction) noexcept;

}  // namespace qefgcvt::from_chars
