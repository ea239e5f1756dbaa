// The x87 control word, where long double arithmetic takes its rounding mode (bits 10 and 11) and
// its precision (bits 8 and 9), read without a call and without touching any exception flag.
//
// Under the default environment x87_control_word() is 0x37F: every exception masked, 64-bit
// precision, rounding to nearest; rounding_mode_of(0x37F) is FE_TONEAREST.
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

// Whether long double arithmetic keeps all 64 significand bits (precision field 0b11), as it
// does unless a caller narrows it to double or single precision.
inline bool full_precision_of(unsigned control) noexcept { return (control & 0x300) == 0x300; }

}  // namespace qefgcvt
