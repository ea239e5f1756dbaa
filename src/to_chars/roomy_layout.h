// Texts of at most 21 significant digits laid out where the buffer is roomy (kRoomyBytes from
// the text's start or more): the digits move in copies of 24 bytes, which may write past the
// text's end but never past kRoomyBytes, and read up to 24 bytes from each digit on (the
// digits' buffer holds that much). Where the buffer is shorter, the exact layouts
// (scientific_layout.h, general_layout.h) write no byte beyond the text.
//
// roomy_scientific(out, "15", 2, 0) writes "1.5e+00"; roomy_fixed(out, "15", 2, -3) writes
// "0.0015"; roomy_fixed(out, "12", 2, 4) writes "12000".
#pragma once

#include <cstddef>
#include <cstring>

#include "common/assert.h"
#include "to_chars/exponent_text.h"

namespace qefgcvt::to_chars {

inline constexpr size_t kRoomyBytes = 48;
inline constexpr size_t kDigitCopy = 24;
inline constexpr int kMostRoomyDigits = 21;
// 21 digits and a '.', then a copy.
static_assert(kMostRoomyDigits + 1 + kDigitCopy <= kRoomyBytes);

inline bool roomy(const char* out, const char* last) noexcept {
    return static_cast<size_t>(last - out) >= kRoomyBytes;
}

// d.ddde+XX of count <= 21 digits, with exponent X.
inline char* roomy_scientific(char* out, const char* digits, int count, int exponent) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= kMostRoomyDigits);
    out[0] = digits[0];
    char* end = out + 1;
    if (count > 1) {
        out[1] = '.';
        std::memcpy(out + 2, digits + 1, kDigitCopy);
        end = out + 1 + count;
    }
    return write_exponent(end, 'e', exponent, 2);  // at most 22 bytes before it, 7 of its own
}

// The places at which roomy_fixed lays out: exponents -8 .. 20.
inline bool roomy_fixed_reach(int exponent) noexcept { return exponent >= -8 && exponent <= 20; }

// Fixed notation of count <= 21 digits without trailing zeros, with exponent X in reach.
inline char* roomy_fixed(char* out, const char* digits, int count, int exponent) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= kMostRoomyDigits && roomy_fixed_reach(exponent));
    const size_t n = static_cast<size_t>(count);
    if (exponent < 0) {  // "0." zeros digits
        const size_t zeros = static_cast<size_t>(-exponent - 1);
        std::memcpy(out, "0.0000000", 9);
        std::memcpy(out + 2 + zeros, digits, kDigitCopy);
        return out + 2 + zeros + n;
    }
    const size_t integer = static_cast<size_t>(exponent) + 1;
    std::memcpy(out, digits, kDigitCopy);
    if (n <= integer) {  // an integer, its last digits zeros
        std::memset(out + n, '0', kDigitCopy);
        return out + integer;
    }
    out[integer] = '.';
    std::memcpy(out + integer + 1, digits + integer, kDigitCopy);
    return out + n + 1;
}

}  // namespace qefgcvt::to_chars
