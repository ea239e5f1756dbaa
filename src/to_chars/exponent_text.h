// The exponent that ends a scientific or hexadecimal text: a marker, its sign always, and its
// decimal digits, at least `least` of them.
//
// exponent_bytes(5, 2) is 4 and write_exponent(out, 'e', 5, 2) writes "e+05"; write_exponent(out,
// 'p', -16385, 1) writes "p-16385" (7 bytes).
#pragma once

#include <cstddef>
#include <cstring>

#include "common/assert.h"
#include "native/decimal.h"

namespace qefgcvt::to_chars {

// The bytes of the exponent's text, for |exponent| < 10^5 and 1 <= least <= 5.
constexpr size_t exponent_bytes(int exponent, int least) noexcept {
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    const int digits = magnitude < 10      ? 1
                       : magnitude < 100   ? 2
                       : magnitude < 1000  ? 3
                       : magnitude < 10000 ? 4
                                           : 5;
    return 2 + static_cast<size_t>(digits > least ? digits : least);
}

// Writes the exponent's text at out, its digits two at a time from the right; returns its end.
inline char* write_exponent(char* out, char marker, int exponent, int least) noexcept {
    QEFGCVT_ASSERT(exponent > -100000 && exponent < 100000);
    const size_t bytes = exponent_bytes(exponent, least);
    out[0] = marker;
    out[1] = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char* at = out + bytes;
    for (; at - out >= 4; magnitude /= 100) {
        at -= 2;
        std::memcpy(at, &kDigitPairs[2 * (magnitude % 100)], 2);
    }
    if (at - out == 3) out[2] = static_cast<char>('0' + magnitude % 10);
    return out + bytes;
}

}  // namespace qefgcvt::to_chars
