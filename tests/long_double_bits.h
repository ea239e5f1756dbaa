// The 80-bit encoding of a long double, built and read as bytes, any encoding (pseudo-denormals,
// unnormals and pseudo-NaNs included), for the tests and tools/. No GoogleTest here.
//
// qtest::from_bits(0x3FFF, uint64_t{1} << 63) is 1.0L; qtest::bits_of(-2.0L) is
// {0x8000000000000000, 0xC000}.
#pragma once

#include <cstdint>
#include <cstring>

namespace qtest {

struct Bits {
    uint64_t significand;  // the integer bit is bit 63
    uint16_t sign_exponent;
};

// The long double with these sign-and-exponent bits and this significand.
inline long double from_bits(uint16_t sign_exponent, uint64_t significand) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &sign_exponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

inline Bits bits_of(long double v) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    Bits b;
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.sign_exponent, bytes + 8, 2);
    return b;
}

// Whether a and b have the same 80 bits.
inline bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace qtest
