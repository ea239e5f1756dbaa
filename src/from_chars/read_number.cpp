/*
 * Rounds a scanned nonzero number to a magnitude, leaving the sign and the range errors to the
 * caller. Decimals try the cheapest means first: far points are settled at once, then
 * fast_decimal, then estimate_decimal, and decide only where doubt is left. Hex digits are binary
 * already and need one rounding.
 */
#include "from_chars/read_number.h"

#include "common/assert.h"
#include "from_chars/decimal_estimate.h"
#include "from_chars/exact_decision.h"
#include "from_chars/fast_decimal.h"

namespace qefgcvt::from_chars {

namespace {

// Magnitudes far past either end of the format, which round as they would.
constexpr int kFarExponent = 20000;
constexpr Rounded kFarAbove{{kIntegerBit, kFarExponent}, true, false};

Rounded read_decimal(const ScannedNumber& n, Direction direction) noexcept {
    if (n.point > 4932) return kFarAbove;  // 10^4933 > LDBL_MAX
    if (n.point < -4952)                   // below 10^-4951 < 2^-16446, half the least denormal
        return round_binary({0, 1}, -kFarExponent, false, direction);
    if (const FastDecimal f = fast_decimal(n, direction); f.magnitude.significand != 0)
        return {f.magnitude, true, false};                                 // the common case
    const Estimate e = estimate_decimal(n, direction);
    // Equal bounds do not suffice for a tiny result: its inexact flag counts too, so decide
    // compares the text with it.
    if (e.exact || (e.low.same(e.high) && !e.low.tiny)) return e.low;  // the fast path
    return decide(n.digits, n.point, e, direction);                    // the exact one
}

Rounded read_hex(const ScannedNumber& n, Direction direction) noexcept {
    const Uint128 m = shifted_left(Uint128{0, n.high}, 4 * n.low_digits);
    const Uint128 nibbles = {m.high, m.low | n.low};
    // The last kept nibble's unit: "0x1.8p1" has point 0 and two nibbles, so 4 * (0 - 2 + 1) + 1 =
    // -3, and 0x18 * 2^-3 = 3.
    int64_t exponent = 4 * (n.point - n.prefix_digits + 1) + n.binary_exponent;
    if (exponent > kFarExponent) exponent = kFarExponent;
    if (exponent < -kFarExponent) exponent = -kFarExponent;
    return round_binary(nibbles, static_cast<int>(exponent), n.nonzero_beyond, direction);
}

}  // namespace

Rounded read_number(const ScannedNumber& n, Direction direction) noexcept {
    QEFGCVT_ASSERT(!n.zero);
    return n.kind == ScannedNumber::Kind::kHex ? read_hex(n, direction) : read_decimal(n, direction);
}

}  // namespace qefgcvt::from_chars
