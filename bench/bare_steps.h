// The bare steps of the typical classes: the steps of the library's algorithm that their
// inputs need, and nothing else. Timed beside the public functions, they bound the speed-up
// that tuning the rest of the library could reach; another algorithm is not bounded by them.
//
// bare_steps_fixed: decode the value, read the control word, round v * 10^places in
// 64/128-bit arithmetic (the fast path's one number, or its integer part and fraction) and
// write the digits, on x86_64 as twenty at fixed places (not moved to the first digit), on
// i686 as many as there are; then the terminator.
// bare_steps_exponent: decode, read the control word, scale into [1, 10) by an exact power of
// ten with one rounding (the typical magnitudes' reach), round at ndigit - 1 places and write
// the digits as bare_steps_fixed does.
// Both give no decpt or sign, make no room check and skip (return 0 at once) what the typical
// classes hold besides: magnitudes of 2^64 and more in fixed notation, and any rounding mode or
// precision but to nearest at 64 bits in exponent notation. bare_steps_fixed(1.5L, 2, buf, 64)
// writes "150" on i686; on x86_64 the twenty digits "00000000000000000150", then the
// terminator at buf[3], where placed digits would end.
#pragma once

#include <bit>
#include <cfenv>
#include <cstddef>
#include <cstdint>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "arithmetic/decimal.h"
#include "digits/fast_fixed.h"
#include "x87/control_word.h"
#include "x87/unit_scaling.h"

namespace bench {

// The digits of n (count of them), or of an integer part and its places: no placing.
inline void write_bare_digits(uint64_t n, int count, char* buf) {
    if constexpr (qefgcvt::kWordsOf64Bits)
        qefgcvt::write_twenty_digits(n, buf);
    else
        qefgcvt::write_digits(n, count, buf);
}

inline int bare_steps_fixed(long double value, int places, char* buf, size_t /*len*/) {
    using namespace qefgcvt;
    const Decoded x = decode(value);
    const X87Arithmetic a = caller_arithmetic();
    if (!x.finite() || places < 0) return 0;
    const Direction direction = a.magnitude_rounding;
    uint64_t n;
    if (fast_fixed_number(x.significand, x.exponent, places, direction, &n)) {
        const int count = decimal_length(n);
        write_bare_digits(n, count, buf);
        buf[count] = '\0';
        return 0;
    }
    FixedDecimal d;
    if (!fast_fixed(x.significand, x.exponent, places, direction, &d)) return 0;
    const int integer_digits = decimal_length(d.integer);
    write_bare_digits(d.integer, integer_digits, buf);
    write_bare_digits(d.fraction, places, buf + integer_digits);
    buf[integer_digits + places] = '\0';
    return 0;
}

inline int bare_steps_exponent(long double value, int ndigit, char* buf, size_t /*len*/) {
    using namespace qefgcvt;
    const Decoded x = decode(value);
    const X87Arithmetic a = caller_arithmetic();
    const int places = ndigit - 1;
    if (!x.finite() || x.zero() || a.mode() != FE_TONEAREST || a.precision_bits() != 64 ||
        places < 0 || places >= kMaxPowerOfTen64)
        return 0;
    const int shift = std::countl_zero(x.significand);
    Normalised unit = {x.significand << shift, x.exponent - shift};
    const int binary = unit.exponent + 63;  // floor(log2(unit))
    if (!within_exact_reach(binary)) return 0;
    if (!within_one_to_ten(unit)) {
        const Scaling s = exact_scaling_of(unit, binary, Direction::kNearestEven);
        unit = rounded(s.value, Direction::kNearestEven, 64);
    }
    uint64_t n;
    if (!fast_fixed_number(unit.significand, unit.exponent, places, Direction::kNearestEven, &n))
        return 0;
    const int count = decimal_length(n);
    write_bare_digits(n, count, buf);
    buf[count] = '\0';
    return 0;
}

}  // namespace bench
