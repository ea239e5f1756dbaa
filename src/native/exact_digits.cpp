#include "native/exact_digits.h"

#include <algorithm>
#include <cstring>

#include "common/assert.h"
#include "common/locale_radix.h"
#include "common/estimates.h"
#include "conversion/formatter.h"
#include "native/bignum.h"
#include "native/binary_point.h"
#include "native/decimal.h"
#include "native/decimal_bignum.h"
#include "native/deep_fraction.h"

namespace qefgcvt {

namespace {

// How many leading digits of fraction / 2^bits are surely zero. The value lies below
// 2^(length - bits) with `length` the numerator's bit length, so its first digit comes at
// place -floor(log10) >= -floor((length - bits) * log10(2)). Off by at most one.
int zero_digits(uint64_t fraction, int bits) noexcept {
    if (fraction == 0) return 0;
    const int below = 64 - __builtin_clzll(fraction) - bits;  // <= 0
    const int zeros = -floor_log10_pow2(below) - 1;
    return zeros > 0 ? zeros : 0;
}

// The next `count` digits of f at out[0 .. count), truncated; returns what lies beyond them.
Tail fraction_digits(BinaryFraction& f, int count, char* out) noexcept {
    int written = 0;
    while (written < count && !f.is_zero()) {
        const int n = count - written < kChunkDigits ? count - written : kChunkDigits;
        write_digits(f.next_digits(static_cast<Limb>(kPowersOfTen[n])), n, out + written);
        written += n;
    }
    if (written < count) std::memset(out + written, '0', static_cast<size_t>(count - written));
    return f.tail();
}

// Adds one unit of the last digit to digits[0 .. count); returns whether it carried out of
// them (all nines: they read 0...0).
bool increment(char* digits, int count) noexcept {
    for (int i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Whether the first `count` digits of fraction / 2^bits are all nines and round up: the carry
// that adds an integer digit to 9...9. Stops at the first other digit.
bool rounds_to_one(uint64_t fraction, int bits, int count, Direction direction) noexcept {
    BinaryFraction f(fraction, bits);
    for (; count > 0; count -= kChunkDigits) {
        const int n = count < kChunkDigits ? count : kChunkDigits;
        const Limb all_nines = static_cast<Limb>(kPowersOfTen[n] - 1);
        if (f.next_digits(all_nines + 1) != all_nines) return false;
    }
    return rounds_up(f.tail(), direction, true);
}

}  // namespace

int exact_direct_digits(uint64_t significand, int exponent, int places, Direction direction,
                        int* decpt, char* buf, size_t len) noexcept {
    QEFGCVT_ASSERT(places >= 0);
    if (significand == 0) return kDeclined;
    if (exponent >= 0) {  // "ddd.000": the integer's digits, then the places' zeros
        // At least floor((length - 1 + exponent) * log10(2)) + 1 digits: a text that cannot fit
        // even so costs none.
        const int fewest = floor_log10_pow2(63 - __builtin_clzll(significand) + exponent) + 1;
        if (!text_fits(static_cast<uint64_t>(fewest) + static_cast<uint64_t>(places), places > 0, len))
            return -1;
        const DecimalInteger integer(significand, exponent);
        const int digits = integer.digits();
        const uint64_t without_radix = static_cast<uint64_t>(digits) + static_cast<uint64_t>(places);
        if (!text_fits(without_radix, places > 0, len)) return -1;
        integer.write(buf);
        std::memset(buf + digits, '0', static_cast<size_t>(places));
        buf[without_radix] = '\0';
        *decpt = digits;
        return 0;
    }
    // round(v * 10^places): its digits, the text's leading zeros gone, each lowering decpt.
    uint64_t scaled;
    if (places == 0 || !deep_fraction_digits(significand, exponent, places, direction, &scaled))
        return kDeclined;
    if (!text_fits(1 + static_cast<uint64_t>(places), true, len)) return -1;
    const int shown = scaled != 0 ? decimal_length(scaled) : 0;
    write_digits(scaled, shown, buf);
    buf[shown] = '\0';
    *decpt = shown - places;
    return 0;
}

int exact_integer_text(uint64_t significand, int exponent, Layout layout, char* buf,
                       size_t len) noexcept {
    QEFGCVT_ASSERT(exponent >= 0);
    const DecimalInteger integer(significand, exponent);
    layout.integer_digits = integer.digits();
    const uint64_t length = layout.length();
    if (!fits(length, len)) return text_length(length);
    layout.frame(buf);
    integer.write(buf);
    std::memset(layout.fraction(buf), '0', static_cast<size_t>(layout.precision));
    return text_length(length);
}

int exact_fraction_text(uint64_t significand, int exponent, Layout layout, Direction direction,
                        char* buf, size_t len) noexcept {
    QEFGCVT_ASSERT(exponent < 0 && layout.precision >= 0);
    const IntegerAndFraction parts = split_at_point(significand, -exponent);
    layout.integer_digits = decimal_length(parts.integer);
    if (decimal_length(parts.integer + 1) > layout.integer_digits &&
        rounds_to_one(parts.fraction, parts.bits, layout.precision, direction))
        ++layout.integer_digits;
    const uint64_t length = layout.length();
    if (!fits(length, len)) return text_length(length);
    layout.frame(buf);
    const int precision = layout.precision;
    char* digits = layout.fraction(buf);
    const int zeros = std::min(zero_digits(parts.fraction, parts.bits), precision);
    if (zeros > 0) std::memset(digits, '0', static_cast<size_t>(zeros));
    BinaryFraction f(parts.fraction, parts.bits, zeros);
    const Tail tail = fraction_digits(f, precision - zeros, digits + zeros);
    const bool odd = ((precision > 0 ? digits[precision - 1] - '0' : parts.integer) & 1) != 0;
    const bool carry = rounds_up(tail, direction, odd) && increment(digits, precision);
    write_digits(parts.integer + carry, layout.integer_digits, buf);
    return text_length(length);
}

int exact_scientific_digits(uint64_t significand, int exponent, int ndigit, Direction direction,
                            char* buf) noexcept {
    QEFGCVT_ASSERT(exponent < 0 && ndigit >= 0);
    // 0 < v < 1: the whole significand is fraction.
    const int bits = -exponent;
    QEFGCVT_ASSERT(significand != 0 && (bits >= 64 || (significand >> bits) == 0));
    int zeros = zero_digits(significand, bits);
    BinaryFraction f(significand, bits, zeros);
    Limb first;
    while ((first = f.next_digits(10)) == 0) ++zeros;
    int decimal_exponent = -zeros - 1;
    if (ndigit <= 0) return decimal_exponent;

    buf[0] = static_cast<char>('0' + first);
    const Tail tail = fraction_digits(f, ndigit - 1, buf + 1);
    if (rounds_up(tail, direction, ((buf[ndigit - 1] - '0') & 1) != 0) && increment(buf, ndigit)) {
        buf[0] = '1';  // 9.99 -> 10.0
        ++decimal_exponent;
    }
    buf[ndigit] = '\0';
    return decimal_exponent;
}

}  // namespace qefgcvt
