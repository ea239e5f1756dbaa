// The leading significant digits of a magnitude rounded in a direction, their trailing zeros
// trimmed, made in a buffer that holds only what is kept: the digits come in order from the
// integer's decimal words or the fraction's big number (bignum.h, decimal_bignum.h), those beyond
// the buffer remembered only as far as a run of zeros or of nines, which the rounding may leave
// or carry. For texts that keep fewer digits than they round at.
//
// trimmed_significant_digits(1 + 2^-63, 18, kNearestEven, buf, 1) is the text "1" at buf with
// exponent 0 (1.00000000000000000011 at 18 digits is 1.00000000000000000); 1.5 at 30 digits
// into 1 byte is none ("15" does not fit).
#pragma once

#include <cstddef>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "digits/decimal_digits.h"

namespace qefgcvt {

// For v > 0 and n >= 1: the first n significant digits of v rounded in `direction`, less their
// trailing zeros, as text at buf[0 .. count) with count <= room, and the decimal exponent of the
// rounded value; none where more than room digits remain.
DecimalDigits trimmed_significant_digits(Magnitude v, int n, Direction direction, char* buf,
                                         size_t room) noexcept;

}  // namespace qefgcvt
