// Rounding a digit string by the caller's mode, decided exactly from what lies beyond its last
// digit.
//
// The formatter works on the magnitude, so upward and downward become "away from zero" or
// "toward zero" by the sign: direction_of(FE_UPWARD, true) is kTowardZero (-0.125 at two places
// is -0.12 upward). rounds_up(Tail::kHalf, kNearestEven, true) is true: 0.375 -> 0.38.
#pragma once

#include <cfenv>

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

// Whether the magnitude goes up by one unit of its last digit, which is odd or even.
inline constexpr bool rounds_up(Tail tail, Direction direction, bool last_digit_odd) noexcept {
    switch (direction) {
        case Direction::kNearestEven:
            return tail == Tail::kAboveHalf || (tail == Tail::kHalf && last_digit_odd);
        case Direction::kAwayFromZero: return tail != Tail::kZero;
        case Direction::kTowardZero: return false;
    }
    return false;
}

}  // namespace qefgcvt
