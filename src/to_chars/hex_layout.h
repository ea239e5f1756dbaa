// The hexadecimal text of a magnitude as libstdc++ writes a long double's: the 64-bit
// significand's top nibble before the point and its other 15 after it, rounded to `precision`
// of them to nearest, ties to even (a carry out of the top nibble makes it 1 and the exponent
// 4 more), or with precision < 0 all of them less trailing zeros; then 'p', the sign and the
// decimal exponent of the top nibble's unit. Zero is 0 with exponent 0. In [out, last) with no
// terminator; the end, or nullptr where it does not fit.
//
// hex_text(out, last, 1.5, 3) writes "c.000p-3"; 1.5 at -1 "cp-3"; 0x9.fff97p+0 at 3 "a.000p+0";
// 0xf.8p+0 at 0 "1p+4"; 2^-16445 at -1 "0.000000000000001p-16385"; 0 at 2 "0.00p+0".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "to_chars/exponent_text.h"

namespace qefgcvt::to_chars {

inline constexpr int kFractionNibbles = 15;

inline char* hex_text(char* out, char* last, Magnitude v, int precision) noexcept {
    QEFGCVT_ASSERT(out <= last);
    constexpr char kHexDigits[] = "0123456789abcdef";
    uint64_t significand = v.significand;
    int exponent = significand == 0 ? 0 : v.exponent + 4 * kFractionNibbles;
    int shown;  // nibbles after the point
    if (precision < 0) {
        shown = kFractionNibbles;
        while (shown > 0 && ((significand >> (4 * (kFractionNibbles - shown))) & 0xF) == 0) --shown;
    } else if (precision < kFractionNibbles) {
        shown = precision;
        const int dropped = 4 * (kFractionNibbles - precision);
        const uint64_t rest = significand & ((uint64_t{1} << dropped) - 1);
        const uint64_t half = uint64_t{1} << (dropped - 1);
        significand >>= dropped;
        significand += rest > half || (rest == half && (significand & 1) != 0);
        if ((significand >> (4 * precision)) == 0x10) {  // f.f8 -> 10.0: 1.0, 4 more
            significand >>= 4;
            exponent += 4;
        }
        significand <<= dropped;
    } else {
        shown = precision;
    }
    const size_t fraction = static_cast<size_t>(shown);  // nibbles after the point, zeros past 15
    const size_t bytes = 1 + (fraction > 0 ? 1 + fraction : 0) + exponent_bytes(exponent, 1);
    if (bytes > static_cast<size_t>(last - out)) return nullptr;
    char* at = out;
    *at++ = kHexDigits[significand >> (4 * kFractionNibbles)];
    if (fraction > 0) {
        *at++ = '.';
        const int made = shown < kFractionNibbles ? shown : kFractionNibbles;
        for (int i = 1; i <= made; ++i)
            *at++ = kHexDigits[(significand >> (4 * (kFractionNibbles - i))) & 0xF];
        if (shown > kFractionNibbles) {  // zeros past the significand's nibbles
            const size_t zeros = static_cast<size_t>(shown - kFractionNibbles);
            std::memset(at, '0', zeros);
            at += zeros;
        }
    }
    return write_exponent(at, 'p', exponent, 1);
}

}  // namespace qefgcvt::to_chars
