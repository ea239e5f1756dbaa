// The exponent that ends a scientific or hexadecimal text: a marker, its sign always, and its
// decimal digits, at least `least` of them.
//
// exponent_bytes(5, 2) is 4 and write_exponent(out, 'e', 5, 2) writes "e+05"; write_exponent(out,
// 'p', -16385, 1) writes "p-16385" (7 bytes).
#pragma once

#include <cstddef>

#include "common/assert.h"

namespace qefgcvt::to_chars {

// The bytes of the exponent's text, for |exponent| < 10^5 and 1 <= least <= 5.
constexpr size_t exponent_bytes(int exponent, int least) noexcept {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    int digits = 1;
    for (int power = 10; digits < 5 && magnitude >= power; power *= 10) ++digits;
    return 2 + static_cast<size_t>(digits > least ? digits : least);
}

// Writes the exponent's text at out; returns its end.
inline char* write_exponent(char* out, char marker, int exponent, int least) noexcept {
    QEFGCVT_ASSERT(exponent > -100000 && exponent < 100000);
    const size_t bytes = exponent_bytes(exponent, least);
    out[0] = marker;
    out[1] = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char* end = out + bytes;
    for (char* at = end; at-- > out + 2; magnitude /= 10) *at = static_cast<char>('0' + magnitude % 10);
    return end;
}

}  // namespace qefgcvt::to_chars
