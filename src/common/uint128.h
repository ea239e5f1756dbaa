// Unsigned 128-bit products and the split of one at a bit that the fast path needs, with the
// same results whether or not the compiler has unsigned __int128 (i686 has not).
//
// multiply(1u << 63, 10) is {high 4, low 1u << 63}: 2^63 * 10 = 4 * 2^64 + 2^63.
#pragma once

#include <cstdint>

#include "common/assert.h"

namespace qefgcvt {

// Whether the target computes with 64-bit words natively (x86_64, not i686).
inline constexpr bool kWordsOf64Bits = sizeof(void*) >= sizeof(uint64_t);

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
    // Four 32 x 32 -> 64 partial products, each of two 32-bit operands, so that the compiler
    // makes one widening multiply of it; none of the sums below can overflow 64 bits.
    const auto wide = [](uint32_t x, uint32_t y) { return static_cast<uint64_t>(x) * y; };
    const uint32_t a_low = static_cast<uint32_t>(a), a_high = static_cast<uint32_t>(a >> 32);
    const uint32_t b_low = static_cast<uint32_t>(b), b_high = static_cast<uint32_t>(b >> 32);
    const uint64_t low_low = wide(a_low, b_low);
    const uint64_t high_low = wide(a_high, b_low);
    const uint64_t low_high = wide(a_low, b_high);
    const uint64_t middle = (low_low >> 32) + (high_low & 0xFFFFFFFF) + low_high;
    return {wide(a_high, b_high) + (high_low >> 32) + (middle >> 32),
            (middle << 32) | (low_low & 0xFFFFFFFF)};
#endif
}

// floor((high * 2^32 + low) / d) and the remainder, for high < d so that the quotient fits 32
// bits: one divl on i686, where the compiler would call out for a 64-bit division.
struct WordQuotient {
    uint32_t quotient;
    uint32_t remainder;
};
inline WordQuotient divide_by_word(uint32_t high, uint32_t low, uint32_t d) noexcept {
    QEFGCVT_ASSERT(high < d);
#ifdef __i386__
    uint32_t quotient, remainder;
    __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(d) : "cc");
    return {quotient, remainder};
#else
    const uint64_t n = (uint64_t{high} << 32) | low;
    return {static_cast<uint32_t>(n / d), static_cast<uint32_t>(n % d)};
#endif
}

// x split at bit `bits`, 1 <= bits <= 127, without a branch on bits: the low word of x >> bits,
// and the bits below bit `bits` as a word pair (top, bottom) = x * 2^(128 - bits) mod 2^128,
// whose top bit is bit bits - 1 of x.
struct SplitAtBit {
    uint64_t quotient;
    uint64_t top;
    uint64_t bottom;
};
inline SplitAtBit split_at_bit(Uint128 x, int bits) noexcept {
    QEFGCVT_ASSERT(1 <= bits && bits <= 127);
    const bool in_low = bits < 64;
    const int s = bits & 63;  // the shift within a word
    // w << (64 - s), 0 at s = 0, in two shifts that stay below 64.
    const auto up = [s](uint64_t w) { return w << (63 - s) << 1; };
    const uint64_t across = up(x.high) | (x.low >> s);
    const uint64_t low_out = up(x.low);
    return {in_low ? across : x.high >> s, in_low ? low_out : across, in_low ? 0 : low_out};
}

}  // namespace qefgcvt
