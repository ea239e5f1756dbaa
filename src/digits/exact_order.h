// The order of x * 2^binary_exponent and n * 10^decimal_exponent, exactly, for the shortest
// digits' boundaries where their 128-bit scaling leaves it open: one big number, the side that
// holds the power of five, and a shifted two-word number against it.
//
// order_of_scaled({0, 3}, -1, 0, {0, 1}) is +1 (1.5 > 1); order_of_scaled({0, 1}, 0, -1, {0, 10})
// is 0 (1 = 10 * 10^-1); order_of_scaled({0, 1}, -16445, -4951, {0, 4}) is -1 (2^-16445 =
// 3.6e-4951 < 4e-4951).
#pragma once

#include "arithmetic/wide_integer.h"

namespace qefgcvt {

// The widest power of ten the shortest digits scale by, either way: 10^-4952 .. 10^4952.
inline constexpr int kMaxOrderedDecimalExponent = 4952;

// -1, 0 or +1 as x * 2^binary_exponent is below, equal to or above n * 10^decimal_exponent, for
// x and n below 2^70 and |decimal_exponent| <= kMaxOrderedDecimalExponent.
int order_of_scaled(Uint128 x, int binary_exponent, int decimal_exponent, Uint128 n) noexcept;

}  // namespace qefgcvt
