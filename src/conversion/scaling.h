// The two scalings the conversions apply before formatting, each reproducing long double
// arithmetic under the caller's control word (rounding mode and precision):
// - scale_by_tenths, rounding to the left: the magnitude times the double nearest 0.1 (held in
//   extended precision), as long as the product stays at or above 1 and places remain:
//   567 at -2 places gives 5.67 with left 2; 5 at -2 gives 5 with left 0.
// - normalise, exponent notation: the value divided or multiplied by the power of ten P_k built
//   by repeated multiplication by 10 (built_powers.h) that brings its magnitude into [1, 10):
//   98.761 gives 9.8761 with exponent 1. Below the reach of P_4932 it reports out_of_reach.
#pragma once

#include "built_powers.h"
#include "common/x87_control.h"
#include "conversion/decoded.h"
#include "exact_scaling.h"

namespace qefgcvt {

// The double nearest 0.1 (0x3FB999999999999A), held in extended precision; rounding to the left
// multiplies by it. It lies above 0.1, so 25 scales to 2.5000000000000001387... and rounds to 3.
inline constexpr long double kTenth = 0.1;

struct TenthsScaled {
    Decoded value;  // the scaled magnitude
    int left;       // the places rounded off to the left of the point
};

// For a finite magnitude and ndigit < 0.
inline TenthsScaled scale_by_tenths(const Decoded& magnitude, int ndigit,
                                    unsigned /*control*/) noexcept {
    long double value = encode(magnitude);
    int left = 0;
    // Scale by tenths, never below 1: at most about 4933 steps, as 10^4933 > LDBL_MAX.
    for (; ndigit < 0; ++ndigit, ++left) {
        const long double scaled = value * kTenth;
        if (scaled < 1.0L) break;
        value = scaled;
    }
    return {decode(value), left};
}

struct UnitScaled {
    Decoded value;  // the scaled value, with the sign of the value
    int exponent;   // the power of ten taken out
    bool out_of_reach;
};

// For a finite nonzero value: beyond the exact range, or with narrowed precision.
[[gnu::noinline]] inline UnitScaled normalise_by_built_powers(const Decoded& x, unsigned control) noexcept {
    const bool full_precision = full_precision_of(control);
    const int mode = rounding_mode_of(control);
    long double value = encode(x);
    const long double magnitude = x.negative ? -value : value;
    int exponent = 0;
    // Powers of ten built by repeated multiplication (built_powers.h), bounded so that directed
    // rounding, which saturates at LDBL_MAX instead of overflowing, cannot keep the loops going.
    int k = 0;
    long double power = 1.0L;
    if (magnitude < 1.0L) {
        // The least k >= 1 with magnitude * P_k >= 1.
        if (full_precision) start_below_one(magnitude, mode, &k, &power);
        bool below_one;
        do {
            ++k;
            power = next_power_of_ten(power, k, full_precision);
            below_one = magnitude * power < 1.0L;
        } while (below_one && k < kMaxDecimalExponent);
        if (below_one) return {x, 0, true};
        value *= power;
        exponent = -k;
    } else if (magnitude >= 10.0L) {
        // The greatest k <= 4932 with P_k <= magnitude.
        k = 1;
        power = 10.0L;
        if (full_precision) start_from_ten(magnitude, mode, &k, &power);
        while (k < kMaxDecimalExponent) {
            const long double next = next_power_of_ten(power, k + 1, full_precision);
            if (!(next <= magnitude)) break;
            power = next;
            ++k;
        }
        value /= power;
        exponent = k;
    }
    return {decode(value), exponent, false};
}

// For a finite nonzero value.
inline UnitScaled normalise(const Decoded& x, unsigned control) noexcept {
    if (full_precision_of(control)) {
        Scaled scaled;
        if (scale_to_unit({x.significand, x.exponent}, rounding_mode_of(control), x.negative, &scaled))
            return {{Decoded::Kind::kFinite, x.negative, scaled.value.significand,
                     scaled.value.exponent},
                    scaled.decimal_exponent, false};
    }
    return normalise_by_built_powers(x, control);
}

}  // namespace qefgcvt
