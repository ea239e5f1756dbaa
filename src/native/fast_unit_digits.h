// The native formatter's digits of a magnitude in [1, 16) at up to 18 places, what exponent
// notation asks once it has normalised a value: the digit result of fixed_digits (formatter.h)
// with none of its questions about the integer part, which is one or two digits here.
//
// fast_unit_digits({0x9E00000000000000, -60} (9.875), kNearestEven, TextRoom(2, 64), &decpt, buf)
// writes "988" with decpt 1; 9.996 at 2 places carries: "1000" with decpt 2. It returns -1,
// writing nothing, where room says the text does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "arithmetic/wide_integer.h"
#include "conversion/formatter.h"
#include "digits/digit_room.h"
#include "arithmetic/decimal.h"

namespace qefgcvt {

// What a buffer of at least kUnitStoreBytes takes in fixed stores: the nineteen digits of a
// left-aligned number, the terminator over one of them or, at 18 places, past them where the
// room check saw a buffer of 21 bytes or more.
inline constexpr size_t kUnitStoreBytes = 19;

// For v within_unit_reach (formatter.h) at room.places. Inlined into exponent notation's
// conversion.
[[gnu::always_inline]] inline int fast_unit_digits(Magnitude v, Direction direction, DigitRoom room,
                                                   int* decpt, char* buf) noexcept {
    const int places = room.places;
    QEFGCVT_ASSERT(within_unit_reach(v, places));
    // n = round(v * 10^places) < 16 * 10^18 + 1 < 2^64, its bits below the point 60 to 63.
    const Uint128 product = multiply(v.significand, kPowersOfTen[places]);
    const SplitAtBit split = split_at_bit(product, -v.exponent);
    const uint64_t n = split.quotient + rounds_up(split.top >> 63 != 0, (split.top << 1) != 0,
                                                  direction, (split.quotient & 1) != 0);
    // 10^places <= n < 10^(places + 2): one integer digit, or two (v at 10 or more, or a carry).
    const bool two = n >= kPowersOfTen[places + 1];
    if (!room.fits(1 + static_cast<uint64_t>(two))) return -1;
    const int count = places + 1 + two;
    *decpt = 1 + two;
    // One integer digit: n * 10^(18 - places) has its first digit first of nineteen, and those
    // go to the buffer in fixed stores, the terminator over the first digit not shown.
    if (room.len >= kUnitStoreBytes && !two) [[likely]] {
        write_nineteen_digits(n * kPowersOfTen[kMostUnitPlaces - places], buf);
        buf[count] = '\0';
        return 0;
    }
    write_up_to_twenty_digits(n, count, buf);
    buf[count] = '\0';
    return 0;
}

}  // namespace qefgcvt
