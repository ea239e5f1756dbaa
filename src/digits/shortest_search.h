// The search behind shortest_digits.h: the interval of the values that read back, scaled to a
// decimal place by one 128-bit power of ten, its comparisons taken from the scaled bounds where
// they decide and settled exactly (exact_order.h) where they do not.
//
// shortest::search(v, text) gives what shortest_digits(v, text) gives, for every v > 0;
// shortest::order(scaled(interval_of(v), q).upper, n) is order_of_scaled's answer for its bound.
#pragma once

#include <bit>
#include <cstdint>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/decimal.h"
#include "digits/exact_order.h"
#include "arithmetic/powers_of_five.h"
#include "arithmetic/scaled_magnitude.h"
#include "digits/shortest_digits.h"

namespace qefgcvt {

namespace shortest {


// ---- two-word integers ----

constexpr bool less(Uint128 a, Uint128 b) noexcept {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}
constexpr bool equal(Uint128 a, Uint128 b) noexcept { return a.high == b.high && a.low == b.low; }
constexpr Uint128 plus(Uint128 a, uint64_t b) noexcept {
    const uint64_t low = a.low + b;
    return {a.high + (low < b), low};
}
constexpr Uint128 minus_one(Uint128 a) noexcept { return {a.high - (a.low == 0), a.low - 1}; }

// ---- a scaled bound: Y = x * 2^binary_exponent / 10^decimal_exponent ----

// Y within [integer + fraction / 2^64, integer + (fraction + slack) / 2^64), and what Y is
// exactly, x = 4 * significand + offset, for the comparisons that range leaves open.
struct Scaled {
    Uint128 integer;
    uint64_t fraction;
    uint64_t slack;
    uint64_t significand;
    int offset;
    int binary_exponent;
    int decimal_exponent;

