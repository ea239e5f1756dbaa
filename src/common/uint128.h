// Unsigned 128-bit products and the bit operations on them that the fast path needs, with the
// same results whether or not the compiler has unsigned __int128 (i686 has not).
//
// multiply(1u << 63, 10) is {high 4, low 1u << 63}: 2^63 * 10 = 4 * 2^64 + 2^63.
#pragma once

#include <cstdint>

#include "common/assert.h"

namespace qefgcvt {

struct Uint128 {
    uint64_t high;
    uint64_t low;
};

inline constexpr Uint128 multiply(uint64_t a, uint64_t b) noexcept {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;  // a GCC extension, hence the marker
    const Wide product = static_cast<Wide>(a) * b;
    return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
    // Four 32 x 32 -> 64 partial products; none of the sums below can overflow 64 bits.
    const uint64_t a_low = a & 0xFFFFFFFF, a_high = a >> 32;
    const uint64_t b_low = b & 0xFFFFFFFF, b_high = b >> 32;
    const uint64_t low_low = a_low * b_low;
    const uint64_t high_low = a_high * b_low;
    const uint64_t low_high = a_low * b_high;
    const uint64_t middle = (low_low >> 32) + (high_low & 0xFFFFFFFF) + low_high;
    return {a_high * b_high + (high_low >> 32) + (middle >> 32),
            (middle << 32) | (low_low & 0xFFFFFFFF)};
#endif
}

// Bit i of x, for 0 <= i < 128.
inline bool bit(Uint128 x, int i) noexcept {
    QEFGCVT_ASSERT(0 <= i && i < 128);
    return ((i < 64 ? x.low >> i : x.high >> (i - 64)) & 1) != 0;
}

// Whether any of the bits below bit i is set, for 0 <= i <= 128.
inline bool any_bit_below(Uint128 x, int i) noexcept {
    QEFGCVT_ASSERT(0 <= i && i <= 128);
    if (i <= 64) return i != 0 && (x.low << (64 - i)) != 0;
    return x.low != 0 || (x.high << (128 - i)) != 0;
}

// The low 64 bits of x >> shift, for 0 <= shift <= 128.
inline uint64_t shift_right(Uint128 x, int shift) noexcept {
    QEFGCVT_ASSERT(0 <= shift && shift <= 128);
    if (shift == 0) return x.low;
    if (shift < 64) return (x.high << (64 - shift)) | (x.low >> shift);
    if (shift < 128) return x.high >> (shift - 64);
    return 0;
}

}  // namespace qefgcvt
