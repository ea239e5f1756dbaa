// A magnitude significand * 2^-bits split at the binary point into a 64-bit integer part and the
// fraction bits below it.
//
// split_at_point(0xC000000000000000, 63) (1.5) gives {integer 1, fraction 0x4000000000000000,
// bits 63}; split_at_point(5, 70) gives {0, 5, 70}. An integer, exponent >= 0, fits a word or
// not: integer_fits_word(1, 63) is true, integer_fits_word(1, 64) false.
#pragma once

#include <cstdint>

#include "common/assert.h"

namespace qefgcvt {

struct IntegerAndFraction {
    uint64_t integer;
    uint64_t fraction;  // the value's fraction is fraction / 2^bits
    int bits;
};

// Without a branch on bits: at 64 or more the integer part is 0 and every bit is fraction.
inline IntegerAndFraction split_at_point(uint64_t significand, int bits) noexcept {
    QEFGCVT_ASSERT(bits >= 1);
    const uint64_t in_word = bits < 64 ? ~uint64_t{0} : 0;
    const uint64_t integer = (significand >> (bits & 63)) & in_word;
    return {integer, significand - (integer << (bits & 63)), bits};
}

// Whether significand * 2^exponent, exponent >= 0, is below 2^64: an integer that a word holds.
inline bool integer_fits_word(uint64_t significand, int exponent) noexcept {
    QEFGCVT_ASSERT(exponent >= 0);
    return exponent < 64 && (significand >> (63 - exponent) >> 1) == 0;
}

}  // namespace qefgcvt
