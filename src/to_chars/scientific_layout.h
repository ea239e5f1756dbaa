// The scientific text of a magnitude with `precision` places: its first precision + 1
// significant digits correctly rounded in `direction` (digits/significant_digits.h), the first,
// a '.' and the others where precision > 0, then 'e', the exponent's sign and at least two of
// its digits, in [out, last) with no terminator; the end, or nullptr where it does not fit.
//
// Up to 19 digits to nearest into a roomy buffer, where the 128-bit scaling decides them, the
// rounded digits come as an integer and are written from it in stores of fixed sizes
// (roomy_scientific_of in decimal_layout.h). Elsewhere they are made on the stack when few, else
// in the caller's buffer one byte up, where the text leaves room for the making (the exponent's
// four bytes at least); the first then moves down before the '.'. Up to 21 digits into a roomy
// buffer, they are laid out in copies of 24 bytes (decimal_layout.h). Digits beyond those any
// value has are zeros.
//
// scientific_text(out, last, 1.5, 3, kNearestEven) writes "1.500e+00"; 9.96 at 1 place
// "1.0e+01"; 0 at 0 places "0e+00"; 2^-16445 at 2 places "3.65e-4951".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "digits/digits.h"
#include "arithmetic/rounding.h"
#include "to_chars/exponent_text.h"
#include "to_chars/decimal_layout.h"

namespace qefgcvt::to_chars {

// Digits this many or fewer are made on the stack.
inline constexpr int kDigitsOnStack = 60;
inline constexpr size_t kDigitScratchBytes = significant_digits_room(kDigitsOnStack);
static_assert(kMostRoomyDigits + kDigitCopy <= kDigitScratchBytes);  // roomy copies read there

// Every case but the first of scientific_text below.
[[gnu::noinline]] inline char* scientific_text_in_any_room(char* out, char* last, Magnitude v,
                                                           int precision,
                                                           Direction direction) noexcept {
    QEFGCVT_ASSERT(precision >= 0 && out <= last);
    const size_t count = static_cast<size_t>(precision) + 1;
    const size_t room = static_cast<size_t>(last - out);
    const bool point = precision > 0;
    if (room < count + (point ? 1 : 0) + 4) return nullptr;  // the shortest exponent: e+00
    if (v.significand == 0) {
        std::memset(out + 1, '0', count);
        return exact_scientific(out, last, out + 1, count, point, 0);
    }
    const int made = count < kMaxSignificantDigits ? static_cast<int>(count) : kMaxSignificantDigits;
    char scratch[kDigitScratchBytes];
    if (made <= kMostRoomyDigits && roomy(out, last)) {
        const int exponent = significant_digits(v, made, direction, scratch, sizeof scratch);
        return roomy_scientific(out, scratch, made, exponent);
    }
    // Above kDigitsOnStack, the text's room past its first byte is count + 4 or more, as the
    // making needs.
    const bool on_stack = made <= kDigitsOnStack;
    char* digits = on_stack ? scratch : out + 1;
    const size_t bytes = on_stack ? sizeof scratch : room - 1;
    QEFGCVT_ASSERT(significant_digits_room(made) <= bytes);
    const int exponent = significant_digits(v, made, direction, digits, bytes);
    if (count > static_cast<size_t>(made))  // beyond every value's digits
        std::memset(digits + made, '0', count - static_cast<size_t>(made));
    return exact_scientific(out, last, digits, count, point, exponent);
}

// Up to 19 digits to nearest into a roomy buffer where the 128-bit scaling decides them, written
// from the rounded integer (roomy_scientific_of); every other case out of line.
[[gnu::always_inline]] inline char* scientific_text(char* out, char* last, Magnitude v,
                                                    int precision, Direction direction) noexcept {
    QEFGCVT_ASSERT(precision >= 0 && out <= last);
    uint64_t digits;
    int exponent;
    if (direction == Direction::kNearestEven && precision < kMaxFastSignificantDigits &&
        roomy(out, last) && v.significand != 0 &&
        fast_significant_integer(v, precision + 1, &digits, &exponent)) [[likely]]
        return roomy_scientific_of(out, digits, precision + 1, precision + 1, exponent);
    return scientific_text_in_any_room(out, last, v, precision, direction);
}

}  // namespace qefgcvt::to_chars
