// The caller's x87 arithmetic, read once at the entry of a conversion from the control word,
// where long double arithmetic takes its rounding mode (bits 10 and 11) and its precision
// (bits 8 and 9): read without a call and without touching any exception flag.
//
// Under the default environment x87_control_word() is 0x37F: every exception masked, 64-bit
// precision, rounding to nearest; x87_arithmetic(0x37F) has mode() FE_TONEAREST, precision_bits()
// 64 and magnitude_rounding kNearestEven, and under FE_DOWNWARD its magnitude rounding is
// kTowardZero.
#pragma once

#include <cfenv>
#include <cstdint>

#include "arithmetic/rounding.h"

namespace qefgcvt {

#if !defined(__i386__) && !defined(__x86_64__)
#error "long double must be the x87 80-bit format, under the x87 control word"
#endif

inline unsigned x87_control_word() noexcept {
    unsigned short control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

// What the control word says about long double arithmetic: the rounding mode (the FE_* value as
// fegetround() gives it), the significand bits a result keeps, and the direction in which a
// positive result, a magnitude, rounds, which every conversion needs and so is found at once.
// The precision field reads 0b00 as 24 bits, 0b10 as 53 and 0b11 as 64; the reserved 0b01 rounds
// to 64 bits on the x87s the tests run on (X87Arithmetic.ReservedPrecisionKeepsAllBits measures
// it).
struct X87Arithmetic {
    uint16_t control_word;
    Direction magnitude_rounding;

    int mode() const noexcept {
        return static_cast<int>(control_word & (FE_UPWARD | FE_DOWNWARD | FE_TOWARDZERO));
    }
    int precision_bits() const noexcept {
        const unsigned field = (control_word >> 8) & 3;
        return field == 0 ? 24 : field == 2 ? 53 : 64;
    }
    // The direction in which a result of that sign rounds, as a magnitude.
    Direction rounding_of(bool negative) const noexcept { return direction_of(mode(), negative); }
};
static_assert(sizeof(X87Arithmetic) <= 8, "passed in one register on x86_64");

inline X87Arithmetic x87_arithmetic(unsigned control_word) noexcept {
    const uint16_t control = static_cast<uint16_t>(control_word);
    const int mode = static_cast<int>(control & (FE_UPWARD | FE_DOWNWARD | FE_TOWARDZERO));
    return {control, direction_of(mode, false)};
}

// The arithmetic in force, from one read of the control word.
inline X87Arithmetic caller_arithmetic() noexcept { return x87_arithmetic(x87_control_word()); }

}  // namespace qefgcvt
