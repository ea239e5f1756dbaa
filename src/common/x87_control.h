// The x87 control word, where long double arithmetic takes its rounding mode (bits 10 and 11) and
// its precision (bits 8 and 9), read without a call and without touching any exception flag.
//
// Under the default environment x87_control_word() is 0x37F: every exception masked, 64-bit
// precision, rounding to nearest; x87_arithmetic(0x37F) is {FE_TONEAREST, 64}.
#pragma once

#include <cfenv>

namespace qefgcvt {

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

// What the control word says about long double arithmetic: the rounding mode (the FE_* value
// as fegetround() gives it) and the significand bits a result keeps. The precision field
// (bits 8 and 9) reads 0b00 as 24 bits, 0b10 as 53 and 0b11 as 64; the reserved 0b01 rounds to
// 64 bits on the x87s the tests run on (X87Arithmetic.ReservedPrecisionKeepsAllBits measures it).
struct X87Arithmetic {
    int mode;
    int precision_bits;
};
inline X87Arithmetic x87_arithmetic(unsigned control_word) noexcept {
    const unsigned field = (control_word >> 8) & 3;
    return {rounding_mode_of(control_word), field == 0 ? 24 : field == 2 ? 53 : 64};
}

// The arithmetic in force, from one read of the control word.
inline X87Arithmetic current_x87_arithmetic() noexcept { return x87_arithmetic(x87_control_word()); }

}  // namespace qefgcvt
