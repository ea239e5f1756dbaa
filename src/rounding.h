// Rounding a digit string by the caller's mode, decided exactly from what lies beyond its last
// digit.
//
// The formatter works on the magnitude, so upward and downward become "away from zero" or
// "toward zero" by the sign: direction_of(FE_UPWARD, true) is kTowardZero (-0.125 at two places
// is -0.12 upward). rounds_up(Tail::kHalf, kNearestEven, true) is true: 0.375 -> 0.38.
#pragma once

#include <cfenv>

namespace qefgcvt {

// The x87 control word: where long double arithmetic takes its rounding mode (bits 10 and 11)
// and its precision (bits 8 and 9), read without a call.
#if !defined(__i386__) && !defined(__x86_64__)
#error "long double must be the x87 80-bit format, under the x87 control word"
#endif
inline unsigned x87_control_word() noexcept {
    unsigned short control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

// The caller's rounding mode as fegetround() gives it: the control word's rounding field, which
// is what long double arithmetic and the platform's formatter obey.
inline int rounding_mode_of(unsigned control) noexcept {
    return static_cast<int>(control & (FE_UPWARD | FE_DOWNWARD | FE_TOWARDZERO));
}

// Whether long double arithmetic keeps all 64 significand bits (precision field 0b11), as it
// does unless a caller narrows it to double or single precision.
inline bool full_precision_of(unsigned control) noexcept { return (control & 0x300) == 0x300; }

inline int current_rounding_mode() noexcept { return rounding_mode_of(x87_control_word()); }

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
