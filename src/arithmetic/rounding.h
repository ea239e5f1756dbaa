// Rounding a digit string by the caller's mode, decided exactly from what lies beyond its last
// digit.
//
// The formatter works on the magnitude, so upward and downward become "away from zero" or
// "toward zero" by the sign: direction_of(FE_UPWARD, true) is kTowardZero (-0.125 at two places
// is -0.12 upward). rounds_up(Tail::kHalf, kNearestEven, true) is true: 0.375 -> 0.38;
// increment("199", 3) makes it "200"; round_up("999", 3, &exponent) makes it "100", one more
// exponent.
#pragma once

#include <cfenv>
#include <cstdint>

namespace qefgcvt {

// What lies beyond the last digit, against half a unit of it.
enum class Tail { kZero, kBelowHalf, kHalf, kAboveHalf };

enum class Direction { kNearestEven, kAwayFromZero, kTowardZero };

inline Direction direction_of(int mode, bool negative) noexcept {
    switch (mode) {
        case FE_UPWARD: return negative ? Direction::kTowardZero : Direction::kAwayFromZero;
        case FE_DOWNWARD: return negative ? Direction::kAwayFromZero : Direction::kTowardZero;
        case FE_TOWARDZERO: return Direction::kTowardZero;
        default: return Direction::kNearestEven;
    }
}

// Whether the magnitude goes up by one unit of its last digit, which is odd or even, from the
// two bits that decide it: the half-unit bit of what lies beyond, and whether anything lies below
// that bit. Bitwise, so that the data make no branch.
inline constexpr bool rounds_up(bool half_bit, bool bits_below_half, Direction direction,
                                bool last_digit_odd) noexcept {
    switch (direction) {
        case Direction::kNearestEven: return half_bit & (bits_below_half | last_digit_odd);
        case Direction::kAwayFromZero: return half_bit | bits_below_half;
        case Direction::kTowardZero: return false;
    }
    return false;
}

// The same from the tail: kBelowHalf and kAboveHalf have bits below the half, kHalf and
// kAboveHalf the half bit.
inline constexpr bool rounds_up(Tail tail, Direction direction, bool last_digit_odd) noexcept {
    return rounds_up(tail == Tail::kHalf || tail == Tail::kAboveHalf,
                     tail == Tail::kBelowHalf || tail == Tail::kAboveHalf, direction,
                     last_digit_odd);
}

// What lies beyond a digit of an integer: `rest` < unit, the part of it below that digit, whose
// unit is an even number (a power of ten, 10 or more), and whether anything nonzero lies below
// rest too. tail_of(50, 100, false) is kHalf; tail_of(50, 100, true) kAboveHalf.
inline constexpr Tail tail_of(uint64_t rest, uint64_t unit, bool more) noexcept {
    const uint64_t half = unit / 2;
    if (rest == half) return more ? Tail::kAboveHalf : Tail::kHalf;
    if (rest > half) return Tail::kAboveHalf;
    return rest != 0 || more ? Tail::kBelowHalf : Tail::kZero;
}

// Adds one unit of the last digit to digits[0 .. count); returns whether it carried out of
// them (all nines: they read 0...0).
inline bool increment(char* digits, int count) noexcept {
    for (int i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Adds one unit of the last digit to the significant digits d.dd x 10^exponent at
// digits[0 .. count): 9.99 becomes 1.00, the exponent one more.
inline void round_up(char* digits, int count, int* exponent) noexcept {
    if (increment(digits, count)) {
        digits[0] = '1';
        ++*exponent;
    }
}

}  // namespace qefgcvt
