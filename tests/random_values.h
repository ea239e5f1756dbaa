// Random long double values of every class, for the tests that hold a conversion against an
// oracle and for tools/library_identity: normals across the range, subnormals, pseudo-denormals,
// unnormals, pseudo-infinities and pseudo-NaNs, infinities and NaNs, zeros, values near 1 and
// near powers of ten, integers, and ties for the digits and for the bits beyond 64. No
// GoogleTest here.
//
//   std::mt19937_64 rng(seed);
//   const long double v = qtest::random_value(rng, /*heavy=*/rng() % 20 == 0);
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>

#include "long_double_bits.h"

namespace qtest {

// A finite value with random bits and either sign, its exponent field in [min_field, max_field]:
// a normal number, or for field 0 a subnormal.
inline long double random_finite(std::mt19937_64& rng, int min_field, int max_field) {
    std::uniform_int_distribution<int> field(min_field, max_field);
    const int e = field(rng);
    uint64_t significand = rng();
    significand = e == 0 ? significand >> 1 : significand | (uint64_t{1} << 63);
    return from_bits(static_cast<uint16_t>(e | ((rng() & 1) << 15)), significand);
}

// 10^k, correctly rounded: power_of_ten(-3) is 0.001L.
inline long double power_of_ten(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    return std::strtold(text, nullptr);
}

// v or one of its neighbours up to three steps away, either direction.
inline long double near(long double v, std::mt19937_64& rng) {
    for (uint64_t steps = rng() % 4; steps-- > 0;)
        v = std::nextafterl(v, (rng() & 1) ? HUGE_VALL : 0.0L);
    return v;
}

// A normal v with its low 1 to 63 significand bits made a tie pattern: 100...0, or one step
// either side of it. Scaling v by a power of ten rounds a product or quotient whose bits beyond
// the 64th can then be exactly half a unit or next to it.
inline long double with_tie_bits(long double v, std::mt19937_64& rng) {
    Bits b = bits_of(v);
    const int bits = 1 + static_cast<int>(rng() % 63);
    const uint64_t half = uint64_t{1} << (bits - 1);
    b.significand = (b.significand & ~((half << 1) - 1)) | half;
    b.significand += static_cast<uint64_t>(static_cast<int>(rng() % 3) - 1);  // -1, 0 or +1
    return from_bits(b.sign_exponent, b.significand | (uint64_t{1} << 63));
}

// The edges: zeros, extremes, infinities, NaNs and the non-canonical x87 encodings. The first
// kLightEdges convert in a microsecond or two at any count; the rest (subnormals,
// pseudo-denormals, the extremes) are heavy.
inline constexpr Bits kEdges[] = {
    {0, 0},                              // zero
    {uint64_t{1} << 63, 0x3FFF},         // 1
    {UINT64_MAX, 0x3FFE},                // 1 less an ulp
    {(uint64_t{1} << 63) | 1, 0x3FFF},   // 1 plus an ulp
    {UINT64_MAX, 0x3FFF},                // 2 less an ulp
    {uint64_t{1} << 63, 0x7FFF},         // infinity
    {uint64_t{3} << 62, 0x7FFF},         // quiet NaN
    {(uint64_t{1} << 63) | 1, 0x7FFF},   // signalling NaN
    {UINT64_MAX, 0x7FFF},                // NaN, every payload bit
    {0, 0x7FFF},                         // pseudo-infinity
    {uint64_t{1} << 62, 0x7FFF},         // pseudo-NaNs: integer bit clear
    {1, 0x7FFF},
    {uint64_t{1} << 62, 0x3FFF},         // unnormals: field nonzero, integer bit clear
    {0, 0x4000},
    {1, 0},                              // the smallest subnormal
    {UINT64_MAX >> 1, 0},                // the largest subnormal
    {uint64_t{1} << 63, 1},              // LDBL_MIN
    {UINT64_MAX, 0x7FFE},                // LDBL_MAX
    {uint64_t{1} << 63, 0},              // pseudo-denormals: field 0, integer bit set
    {(uint64_t{1} << 63) | 0x2517, 0},
    {UINT64_MAX, 0},
    {1, 0x0001},                         // unnormals at the ends of the range
    {UINT64_MAX >> 1, 0x7FFE},
};
inline constexpr size_t kLightEdges = 14;

// A value of one of the encoding classes, either sign, the same sequence for a seed whatever the
// compiler (every draw sequenced). Light values keep to what converts in a
// microsecond or two, on this library and on the platform's formatter alike: magnitudes within
// about 2^+-130. Heavy ones reach the whole range, the subnormals, pseudo-denormals, the
// extremes and integers far beyond 2^64 among them.
inline long double random_value(std::mt19937_64& rng, bool heavy) {
    const uint64_t pick = rng() % 100;
    const int bottom_field = heavy ? 0 : 16383 - 130;
    const int top_field = heavy ? 0x7FFF : 16383 + 130;
    const int bottom_power = heavy ? -4951 : -39;
    const int top_power = heavy ? 4932 : 39;
    long double v;
    if (pick < 10) {  // any 80 bits: every encoding class, canonical or not
        const auto field = static_cast<uint16_t>(bottom_field + rng() % (top_field - bottom_field + 1));
        v = from_bits(field, rng());
    } else if (pick < 25) {  // typical magnitudes, about 1e-20 .. 1e20
        v = random_finite(rng, 16383 - 67, 16383 + 67);
    } else if (pick < 30) {  // near 1
        v = (rng() & 1) ? near(1.0L, rng) : random_finite(rng, 16382, 16383);
    } else if (pick < 38) {  // ties for the bits beyond 64
        v = with_tie_bits(random_finite(rng, 16383 - 67, 16383 + 67), rng);
    } else if (pick < 48) {  // ties at p places: an odd multiple of 2^-(p + 1), or next to one
        const int places = static_cast<int>(rng() % 40);
        v = std::ldexp(static_cast<long double>((rng() >> (rng() % 64)) | 1), -(places + 1));
        if (rng() & 1) v = near(v, rng);
    } else if (pick < 56) {  // anywhere the case allows, subnormals included
        v = random_finite(rng, bottom_field, std::min(top_field, 0x7FFE));
    } else if (pick < 64) {  // powers of ten and their neighbours
        v = near(power_of_ten(bottom_power + static_cast<int>(rng() % (top_power - bottom_power + 1))),
                 rng);
    } else if (pick < 70) {  // integers below 2^64; in heavy cases times up to 2^200 or 2^16000
        v = static_cast<long double>(rng() >> (rng() % 64));
        if (heavy) {
            const uint64_t scales = (rng() & 1) ? 201 : 16000;
            v = std::ldexp(v, static_cast<int>(rng() % scales));
        }
    } else if (pick < 76 && heavy) {  // subnormals and pseudo-denormals
        const uint64_t significand = rng() >> (rng() % 64);
        v = from_bits(0, (rng() % 4 == 0) ? significand | (uint64_t{1} << 63) : significand >> 1);
    } else if (pick < 82) {  // unnormals, pseudo-infinities and pseudo-NaNs
        const uint64_t significand = (rng() >> (rng() % 64)) & (UINT64_MAX >> 1);
        const int field = bottom_field + static_cast<int>(rng() % (top_field - bottom_field));
        const auto sign_exponent = static_cast<uint16_t>((rng() & 1) ? 0x7FFF : std::max(field, 1));
        v = from_bits(sign_exponent, rng() % 8 == 0 ? 0 : significand);
    } else {  // the edges
        const Bits& e = kEdges[rng() % (heavy ? std::size(kEdges) : kLightEdges)];
        v = from_bits(e.sign_exponent, e.significand);
    }
    if (rng() & 1) v = -v;
    return v;
}

}  // namespace qtest