    Uint128 x() const noexcept {
        const Uint128 four{significand >> 62, significand << 2};
        const uint64_t low = four.low + static_cast<uint64_t>(offset);
        // offset -2 .. 2 against a multiple of 4: a carry up, or a borrow down
        return {four.high + (offset > 0 && low < four.low) - (offset < 0 && low > four.low), low};
    }
};

// Y * 10: the same bound one decimal place down.
inline Scaled times_ten(const Scaled& y) noexcept {
    const Uint128 f = multiply(y.fraction, 10);
    Uint128 i = multiply(y.integer.low, 10);
    i.high += y.integer.high * 10;
    return {plus(i, f.high), f.low, y.slack * 10, y.significand, y.offset, y.binary_exponent,
            y.decimal_exponent - 1};
}

// -1, 0 or +1 as Y is below, equal to or above n: from the scaled bound where it decides,
// else exactly.
[[gnu::always_inline]] inline int order(const Scaled& y, Uint128 n) noexcept {
    if (!less(y.integer, n)) {  // n <= integer <= Y
        if (!equal(y.integer, n) || y.fraction != 0) return 1;
    } else {
        const Uint128 next = plus(y.integer, 1);
        if (less(next, n)) return -1;                       // Y < integer + 2 <= n
        if (y.fraction < ~uint64_t{0} - y.slack + 1) return -1;  // Y < integer + 1 = n
    }
    return order_of_scaled(y.x(), y.binary_exponent, y.decimal_exponent, n);
}

// ---- the digits ----

// The value 4 * significand, the upper bound 4 * significand + 2 and the lower 4 * significand - 1
// or - 2, in units of 2^binary_exponent.
struct Interval {
    uint64_t significand;
    bool narrow_below;            // the lower bound 4 * significand - 1
    int binary_exponent;
    bool closed;
};

// x * 2^binary_exponent / 10^decimal_exponent for each of the interval's three, with its bound.
struct ScaledInterval {
    Scaled lower, value, upper;
    Uint128 nearer_gap;  // the nearer bound's distance from the value, at most its truth
};

// The three scaled to 10^decimal_exponent (scaled_magnitude.h), for an upper bound below 2^64
// there: the value from its significand, the half gaps from the power alone (2 or 1 units of
// 2^binary_exponent, that is of 2^(e - 1) or 2^(e - 2)), cut alike. The value lies below its
// truth by less than 7 units, the gap by less than one and a trace; the upper bound is value +
// gap, below the truth by less than 9 units; the lower, value - gap less 2 units, by more than 0
// and less than 10.
inline ScaledInterval scaled(const Interval& v, int decimal_exponent) noexcept {
    constexpr uint64_t kSlack = kScaledMagnitudeSlack + 3;
    const ScaledMagnitude value = scaled_magnitude(v.significand, v.binary_exponent + 2, decimal_exponent);
    const Uint128 five = value.five.significand;
    const Uint128 gap = window_of(five.low, five.high, 0, value.cut + 1);
    const Uint128 below = v.narrow_below ? window_of(five.low, five.high, 0, value.cut + 2) : gap;
    const Uint128 fixed{value.integer, value.fraction};
    const auto sum = [](Uint128 a, Uint128 b) {
        const uint64_t l = a.low + b.low;
        return Uint128{a.high + b.high + (l < a.low), l};
    };
    const auto difference = [](Uint128 a, Uint128 b) {
        return Uint128{a.high - b.high - (a.low < b.low), a.low - b.low};
    };
    const Uint128 upper = sum(fixed, gap);
    const Uint128 lower = difference(difference(fixed, below), {0, 2});
    const auto at = [&](Uint128 f, int offset) {
        return Scaled{{0, f.high}, f.low, kSlack, v.significand, offset, v.binary_exponent,
                      decimal_exponent};
    };
    return {at(lower, v.narrow_below ? -1 : -2), at(fixed, 0), at(upper, 2), below};
}

// Writes n > 0 in decimal to end at text[end]; returns where its digits begin. All twenty digits
// at once, leading zeros included, with no branch on n.
inline int write_ending_at(uint64_t n, char* text, int end) noexcept {
    QEFGCVT_ASSERT(n != 0 && end >= 20);
    write_twenty_digits(n, text + end - 20);
    return end - decimal_length(n);
}

enum class Found { kDigits, kNone };

// The digits at 10^(q + 1) or 10^q, for an interval at most 10^(q + 1) wide and, where it is
// at least 10^q wide, holding an integer at 10^q: kNone where it holds none (an interval narrower
// than 10^q).
inline Found digits_at(const Interval& v, int q, char* text, DecimalDigits& out) noexcept {
    const ScaledInterval s = scaled(v, q + 1);
    // The largest integer in the interval at 10^(q + 1), if any: the one with fewest digits.
    const Uint128 top = s.upper.integer;
    const int above = order(s.upper, plus(top, 1));
    Uint128 u = top;
    if (above > 0 || (above == 0 && v.closed)) {
        u = plus(top, 1);
    } else if (!v.closed && order(s.upper, top) == 0) {
        u = minus_one(top);
    }
    const int lower = order(s.lower, u);
    if (lower < 0 || (lower == 0 && v.closed)) {
        QEFGCVT_ASSERT(u.high == 0 && u.low != 0);
        const int first = write_ending_at(u.low, text, 20);
        int end = 20;
        while (text[end - 1] == '0') --end;
        out = DecimalDigits::of_text(text + first, end - first, q + 1 + (20 - first) - 1);
        return Found::kDigits;
    }
    // At 10^q: the integer nearest the value, a tie to even, moved into the interval. It is
    // 10 * (the value's integer at 10^(q + 1)) + last, last within -1 .. 10.
    const Scaled value = times_ten(s.value);
    // Against the half: above where the fraction is (the truth lies above it), below where it
    // is more than the slack under it, else decided exactly.
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    int half = value.fraction > kHalf ? 1 : value.fraction < kHalf - value.slack ? -1 : 0;
    if (half == 0) {
        const Uint128 twice_integer{(value.integer.high << 1) | (value.integer.low >> 63),
                                    value.integer.low << 1};
        half = order_of_scaled(value.x(), value.binary_exponent + 1, value.decimal_exponent,
                               plus(twice_integer, 1));
    }
    int last = static_cast<int>(value.integer.low - s.value.integer.low * 10);
    if (half > 0 || (half == 0 && (last & 1) != 0)) ++last;
    const uint64_t tens = s.value.integer.low;
    // The nearest integer lies within a half of the value: inside the interval wherever both
    // bounds lie more than a half from it at 10^q (the nearer's gap at most its truth).
    const Uint128 reach = multiply(s.nearer_gap.low, 10);
    const bool inside =
        s.nearer_gap.high != 0 || reach.high != 0 || reach.low > (uint64_t{1} << 63);
    if (!inside) {
        const Scaled upper = times_ten(s.upper), below = times_ten(s.lower);
        const auto at = [&](int digit) {
            return plus(multiply(tens, 10), static_cast<uint64_t>(digit));
        };
        const auto over = [&](int digit) {
            const int o = order(upper, at(digit));
            return o < 0 || (o == 0 && !v.closed);
        };
        const auto under = [&](int digit) {
            const int o = order(below, at(digit));
            return o > 0 || (o == 0 && !v.closed);
        };
        if (over(last)) {
            if (under(--last)) return Found::kNone;
        } else if (under(last)) {
            if (over(++last)) return Found::kNone;
        }
    }
    // No multiple of 10 lies in the interval: the first step would have found it.
    QEFGCVT_ASSERT(last >= -1 && last <= 9 && last != 0);
    const uint64_t high = last < 0 ? tens - 1 : tens;
    const char final_digit = static_cast<char>('0' + (last < 0 ? last + 10 : last));
    const int first = high == 0 ? 20 : write_ending_at(high, text, 20);
    text[20] = final_digit;
    out = DecimalDigits::of_text(text + first, 21 - first, q + (21 - first) - 1);
    return Found::kDigits;
}

// The count of '0's that end the twenty digits text[0 .. 20): 20 where all of them are.
inline int trailing_zero_digits(const char* text) noexcept {
    // The last sixteen at once, as write_twenty_digits stored them.
    int zeros = trailing_zero_chars_of_sixteen(text + 4);
    if (zeros != 16) [[likely]] return zeros;
    while (zeros < 20 && text[19 - zeros] == '0') ++zeros;
    return zeros;
}

// What digits_at(v, q, text, out) gives, where the scaled bounds decide every comparison it
// makes and it finds the digits at its first place or the nearest at 10^q inside the interval
// (so at most one call of digits_at): true and the digits in out; else false, out unchanged.
// Both candidates are made and one is taken with no branch on which: for targets with 64-bit
// words, which the search asks first.
inline bool decided_digits(const Interval& v, int q, char* text, DecimalDigits& out) noexcept {
    const ScaledInterval s = scaled(v, q + 1);
    const uint64_t slack = s.upper.slack;
    // The upper bound strictly between top and top + 1 (order against both decided): its
    // fraction nonzero and below 2^64 - slack. Then digits_at takes u = top.
    const uint64_t top = s.upper.integer.low;
    const bool upper_decided = s.upper.fraction - 1 < ~uint64_t{0} - slack;
    // The lower bound surely below top (found: the digits of top), or surely above it.
    const uint64_t low = s.lower.integer.low, low_fraction = s.lower.fraction;
    const bool found = (low < top) & ((top - low > 1) | (low_fraction < 0 - slack));
    const bool above = (low > top) | ((low == top) & (low_fraction != 0));
    // At 10^q: the value's next digit, rounded by the fraction after it against a half where
    // that decides, and inside the interval where the nearer bound is more than a half away.
    const uint64_t tens = s.value.integer.low;
    const Uint128 next = multiply(s.value.fraction, 10);
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    const uint64_t next_slack = s.value.slack * 10;
    const bool half_decided = (next.low > kHalf) | (next.low < kHalf - next_slack);
    const Uint128 reach = multiply(s.nearer_gap.low, 10);
    const bool inside = (s.nearer_gap.high != 0) | (reach.high != 0) | (reach.low > kHalf);
    if (!(upper_decided & (found | (above & half_decided & inside)))) return false;
    const int last = static_cast<int>(next.high) + (next.low > kHalf);
    QEFGCVT_ASSERT(found || (last >= 1 && last <= 9));  // no multiple of 10 inside: not found
    const uint64_t high = found ? top : tens;
    const bool none = high == 0;  // a single digit at 10^q
    const int length = decimal_length(high);
    write_twenty_digits(high, text);
    const int zeros = trailing_zero_digits(text);
    text[20] = static_cast<char>('0' + last);
    out = DecimalDigits::of_text(text + 20 - length + none,
                                 found ? length - zeros : length + 1 - none, q + length - none);
    return true;
}

// The values that read back as v > 0: the neighbours' midpoints in units of 2^(e - 2), 4m -+ 2,
// or 4m - 1 below a power of two whose lower neighbour is half as far; closed where m is even.
inline Interval interval_of(Magnitude v) noexcept {
    QEFGCVT_ASSERT(v.significand != 0);
    const uint64_t m = v.significand;
    const bool narrow_below = m == kIntegerBit && v.exponent > kMinExponent;
    return {m, narrow_below, v.exponent - 2, (m & 1) == 0};
}

inline DecimalDigits search(Magnitude v, char* text) noexcept {
    const Interval interval = interval_of(v);
    DecimalDigits out;
    int q = floor_log10_pow2(v.exponent);  // 10^q <= 2^e, the interval's width, < 10^(q + 1)
    if (decided_digits(interval, q, text, out)) return out;
    if (digits_at(interval, q, text, out) == Found::kNone) {
        QEFGCVT_ASSERT(interval.narrow_below);  // 3/4 of 2^e may be below 10^q
        const Found found = digits_at(interval, q - 1, text, out);
        QEFGCVT_ASSERT(found == Found::kDigits);
        (void)found;
    }
    return out;
}

}  // namespace shortest


}  // namespace qefgcvt
