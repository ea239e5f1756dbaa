#include "native/exact_digits.h"

#include <algorithm>
#include <cstring>

#include "common/assert.h"
#include "common/estimates.h"
#include "common/wide_integer.h"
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
int surely_zero_places(uint64_t fraction, int bits) noexcept {
    if (fraction == 0) return 0;
    const int below = bit_length(fraction) - bits;  // <= 0
    const int zeros = -floor_log10_pow2(below) - 1;
    return zeros > 0 ? zeros : 0;
}

// The next `count` digits of f at out[0 .. count), truncated; returns what lies beyond them.
Tail next_fraction_digits(BinaryFraction& f, int count, char* out) noexcept {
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

// "0" and the places' zeros: zero is never stripped.
int digits_of_zero(TextRoom room, int* decpt, char* buf) noexcept {
    if (!room.fits(1)) return -1;
    std::memset(buf, '0', static_cast<size_t>(room.places) + 1);
    buf[room.places + 1] = '\0';
    *decpt = 1;
    return 0;
}

// An integer's digits, then the places' zeros.
int digits_of_integer(Magnitude v, TextRoom room, int* decpt, char* buf) noexcept {
    QEFGCVT_ASSERT(v.exponent >= 0 && v.significand != 0);
    // At least floor((length - 1 + exponent) * log10(2)) + 1 digits: a text that cannot fit even
    // so costs none.
    const int fewest = floor_log10_pow2(bit_length(v.significand) - 1 + v.exponent) + 1;
    if (!room.fits(static_cast<uint64_t>(fewest))) return -1;
    const DecimalInteger integer(v.significand, v.exponent);
    const int digits = integer.digits();
    if (!room.fits(static_cast<uint64_t>(digits))) return -1;
    integer.write(buf);
    std::memset(buf + digits, '0', static_cast<size_t>(room.places));
    buf[digits + room.places] = '\0';
    *decpt = digits;
    return 0;
}

// A fraction's digits from a 128-bit power of five where round(v * 10^places) fits a word;
// false, writing nothing, where deep_fraction_digits leaves it open.
bool digits_of_deep_fraction(Magnitude v, Direction direction, TextRoom room, int* status,
                             int* decpt, char* buf) noexcept {
    uint64_t scaled;
    if (room.places == 0 ||
        !deep_fraction_digits(v.significand, v.exponent, room.places, direction, &scaled))
        return false;
    // Below 2^64 at 20 or more places, the integer part is 0 and stays 0.
    if (!room.fits(1)) {
        *status = -1;
        return true;
    }
    const int shown = scaled != 0 ? decimal_length(scaled) : 0;
    write_digits(scaled, shown, buf);
    buf[shown] = '\0';
    *decpt = shown - room.places;
    *status = 0;
    return true;
}

// Any fraction, exponent < 0, by big numbers: the integer part's digits and the places, or where
// the integer part is 0 and places > 0, the places' digits from the first nonzero one.
int digits_of_fraction(Magnitude v, Direction direction, TextRoom room, int* decpt,
                       char* buf) noexcept {
    QEFGCVT_ASSERT(v.exponent < 0 && v.significand != 0);
    const int places = room.places;
    const IntegerAndFraction parts = split_at_point(v.significand, -v.exponent);
    int integer_digits = decimal_length(parts.integer);
    if (!room.fits(static_cast<uint64_t>(integer_digits))) return -1;
    if (decimal_length(parts.integer + 1) > integer_digits &&
        rounds_to_one(parts.fraction, parts.bits, places, direction)) {
        ++integer_digits;
        if (!room.fits(static_cast<uint64_t>(integer_digits))) return -1;
    }
    // The first `zeros` places are surely zeros; the digits after them are made.
    const int zeros = std::min(surely_zero_places(parts.fraction, parts.bits), places);
    BinaryFraction f(parts.fraction, parts.bits, zeros);
    if (parts.integer != 0 || places == 0) {
        char* digits = buf + integer_digits;
        if (zeros > 0) std::memset(digits, '0', static_cast<size_t>(zeros));
        const Tail tail = next_fraction_digits(f, places - zeros, digits + zeros);
        const bool odd = ((places > 0 ? digits[places - 1] - '0' : parts.integer) & 1) != 0;
        const bool carry = rounds_up(tail, direction, odd) && increment(digits, places);
        write_digits(parts.integer + carry, integer_digits, buf);
        buf[integer_digits + places] = '\0';
        *decpt = integer_digits;
        return 0;
    }
    // "0.00ddd": the integer zero and the leading zeros go, each lowering decpt.
    const int made = places - zeros;
    const Tail tail = next_fraction_digits(f, made, buf);
    const bool odd = made > 0 && ((buf[made - 1] - '0') & 1) != 0;  // else a zero place
    if (rounds_up(tail, direction, odd) && increment(buf, made)) {
        // The made digits were all nines, or none: a one at the place before them.
        buf[0] = '1';
        std::memset(buf + 1, '0', static_cast<size_t>(made));
        buf[made + 1] = '\0';
        *decpt = 1 - zeros;
        return 0;
    }
    int first = 0;
    while (first < made && buf[first] == '0') ++first;
    std::memmove(buf, buf + first, static_cast<size_t>(made - first));
    buf[made - first] = '\0';
    *decpt = first < made ? -(zeros + first) : -places;
    return 0;
}

}  // namespace

int exact_digits(Magnitude v, Direction direction, TextRoom room, int* decpt, char* buf) noexcept {
    QEFGCVT_ASSERT(room.places >= 0);
    if (v.significand == 0) return digits_of_zero(room, decpt, buf);
    if (v.exponent >= 0) return digits_of_integer(v, room, decpt, buf);
    int status;
    if (digits_of_deep_fraction(v, direction, room, &status, decpt, buf)) return status;
    return digits_of_fraction(v, direction, room, decpt, buf);
}

int exact_scientific_digits(Magnitude v, int ndigit, Direction direction, char* buf) noexcept {
    const uint64_t significand = v.significand;
    const int exponent = v.exponent;
    QEFGCVT_ASSERT(exponent < 0 && ndigit >= 0);
    // 0 < v < 1: the whole significand is fraction.
    const int bits = -exponent;
    QEFGCVT_ASSERT(significand != 0 && (bits >= 64 || (significand >> bits) == 0));
    int zeros = surely_zero_places(significand, bits);
    BinaryFraction f(significand, bits, zeros);
    Limb first;
    while ((first = f.next_digits(10)) == 0) ++zeros;
    int decimal_exponent = -zeros - 1;
    if (ndigit <= 0) return decimal_exponent;

    buf[0] = static_cast<char>('0' + first);
    const Tail tail = next_fraction_digits(f, ndigit - 1, buf + 1);
    if (rounds_up(tail, direction, ((buf[ndigit - 1] - '0') & 1) != 0) && increment(buf, ndigit)) {
        buf[0] = '1';  // 9.99 -> 10.0
        ++decimal_exponent;
    }
    buf[ndigit] = '\0';
    return decimal_exponent;
}

}  // namespace qefgcvt
