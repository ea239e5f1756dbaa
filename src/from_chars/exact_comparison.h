// The exact decision: a decimal text against a binary number t * 2^e (t below 2^65), never
// holding the text as one number: an integer boundary against the text's integer digits (at
// most 4934) made binary, a fraction against its own decimal digits as they come (at most about
// 11,520 of them, then whether any digit left in the text is nonzero). Both in words of 64 bits,
// 19 digits at a time, where the target has 128-bit products (else 32 bits, 9 digits), the text
// read eight digits at a time. Time linear in the digits it reads, within about 2.1 KiB of stack.
//
// compare_with_text(digits of "0.5" (point -1), {0, 1}, -1) is 0; of "0.50001", 1.
#pragma once

#include <cstdint>

#include "arithmetic/wide_integer.h"
#include "from_chars/significand_text.h"

namespace qefgcvt::from_chars {

// The sign of x - t * 2^e for x > 0 the digits of `text` with the first at 10^point.
int compare_with_text(const SignificandText& text, int64_t point, Uint128 t, int e) noexcept;

}  // namespace qefgcvt::from_chars
