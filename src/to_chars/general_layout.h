// The general text of a magnitude with `precision` >= 1 significant digits, as printf's %g
// without '#' and std::to_chars write it: the value rounded to that many digits, X its decimal
// exponent, in fixed notation with precision - 1 - X places where precision > X >= -4, else
// in scientific with precision - 1, the trailing zeros of the fraction and a bare '.' removed; in
// [out, last) with no terminator, the end or nullptr where it does not fit.
//
// A value has no more significant digits than from its first to the place of its last fraction
// bit: where the precision asks more, those are its digits and the rest zeros, removed. The
// digits are the engine's answer (digits/digits.h): where it comes as a word into a roomy buffer,
// its trailing zeros are counted on it and it is written as 19 digits whatever their count, with
// no branch on it (roomy_trimmed_fixed_of, roomy_scientific_of). Else the digits are text, made on
// the stack where they are few, else kept in the caller's buffer as far as it reaches
// (trimmed_significant_digits); up to 21 digits into a roomy buffer, they are laid out in copies
// of 24 bytes (decimal_layout.h).
//
// general_text(out, last, 1.5, 6, kNearestEven) writes "1.5"; 1e6 at 6 "1e+06"; 0.0001 "0.0001";
// 123456 at 3 "1.23e+05"; 9.96 at 2 "10".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/branchless.h"
#include "arithmetic/decimal.h"
#include "arithmetic/estimates.h"
#include "arithmetic/rounding.h"
#include "digits/digits.h"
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

// %g's choice: fixed notation where the precision > X >= -4.
inline bool fixed_at_precision(int precision, int exponent) noexcept {
    return precision > exponent && exponent >= -4;
}

// The exact fixed or scientific text of `count` digits without trailing zeros, exponent X.
inline char* exact_general(char* out, char* last, const char* digits, size_t count, int exponent,
                           bool fixed) noexcept {
    if (fixed) return exact_fixed(out, last, digits, count, exponent);
    return exact_scientific(out, last, digits, count, count > 1, exponent);
}

// The general text of the answer d, its digits those of `precision` or fewer, the value's all.
inline char* general_of(char* out, char* last, const DecimalDigits& d, int precision) noexcept {
    if (d.in_word() && roomy(out, last)) [[likely]] {
        if (fixed_at_precision(precision, d.exponent))
            return roomy_trimmed_fixed_of(out, d.word, d.count, d.exponent);
        return roomy_scientific_of(out, d.word, d.count, count_without_trailing_zeros(d.word, d.count),
                                   d.exponent);
    }
    const bool fixed = fixed_at_precision(precision, d.exponent);
    char room[kMaxPowerOfTen64];  // a word's text
    const char* const digits = text_of(d, room);
    size_t count = static_cast<size_t>(d.count);
    while (count > 1 && digits[count - 1] == '0') --count;
    if (count <= kMostRoomyDigits && roomy(out, last)) {
        const int c = static_cast<int>(count);
        if (!fixed) return roomy_scientific(out, digits, c, d.exponent);
        if (roomy_fixed_reach(d.exponent)) return roomy_fixed(out, digits, c, d.exponent);
    }
    return exact_general(out, last, digits, count, d.exponent, fixed);
}

inline char* general_text(char* out, char* last, Magnitude v, int precision,
                          Direction direction) noexcept {
    QEFGCVT_ASSERT(precision >= 1 && out <= last);
    if (v.significand == 0) {
        if (out == last) return nullptr;
        *out = '0';
        return out + 1;
    }
    // Up to 19 digits the precision's count serves as it is: those beyond the value's are zeros,
    // which go with the trailing ones.
    int n = precision;
    if (n > kMaxFastSignificantDigits) {
        const int bound = significant_digits_at_most(v);
        n = n < bound ? n : bound;
    }
    if (n > kDigitsOnStack) {  // kept in the caller's buffer as far as it reaches
        const DecimalDigits d = trimmed_significant_digits(v, n, direction, out,
                                                           static_cast<size_t>(last - out));
        if (!d.made()) return nullptr;
        return exact_general(out, last, d.text, static_cast<size_t>(d.count), d.exponent,
                             fixed_at_precision(precision, d.exponent));
    }
    return laid_out_significant_digits<kDigitsOnStack>(
        v, n, direction, [out, last, precision](const DecimalDigits& d) noexcept {
            return general_of(out, last, d, precision);
        });
}

}  // namespace qefgcvt::to_chars
