// Fixed notation's rounding to the left, in integer arithmetic, bit for bit what the x87
// computes in the caller's rounding mode and precision for the loop
//     for (; ndigit < 0; ++ndigit, ++left) { t = v * kDoubleTenth; if (t < 1.0L) break; v = t; }
// on a magnitude v, kDoubleTenth the double nearest 0.1 held as long double, without touching the
// floating-point environment.
//
// scale_by_tenths({0xFA00000000000000, -54} (1000), -5, x87_arithmetic(0x37F)) gives
// 1.0000000000000001665 = {0x8000000000000600, -63} with left 3, the tenth being
// 0.1000000000000000055511.
#pragma once

#include <bit>
#include <cstdint>

#include "common/decoded.h"
#include "x87/control_word.h"
#include "x87/rounded_arithmetic.h"

namespace qefgcvt {

// The double nearest 0.1, 0x3FB999999999999A: its 53 bits shifted up to 64, 1.6 * 2^-4.
inline constexpr Normalised kDoubleTenth = {0xCCCCCCCCCCCCD000, -67};
static_assert(std::bit_cast<uint64_t>(0.1) == 0x3FB999999999999A &&
              (uint64_t{0x1999999999999A} << 11) == kDoubleTenth.significand);

struct TenthsScaled {
    Magnitude value;
    int left;  // the steps taken, each a place rounded off to the left of the point
};

template <class R>
TenthsScaled scale_by_tenths_with(Normalised n, int ndigit, R round) noexcept {
    int left = 0;
    for (; ndigit < 0; ++ndigit, ++left) {  // at most 4933 steps, as 10^4933 > LDBL_MAX
        const Normalised t = round(times(n, kDoubleTenth));
        if (!at_least_one(t)) break;
        n = t;
    }
    return {{n.significand, n.exponent}, left};
}

inline TenthsScaled scale_by_tenths(Magnitude v, int ndigit, X87Arithmetic a) noexcept {
    // Zero and the subnormals stay below 1 times a tenth: no step.
    if (ndigit >= 0 || (v.significand & kIntegerBit) == 0) return {v, 0};
    return with_rounding(a.magnitude_rounding, a.precision_bits(), [&](auto round) {
        return scale_by_tenths_with({v.significand, v.exponent}, ndigit, round);
    });
}
}  // namespace qefgcvt
