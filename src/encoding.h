// The canonical encoding of an 80-bit value, so that formatters which read the bits see only
// encodings the x87 itself would produce.
//
// - A pseudo-denormal (exponent field 0, integer bit set) is read by the x87 as the normal number
//   with exponent field 1 and the same significand: both scale by 2^-16382. A formatter that
//   decodes the bits as a subnormal loses the integer bit's weight, 2^-16382 (the platform's
//   does, for most of them).
// - An unnormal, a pseudo-infinity or a pseudo-NaN (integer bit clear under a nonzero exponent)
//   is refused by the x87 as an operand: it compares unordered, as a NaN does, and becomes the
//   quiet NaN with its sign.
//
// canonical_encoding of the pseudo-denormal with significand 0x8000000000000001 is the normal
// 3.36210314311209350663e-4932; of the unnormal with exponent field 0x3FFF and significand
// 0x4000000000000000 and sign set, the NaN that prints as "-nan"; every other encoding comes
// back unchanged.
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
    if (exponent_zero && integer_bit) {  // pseudo-denormal: the same number, exponent field 1
        bits[8] = 1;
    } else if (!exponent_zero && !integer_bit) {  // refused: the quiet NaN, same sign
        std::memset(bits, 0, 7);
        bits[7] = 0xC0;   // significand 0xC000000000000000
        bits[8] = 0xFF;   // exponent field 0x7FFF
        bits[9] |= 0x7F;
    } else {
        return v;
    }
    std::memcpy(&v, bits, sizeof bits);
    return v;
}

}  // namespace qefgcvt
