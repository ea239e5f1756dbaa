// The canonical encoding of an 80-bit value, for formatters that read its bits.
//
// The x87 reads a pseudo-denormal (exponent field 0, integer bit set) as the normal number with
// exponent field 1 and the same significand: both scale by 2^-16382. A formatter that decodes
// the bits as a subnormal loses the integer bit's weight, 2^-16382 (the platform's does, for most
// of them), so the conversions hand it the canonical form. canonical_encoding of the
// pseudo-denormal with significand 0x8000000000000001 is the normal
// 3.36210314311209350663e-4932; every other encoding comes back unchanged.
#pragma once

#include <cstdint>
#include <cstring>

namespace qefgcvt {

inline long double canonical_encoding(long double v) noexcept {
    // The 80 bits, little-endian: the 64-bit significand, then sign and 15-bit exponent.
    unsigned char bits[10];
    std::memcpy(bits, &v, sizeof bits);
    const bool exponent_zero = (bits[8] | (bits[9] & 0x7F)) == 0;
    const bool integer_bit = (bits[7] & 0x80) != 0;
    if (!exponent_zero || !integer_bit) return v;
    bits[8] = 1;
    std::memcpy(&v, bits, sizeof bits);
    return v;
}

}  // namespace qefgcvt
