// A scanned number's value, rounded in a direction: the decimal reading (the short path, inline,
// which the readers try first and store themselves; read_number, for what it leaves undecided,
// the fast path and the exact decision where that leaves two candidates: the seam in
// read_decimal) and the hex reading (exact from its first 32 nibbles and whether any later one
// is nonzero).
//
// read_number(scan of "0x1.8p1") in any direction is {0xC000000000000000, -62}, exact.
#pragma once

#include "from_chars/binary_rounding.h"
#include "from_chars/short_decimal.h"
#include "from_chars/text_pattern.h"

namespace qefgcvt::from_chars {

// For a number of kind kDecimal, not zero: short_decimal's reading where the prefix holds every
// significant digit in one word and the exponent is small, a normal number; else undecided.
inline ShortDecimal read_short_decimal(const ScannedNumber& n, Direction direction) noexcept {
    const int64_t q = prefix_exponent(n);
    if (n.low_digits != 0 || q < kShortMinExponent || q > kShortMaxExponent) return {{0, 0}, true};
    return short_decimal(n.high, static_cast<int>(q), direction);
}

// For a number of kind kDecimal or kHex, not zero; of kind kDecimal, one that
// read_short_decimal leaves undecided.
Rounded read_number(const ScannedNumber& n, Direction direction) noexcept;

}  // namespace qefgcvt::from_chars
