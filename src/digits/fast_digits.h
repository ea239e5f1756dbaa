// The fast path of the digits at places: the answer of digits/placed_digits.h in 64/128-bit
// arithmetic (fast_fixed.h), for magnitudes and places within its reach: at most 19 places and
// an integer part below 2^64. Its digits always start at buf[0].
//
// fast_digits({0xC000000000000000, -63} (1.5), kNearestEven, DigitRoom::bare(2, 64), buf)
// writes "150": {0, 0, 3, 1}; 0.012 at 3 places writes "12": {0, 0, 2, -1}. Where room says the
// text does not fit it writes nothing: {-1, 0, 0, 0}.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "digits/digit_room.h"
#include "arithmetic/decimal.h"
#include "digits/fast_fixed.h"
#include "digits/placed_digits.h"

namespace qefgcvt {

// The scratch text of the twenty-digit writer: the integer part's (or the one number's) 20
// digits at [0, 20), the fraction's `places` after them, zeros beyond; the digit result is a run
// of it that ends at 20 or 20 + places.
inline constexpr int kPointInScratch = 20;   // the most digits of a 64-bit integer part
inline constexpr int kMostDigits = kPointInScratch + kMaxPowerOfTen64;  // 39
// What a buffer of at least kCopyBytes takes in one fixed copy from any first digit of the run.
inline constexpr int kCopyBytes = 40;  // kMostDigits and the terminator
inline constexpr int kScratchBytes = kMostDigits + kCopyBytes;

// n <= kMostDigits bytes from `from` to `to`, in overlapping words, for buffers too small for
// the fixed copy.
inline void copy_digits(char* to, const char* from, int n) noexcept {
    QEFGCVT_ASSERT(0 <= n && n <= kMostDigits);
    const auto copy = [&](int at, size_t bytes) { std::memcpy(to + at, from + at, bytes); };
    if (n >= 16) {
        copy(0, 16);
        if (n > 32) copy(16, 16);
        copy(n - 16, 16);
    } else if (n >= 8) {
        copy(0, 8);
        copy(n - 8, 8);
    } else if (n >= 4) {
        copy(0, 4);
        copy(n - 4, 4);
    } else if (n > 0) {
        copy(0, 1);
        copy(n / 2, 1);
        copy(n - 1, 1);
    }
}

// Whether fast_digits takes v at `places`.
[[gnu::always_inline]] inline bool within_fast_reach(Magnitude v, int places) noexcept {
    if (places > kMaxPowerOfTen64) return false;
    if (v.exponent < 0) [[likely]]
        return true;
    return v.exponent < 64 && v.significand <= (UINT64_MAX >> v.exponent);
}

// For v within_fast_reach at room.places. Inlined into both conversions.
[[gnu::always_inline]] inline PlacedDigits fast_digits(Magnitude v, Direction direction,
                                                       DigitRoom room, char* buf) noexcept {
    const int places = room.places;
    const uint64_t significand = v.significand;
    QEFGCVT_ASSERT(within_fast_reach(v, places));
    // The digits as one number n = integer * 10^places + fraction where that fits a word (always
    // so in [1, 10), as exponent notation asks), else the integer part and the fraction apart.
    uint64_t n = 0;
    FixedDecimal d{};
    const bool one_number = fast_fixed_number(significand, v.exponent, places, direction, &n);
    if (!one_number) fast_fixed(significand, v.exponent, places, direction, &d);

    // Apart, the integer part is never 0: the number would fit.
    const bool integer_zero = one_number && n < kPowersOfTen[places];
    const int number_digits = decimal_length(n);
    const int integer_digits = !one_number ? decimal_length(d.integer)
                               : integer_zero ? 1 : number_digits - places;
    if (!room.fits(static_cast<uint64_t>(integer_digits))) return PlacedDigits::no_room();

    // Where the integer is zero, n is the fraction: its digits from the first nonzero one.
    const int count = !one_number ? integer_digits + places : number_digits - (n == 0);
    const PlacedDigits placed{0, 0, count, count - places};
    if constexpr (!kWordsOf64Bits) {
        // Without 64-bit products (i686) fixed-work digits cost more than the branches they
        // save: the digits, as many as there are.
        if (one_number) {
            write_digits(n, count, buf);
        } else {
            write_digits(d.integer, integer_digits, buf);
            write_digits(d.fraction, places, buf + integer_digits);
        }
        return placed;
    }
    char scratch[kScratchBytes];
    // Zeros past the integer digits, in fixed-size stores: those the digits leave show as the
    // copy's tail beyond the run, and as the fraction's trailing zeros.
    std::memset(scratch + kPointInScratch, '0', kScratchBytes - kPointInScratch);
    int end = kPointInScratch;  // of the digits in the scratch text
    if (one_number) {
        write_twenty_digits(n, scratch);
    } else {
        // The fraction's digits as the last 19 of fraction * 10^(19 - places) < 10^19, whose
        // first of 20 (a zero) the integer part's last overwrites.
        write_twenty_digits(d.fraction * kPowersOfTen[kMaxPowerOfTen64 - places],
                            scratch + kPointInScratch - 1);
        write_twenty_digits(d.integer, scratch);
        end += places;
    }
    const int first = end - count;
    // A smaller buffer takes len - 1 bytes: the run at least (the digit result fits), and a
    // size known from len alone, so that the copy's branches do not wait on the digit count.
    if (room.len >= kCopyBytes)
        std::memcpy(buf, scratch + first, kCopyBytes);
    else
        copy_digits(buf, scratch + first, static_cast<int>(room.len) - 1);
    return placed;
}

}  // namespace qefgcvt
