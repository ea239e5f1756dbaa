// The general text of a magnitude with `precision` >= 1 significant digits, as printf's %g
// without '#' and std::to_chars write it: the value rounded to that many digits, X its decimal
// exponent, in fixed notation with precision - 1 - X places where precision > X >= -4, else
// in scientific with precision - 1, the trailing zeros of the fraction and a bare '.' removed; in
// [out, last) with no terminator, the end or nullptr where it does not fit.
//
// A value has no more significant digits than from its first to the place of its last fraction
// bit: where the precision asks more, those are its digits and the rest zeros, removed. The
// digits are made on the stack where they are few, else kept in the caller's buffer as far as
// it reaches (digits/trimmed_digits.h); up to 21 digits into a roomy buffer, they are laid out in
// copies of 24 bytes (decimal_layout.h).
//
// general_text(out, last, 1.5, 6, kNearestEven) writes "1.5"; 1e6 at 6 "1e+06"; 0.0001 "0.0001";
// 123456 at 3 "1.23e+05"; 9.96 at 2 "10".
#pragma once

#include <cstddef>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "digits/digits.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "to_chars/decimal_layout.h"
#include "to_chars/scientific_layout.h"

namespace qefgcvt::to_chars {

// At least the significant digits of v > 0: from its first, below 10^(floor((length + exponent)
// * log10(2)) + 1), to the place of its last set bit (the units for an integer).
inline int significant_digits_at_most(Magnitude v) noexcept {
    const int trailing = __builtin_ctzll(v.significand);
    const int exponent = v.exponent + trailing;
    const int first = floor_log10_pow2(bit_length(v.significand >> trailing) + exponent);
    const int digits = first - (exponent < 0 ? exponent : 0) + 1;
    return digits < kMaxSignificantDigits ? digits : kMaxSignificantDigits;
}

inline char* general_text(char* out, char* last, Magnitude v, int precision,
                          Direction direction) noexcept {
    QEFGCVT_ASSERT(precision >= 1 && out <= last);
    if (v.significand == 0) {
        if (out == last) return nullptr;
        *out = '0';
        return out + 1;
    }
    const int bound = significant_digits_at_most(v);
    const int n = precision < bound ? precision : bound;
    char scratch[kDigitScratchBytes];
    const char* digits = scratch;
    int exponent;
    size_t count;
    if (n <= kDigitsOnStack) {
        exponent = significant_digits(v, n, direction, scratch, sizeof scratch);
        count = static_cast<size_t>(n);
        while (count > 1 && scratch[count - 1] == '0') --count;
        if (count <= kMostRoomyDigits && roomy(out, last)) {
            const int c = static_cast<int>(count);
            if (!(precision > exponent && exponent >= -4)) return roomy_scientific(out, scratch, c, exponent);
            if (roomy_fixed_reach(exponent)) return roomy_fixed(out, scratch, c, exponent);
        }
    } else {
        const int kept = trimmed_significant_digits(v, n, direction, out,
                                                    static_cast<size_t>(last - out), &exponent);
        if (kept < 0) return nullptr;
        digits = out;
        count = static_cast<size_t>(kept);
    }
    if (precision > exponent && exponent >= -4)
        return exact_fixed(out, last, digits, count, exponent);
    return exact_scientific(out, last, digits, count, count > 1, exponent);
}

}  // namespace qefgcvt::to_chars
