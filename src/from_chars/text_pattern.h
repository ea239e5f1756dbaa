// The pattern scanner of both readers: where a number's text ends, its sign, its kind (decimal,
// hexadecimal, infinity, NaN), its significant digits and where they lie, and the first 38 of
// them (32 nibbles) as an integer, in one pass. No value is made here.
//
// scan("-12.5e3x", strtold's rules) gives {kDecimal, negative, end at "x", point 4 (the place of
// the first significant digit, 10^4), prefix 125, prefix_digits 3, nothing nonzero beyond}.
#pragma once

#include <cstdint>

#include "arithmetic/decimal.h"
#include "arithmetic/wide_integer.h"
#include "from_chars/significand_text.h"

namespace qefgcvt::from_chars {

// The digits the prefix holds: 38 decimal digits (two words of 19), 32 nibbles (two of 16).
inline constexpr int kWordDecimalDigits = 19;
inline constexpr int kWordNibbles = 16;

// Every field is set by scan, none by a constructor: the scanner writes each once.
struct ScannedNumber {
    enum class Kind : uint8_t { kNone, kDecimal, kHex, kInfinity, kNaN };
    Kind kind;
    bool negative;
    bool zero;                     // every digit 0
    bool nonzero_beyond;           // a nonzero digit past the prefix's
    const char* end;               // past the pattern (the start where kNone)
    SignificandText digits;        // the significant digits (kDecimal, kHex)
    // The place of the first significant digit: 10^point (16^point for hex), the exponent
    // included, clamped to +-2^40 (far past either end of the format).
    int64_t point;
    int64_t binary_exponent;       // hex: the "p" exponent, clamped as point is
    // The first prefix_digits significant digits: high's, then low's low_digits.
    uint64_t high, low;
    int low_digits;
    int prefix_digits;
    // NaN: the text between the parentheses, if they close (else payload_first is nullptr).
    const char* payload_first;
    const char* payload_last;
};

// The prefix's digits as one integer w, and the exponent q of the text w * 10^q (or less than
// one unit of w above it, where a digit beyond is nonzero).
inline Uint128 prefix_value(const ScannedNumber& n) noexcept {
    if (n.low_digits == 0) return {0, n.high};
    Uint128 w = multiply(n.high, kPowersOfTen[n.low_digits]);
    w.low += n.low;
    w.high += w.low < n.low ? 1 : 0;
    return w;
}
inline int64_t prefix_exponent(const ScannedNumber& n) noexcept {
    return n.point - n.prefix_digits + 1;
}

// What a reader accepts.
struct PatternRules {
    bool white_space_and_plus;  // strtold: leading white space and "+"
    bool hex_prefix;            // strtold: "0x" introduces hex
    bool hex_only;              // from_chars' hex: nibbles, no "0x"
    bool exponent_allowed;      // not from_chars' fixed
    bool exponent_required;     // from_chars' scientific
    // A NUL-terminated string of one or more bytes, its length radix_length; nullptr: the
    // locale's (locale_radix.h), looked up once a scan and only where a byte might begin it.
    const char* radix;
    int radix_length;
};

inline constexpr int64_t kPointClamp = int64_t{1} << 40;

// Reads [first, last) (last == nullptr: up to the NUL) by `rules`.
ScannedNumber scan(const char* first, const char* last, const PatternRules& rules) noexcept;

}  // namespace qefgcvt::from_chars
