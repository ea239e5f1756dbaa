// The 80-bit value taken apart once, at the entry of each conversion, into the canonical form the
// x87 itself reads: sign, class and, for a finite value, the exact value significand * 2^exponent.
//
// decode(1.5L) gives {kFinite, positive, significand 0xC000000000000000, exponent -63}. The
// encodings the x87 treats specially come out as it reads them:
// - a pseudo-denormal (exponent field 0, integer bit set) is the normal number with exponent
//   field 1 and the same significand, as both scale by 2^-16382: 0x0000:8000000000000001 decodes
//   as 3.36210314311209350663e-4932, not as the denormal 2^-16445;
// - an unnormal, a pseudo-infinity or a pseudo-NaN (integer bit clear under a nonzero exponent
//   field) is refused as an operand and reads as a NaN with its sign.
// Nothing here is floating-point arithmetic: the bytes are read and written as integers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "arithmetic/primitives.h"

namespace qefgcvt {

inline constexpr int kExponentBias = 16383;
inline constexpr int kSignificandBits = 64;
// A unit of the last place at exponent field 1, and of every denormal: 2^(1 - 16383 - 63).
inline constexpr int kMinExponent = 1 - kExponentBias - (kSignificandBits - 1);
// The largest finite value's exponent: field 0x7FFE, (2^64 - 1) * 2^16320.
inline constexpr int kMaxExponent = 0x7FFE - kExponentBias - (kSignificandBits - 1);
inline constexpr uint16_t kMaxExponentField = 0x7FFF;
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// A finite magnitude significand * 2^exponent; significand 0 is zero, a significand without its
// top bit a subnormal.
struct Magnitude {
    uint64_t significand;
    int exponent;
};

// 16 bytes, so that it travels in two registers where a call takes it by value.
struct Decoded {
    enum class Kind : uint8_t { kFinite, kInfinity, kNaN };
    Kind kind;
    bool negative;
    int exponent;          // kMinExponent for zero and denormals
    uint64_t significand;  // finite: |v| = significand * 2^exponent; 0 for zero

    bool finite() const noexcept { return kind == Kind::kFinite; }
    bool zero() const noexcept { return kind == Kind::kFinite && significand == 0; }
    Magnitude magnitude() const noexcept { return {significand, exponent}; }
};

// The finite value of that sign and magnitude.
inline Decoded finite_value(bool negative, Magnitude m) noexcept {
    return {Decoded::Kind::kFinite, negative, m.exponent, m.significand};
}

// The encoding's two parts, as the bytes hold them.
struct Encoding {
    uint64_t significand;
    uint16_t sign_exponent;
};

// Read where the value lies (arithmetic/primitives.h).
inline Encoding encoding(const long double& v) noexcept {
    const LongDoubleWords w = words_of(v);
    return {w.significand, w.sign_exponent};
}

inline Decoded decode(Encoding e) noexcept {
    const uint64_t significand = e.significand;
    const uint16_t sign_exponent = e.sign_exponent;
    const bool negative = (sign_exponent >> 15) != 0;
    const int field = sign_exponent & kMaxExponentField;
    const bool integer_bit = (significand & kIntegerBit) != 0;
    // A normal number, the usual case, with one test of the field and one of the integer bit.
    if (static_cast<unsigned>(field - 1) < kMaxExponentField - 1u && integer_bit) [[likely]]
        return {Decoded::Kind::kFinite, negative, field + kMinExponent - 1, significand};
    if (field == kMaxExponentField) {
        const Decoded::Kind kind = significand == kIntegerBit ? Decoded::Kind::kInfinity
                                                              : Decoded::Kind::kNaN;
        return {kind, negative, 0, 0};
    }
    if (field != 0) return {Decoded::Kind::kNaN, negative, 0, 0};  // its integer bit clear
    // A denormal, zero or pseudo-denormal (field 0) scales as exponent field 1 does.
    return {Decoded::Kind::kFinite, negative, kMinExponent, significand};
}

inline Decoded decode(const long double& v) noexcept { return decode(encoding(v)); }

// The text of a value that is no finite number, with its sign: "inf", "-inf", "nan" or "-nan".
inline const char* non_finite_name(const Decoded& x) noexcept {
    if (x.kind == Decoded::Kind::kInfinity) return x.negative ? "-inf" : "inf";
    return x.negative ? "-nan" : "nan";
}

// Writes the 10 bytes of the 80-bit value of this sign, exponent field and significand at `to`,
// a long double's storage (its padding as it was): store_encoding(false, 0x3FFF, kIntegerBit,
// &v) makes v 1.0L.
inline void store_encoding(bool negative, int field, uint64_t significand, void* to) noexcept {
    const uint16_t sign_exponent = static_cast<uint16_t>(field | (negative ? 0x8000 : 0));
    unsigned char* bytes = static_cast<unsigned char*>(to);
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &sign_exponent, sizeof sign_exponent);
}

// The value back as a long double, in the canonical encoding (NaNs as the quiet NaN of their sign).
inline long double encode(const Decoded& x) noexcept {
    uint64_t significand = x.significand;
    int field = 0;
    if (x.kind == Decoded::Kind::kFinite && significand != 0) {
        // The integer bit set where the exponent allows, else a denormal at kMinExponent.
        const int room = x.exponent - kMinExponent;  // how far the exponent may go down
        const int spare = std::countl_zero(significand);
        const int shift = spare < room ? spare : room;
        significand <<= shift;
        field = (significand & kIntegerBit) != 0 ? x.exponent - shift - kMinExponent + 1 : 0;
    } else if (x.kind != Decoded::Kind::kFinite) {
        significand = x.kind == Decoded::Kind::kInfinity ? kIntegerBit : kIntegerBit | (kIntegerBit >> 1);
        field = kMaxExponentField;
    }
    unsigned char bytes[sizeof(long double)] = {};
    store_encoding(x.negative, field, significand, bytes);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

}  // namespace qefgcvt
