// The scientific text of a magnitude with `precision` places: its first precision + 1
// significant digits correctly rounded in `direction` (digits/significant_digits.h), the first,
// a '.' and the others where precision > 0, then 'e', the exponent's sign and at least two of
// its digits, in [out, last) with no terminator; the end, or nullptr where it does not fit.
//
// The digits are the engine's answer (digits/digits.h), a word where its fast path made them, else
// text, made on the stack when few, else in the caller's buffer one byte up; the first then moves
// down before the '.'. The one decimal layout (decimal_layout.h, scientific_of) lays them out.
// Digits beyond those any value has are zeros.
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
static_assert(kMostRoomyDigits + kDigitCopy <= significant_digits_room(kDigitsOnStack));  // roomy copies read there

// Zero, and more digits than the stack holds: those are made in the caller's buffer one byte
// up, where the text leaves room for the making (the exponent's four bytes at least).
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
    QEFGCVT_ASSERT(count > static_cast<size_t>(kDigitsOnStack));
    const int made = count < kMaxSignificantDigits ? static_cast<int>(count) : kMaxSignificantDigits;
    // The room past the text's first byte is count + 4 or more, as the making needs.
    QEFGCVT_ASSERT(significant_digits_room(made) <= room - 1);
    const DecimalDigits d = significant_digits(v, made, direction, out + 1, room - 1);
    if (count > static_cast<size_t>(made))  // beyond every value's digits
        std::memset(out + 1 + made, '0', count - static_cast<size_t>(made));
    return exact_scientific(out, last, d.text, count, point, d.exponent);
}

// Up to kDigitsOnStack digits of a nonzero value, the engine's answer laid out by scientific_of:
// a word inline, text out of line with the exact path (laid_out_significant_digits); the rest
// out of line.
[[gnu::always_inline]] inline char* scientific_text(char* out, char* last, Magnitude v,
                                                    int precision, Direction direction) noexcept {
    QEFGCVT_ASSERT(precision >= 0 && out <= last);
    if (v.significand == 0 || precision >= kDigitsOnStack) [[unlikely]]
        return scientific_text_in_any_room(out, last, v, precision, direction);
    return laid_out_significant_digits<kDigitsOnStack>(
        v, precision + 1, direction, [out, last](const DecimalDigits& d) noexcept {
            char room[kMaxPowerOfTen64];  // a word's text, where it is not laid out from the word
            return scientific_of(out, last, d, room);
        });
}

}  // namespace qefgcvt::to_chars
