// The x87 80-bit extended format taken apart: sign, class and, for a finite value, the exact
// value significand * 2^exponent.
//
// decode(1.5L) gives {finite, positive, significand 0xC000000000000000, exponent -63}. The
// malformed encodings read as the platform's formatter reads them: an unnormal (integer bit
// clear under a nonzero exponent field), a pseudo-infinity and a pseudo-NaN are NaNs, and a
// pseudo-denormal (exponent field 0, integer bit set) is a denormal whose integer bit counts
// only when no other bit is set: 0x0000:8000000000002517 is 0x2517 * 2^-16445, while
// 0x0000:8000000000000000 is 2^63 * 2^-16445, the smallest normal value. Read as the x87 reads
// it (Reading::kX87), a pseudo-denormal keeps its integer bit's weight: 0x0000:8000000000002517
// is 0x8000000000002517 * 2^-16445, as with exponent field 1 (encoding.h).
#pragma once

#include <cstdint>
#include <cstring>

namespace qefgcvt {

struct Extended {
    enum class Kind { kFinite, kInfinity, kNaN };
    Kind kind;
    bool negative;
    uint64_t significand;  // finite: the value is significand * 2^exponent, zero included
    int exponent;
};

inline constexpr int kExponentBias = 16383;
inline constexpr int kSignificandBits = 64;
// A unit of the last place at exponent field 1, and of every denormal: 2^(1 - 16383 - 63).
inline constexpr int kMinExponent = 1 - kExponentBias - (kSignificandBits - 1);
inline constexpr uint16_t kMaxExponentField = 0x7FFF;
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

enum class Reading { kFormatter, kX87 };

inline Extended decode(long double v, Reading reading = Reading::kFormatter) noexcept {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    uint64_t significand;
    uint16_t sign_exponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&sign_exponent, bytes + sizeof significand, sizeof sign_exponent);

    const bool negative = (sign_exponent >> 15) != 0;
    const int field = sign_exponent & kMaxExponentField;
    if (field == kMaxExponentField) {
        const Extended::Kind kind =
            significand == kIntegerBit ? Extended::Kind::kInfinity : Extended::Kind::kNaN;
        return {kind, negative, 0, 0};
    }
    if (field == 0) {
        const uint64_t fraction = significand & ~kIntegerBit;
        const bool whole = reading == Reading::kX87 || fraction == 0;
        return {Extended::Kind::kFinite, negative, whole ? significand : fraction, kMinExponent};
    }
    if ((significand & kIntegerBit) == 0) return {Extended::Kind::kNaN, negative, 0, 0};
    return {Extended::Kind::kFinite, negative, significand, field + kMinExponent - 1};
}

}  // namespace qefgcvt
