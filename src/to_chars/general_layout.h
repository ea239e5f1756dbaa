// The general text of a magnitude with `precision` >= 1 significant digits, as printf's %g
// without '#' and std::to_chars write it: the value rounded to that many digits, X its decimal
// exponent, in fixed notation with precision - 1 - X places where precision > X >= -4, else
// in scientific with precision - 1, the trailing zeros of the fraction and a bare '.' removed; in
// [out, last) with no terminator, the end or nullptr where it does not fit.
//
// A value has no more significant digits than from its first to the place of its last fraction
// bit: where the precision asks more, those are its digits and the rest zeros, removed. Up to
// 19 digits to nearest into a roomy buffer, where the 128-bit scaling decides them, the rounded
// digits come as an integer (fast_significant_integer), their trailing zeros are counted on it
// and they are written as 19 digits whatever their count, with no branch on it. Elsewhere the
// digits are made on the stack where they are few, else kept in the caller's buffer as far as
// it reaches (digits/trimmed_digits.h); up to 21 digits into a roomy buffer, they are laid out in
// copies of 24 bytes (decimal_layout.h).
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

// The n digits of `digits` less their trailing zeros: how many are left, at least 1. Counted on
// the integer, which is ready before its text.
inline int count_without_trailing_zeros(uint64_t digits, int n) noexcept {
    while (n > 1 && digits % 10 == 0) {
        digits /= 10;
        --n;
    }
    return n;
}

// The fixed text of the n <= 19 digits of `digits`, in [10^(n - 1), 10^n), less their trailing
// zeros, with exponent X, into a roomy buffer: the digits are written as the 19 of
// digits x 10^(19 - n), the first n then zeros, so that no branch follows n (the scientific
// text of them is roomy_scientific_of's). For -4 <= X < 19, with no branch on X: the 19 on the
// stack, then copied after a lead ("0.000" for X < 0, where the digits start -X places after
// the point; none else), then the digits after the integer part's X + 1 (after all of them for
// X < 0) copied one place on and a point before them, whether or not any are kept: the zeros
// after the n digits fill an integer part longer than them. The end chosen by masks. Up to 43
// bytes from out.
inline char* roomy_trimmed_fixed_of(char* out, uint64_t digits, int n, int exponent) noexcept {
    QEFGCVT_ASSERT(n >= 1 && n <= kMaxPowerOfTen64 && digits >= kPowersOfTen[n - 1] &&
                   digits < kPowersOfTen[n] && exponent >= -4 && exponent < kMaxPowerOfTen64);
    constexpr int kFraction = kMaxPowerOfTen64 - 1;  // the digits after a point: at most 18
    static_assert(5 + kMaxPowerOfTen64 + 1 + kFraction <= kRoomyBytes);  // "0.000", 19, '.'
    char scratch[kMaxPowerOfTen64 + kDigitCopy];  // what the copies read past the 19 too
    write_up_to_twenty_digits(digits * kPowersOfTen[kMaxPowerOfTen64 - n], kMaxPowerOfTen64,
                              scratch);
    const int count = count_without_trailing_zeros(digits, n);
    const bool small = exponent < 0;
    const int lead = choose(small, 1 - exponent, 0);
    const int integer = choose(small, count, exponent + 1);
    std::memcpy(out, "0.000000", 8);
    char* const first = out + lead;
    std::memcpy(first, scratch, kDigitCopy);
    first[integer] = '.';
    std::memcpy(first + integer + 1, scratch + integer, 16);
    std::memcpy(first + integer + 1 + kFraction - 8, scratch + integer + kFraction - 8, 8);
    return first + choose(count > integer, count + 1, integer);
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
    uint64_t integer_digits;
    int fast_exponent;
    if (direction == Direction::kNearestEven && n <= kMaxFastSignificantDigits &&
        roomy(out, last) && fast_significant_integer(v, n, &integer_digits, &fast_exponent))
        [[likely]] {
        if (precision > fast_exponent && fast_exponent >= -4)
            return roomy_trimmed_fixed_of(out, integer_digits, n, fast_exponent);
        return roomy_scientific_of(out, integer_digits, n,
                                   count_without_trailing_zeros(integer_digits, n), fast_exponent);
    }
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
