// The leading significant digits of a magnitude, correctly rounded in a direction, and the
// decimal exponent of the rounded value: d.ddd x 10^e. A fast path to nearest, then the exact
// path: its exponent comes settled from decimal_exponent.h, its digits from the native
// formatter's fixed digits at the places that leave n of them, or, for values of 10^n and more,
// from the integer part rounded at its n-th digit (in a word below 2^64, else on its big
// decimal integer).
//
// significant_digits({0xC000000000000000, -63} (1.5), 1, kNearestEven, buf) writes "2" and
// returns 0; 9.96 with 2 digits writes "10" and returns 1; 2^64 with 3 digits writes "184" and
// returns 19; 2^-16445 with 4 digits writes "3645" and returns -4951.
#pragma once

#include <cstddef>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "digits/fast_significant_digits.h"

namespace qefgcvt {

// The most significant digits any magnitude has: (2^63 - 1) * 2^-16445, the largest denormal,
// from its first digit at 10^-4932 down to its last at 10^-16445. Beyond them all are zeros.
inline constexpr int kMaxSignificantDigits = 16445 - 4932 + 1;
static_assert(kMaxSignificantDigits == 11514);

// The bytes the digits' buffer holds for n digits: they are made there as the digits at the
// places that leave n of them, which may come one too many where the exponent is the lower
// one of two, and one more where they carry, with a terminator.
constexpr size_t significant_digits_room(int n) noexcept { return static_cast<size_t>(n) + 4; }

// The exact path of significant_digits below, for any n and direction.
int exact_significant_digits(Magnitude v, int n, Direction direction, char* buf,
                             size_t bytes) noexcept;

// For v > 0 and 1 <= n <= kMaxSignificantDigits: the first n significant digits of v rounded
// in `direction` at buf[0 .. n), buf holding `bytes` >= significant_digits_room(n) (the digits
// are made there and may take all of them); returns the
// decimal exponent of the rounded value. To nearest at up to 19 digits from one 128-bit scaling
// where it decides them (fast_significant_digits.h), else exactly.
// One out-of-line copy with the fast path inside it.
[[gnu::noinline, gnu::flatten]] inline int significant_digits(Magnitude v, int n,
                                                             Direction direction,
                                                             char* buf,
                                                             size_t bytes) noexcept {
    int exponent;
    if (direction == Direction::kNearestEven && n <= kMaxFastSignificantDigits &&
        fast_significant_digits(v, n, buf, &exponent))
        return exponent;
    return exact_significant_digits(v, n, direction, buf, bytes);
}

}  // namespace qefgcvt
