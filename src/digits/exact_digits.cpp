#include "digits/exact_digits.h"

#include <algorithm>
#include <cstring>

#include "common/assert.h"
#include "arithmetic/estimates.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/bignum.h"
#include "arithmetic/binary_point.h"
#include "arithmetic/decimal.h"
#include "arithmetic/decimal_bignum.h"
#include "digits/deep_fraction.h"

namespace qefgcvt {

namespace {

// A fraction whose bits fit a word, held as fraction / 2^64, handing out its digits as
// BinaryFraction does: WordFraction(1, 3) is 0.125, next_digits(1000) gives 125 and leaves zero.
class WordFraction {
public:
    // numerator / 2^bits * 10^zero_digits, below 1, for numerator < 2^bits and 1 <= bits <= 64.
    WordFraction(uint64_t numerator, int bits, int zero_digits = 0) noexcept
        : fraction_(numerator << (64 - bits)) {
        QEFGCVT_ASSERT(bits >= 1 && bits <= 64 && bit_length(numerator) <= bits);
        for (; zero_digits > 0; zero_digits -= kChunkDigits) {
            const int n = zero_digits < kChunkDigits ? zero_digits : kChunkDigits;
            const Limb zeros = next_digits(static_cast<Limb>(kPowersOfTen[n]));
            QEFGCVT_ASSERT(zeros == 0);
            (void)zeros;
        }
    }

    bool is_zero() const noexcept { return fraction_ == 0; }

    Limb next_digits(Limb scale) noexcept {
        const Uint128 product = multiply(fraction_, scale);
        fraction_ = product.low;
        return static_cast<Limb>(product.high);
    }

    Tail tail() const noexcept {
        constexpr uint64_t kHalf = uint64_t{1} << 63;
        if (fraction_ == 0) return Tail::kZero;
        return fraction_ < kHalf ? Tail::kBelowHalf : fraction_ == kHalf ? Tail::kHalf : Tail::kAboveHalf;
    }

private:
    uint64_t fraction_;
};

// The next `count` digits of f at out[0 .. count), truncated; returns what lies beyond them.
template <class Fraction>
Tail next_fraction_digits(Fraction& f, int count, char* out) noexcept {
    int written = 0;
    while (written < count && !f.is_zero()) {
        const int n = count - written < kChunkDigits ? count - written : kChunkDigits;
        write_digits(f.next_digits(static_cast<Limb>(kPowersOfTen[n])), n, out + written);
        written += n;
    }
    if (written < count) std::memset(out + written, '0', static_cast<size_t>(count - written));
    return f.tail();
}

// Whether the first `count` digits of fraction / 2^bits are all nines and round up: the carry
// that adds an integer digit to 9...9. Stops at the first other digit.
bool rounds_to_one(uint64_t fraction, int bits, int count, Direction direction) noexcept {
    WordFraction f(fraction, bits);
    for (; count > 0; count -= kChunkDigits) {
        const int n = count < kChunkDigits ? count : kChunkDigits;
        const Limb all_nines = static_cast<Limb>(kPowersOfTen[n] - 1);
        if (f.next_digits(all_nines + 1) != all_nines) return false;
    }
    return rounds_up(f.tail(), direction, true);
}

// Zero: no digits, where its text fits.
PlacedDigits digits_of_zero(const DigitRoom& room) noexcept {
    if (!room.fits(1)) return PlacedDigits::no_room();
    return {0, 0, 0, -room.places};
}

// The places' zeros after `digits` integer digits.
PlacedDigits with_zero_places(int digits, const DigitRoom& room, char* buf) noexcept {
    std::memset(buf + digits, '0', static_cast<size_t>(room.places));
    return {0, 0, digits + room.places, digits};
}

// An integer's digits by big numbers, then the places' zeros.
PlacedDigits digits_of_long_integer(Magnitude v, const DigitRoom& room, char* buf) noexcept {
    const auto fits = [&room](int digits) { return room.fits(static_cast<uint64_t>(digits)); };
    const int digits = long_integer_digits(v, fits, buf);
    if (digits < 0) return PlacedDigits::no_room();
    return with_zero_places(digits, room, buf);
}

// 10^19, the largest power of ten in a word, with its top bit set as a divisor of two words.
constexpr uint64_t kTenTo19 = kPowersOfTen[kMaxPowerOfTen64];
static_assert((kTenTo19 >> 63) == 1);

// An integer significand * 2^exponent of 2^64 or more with exponent <= 63, below 2^127 and so
// below 10^19 * 2^64: its leading digits and 19 more from one division of two words, then the
// places' zeros. Cold: such integers are rare, and its code stays out of the way of the
// fraction's digit loops.
[[gnu::noinline, gnu::cold]] PlacedDigits digits_of_integer_in_two_words(Magnitude v,
                                                                         const DigitRoom& room,
                                                                         char* buf) noexcept {
    QEFGCVT_ASSERT(v.exponent >= 1 && v.exponent <= 63);
    const uint64_t high = v.significand >> (64 - v.exponent), low = v.significand << v.exponent;
    const QuotientRemainder<uint64_t> parts = divide<uint64_t>(high, low, kTenTo19);
    const int leading = decimal_length(parts.quotient);  // 2^64 > 10^19: at least one
    if (!room.fits(static_cast<uint64_t>(leading + kMaxPowerOfTen64)))
        return PlacedDigits::no_room();
    write_digits(parts.quotient, leading, buf);
    write_digits(parts.remainder, kMaxPowerOfTen64, buf + leading);
    return with_zero_places(leading + kMaxPowerOfTen64, room, buf);
}

// An integer's digits: in a word where it fits one, in two below 2^127, else by big numbers;
// then the places' zeros.
PlacedDigits digits_of_integer(Magnitude v, const DigitRoom& room, char* buf) noexcept {
    QEFGCVT_ASSERT(v.exponent >= 0 && v.significand != 0);
    if (!integer_fits_word(v.significand, v.exponent))
        return v.exponent < 64 ? digits_of_integer_in_two_words(v, room, buf)
                               : digits_of_long_integer(v, room, buf);
    const uint64_t integer = v.significand << v.exponent;
    const int digits = decimal_length(integer);
    if (!room.fits(static_cast<uint64_t>(digits))) return PlacedDigits::no_room();
    write_digits(integer, digits, buf);
    return with_zero_places(digits, room, buf);
}

// A fraction's digits from a 128-bit power of five where round(v * 10^places) fits a word;
// false, writing nothing, where deep_fraction_digits leaves it open.
bool digits_of_deep_fraction(Magnitude v, Direction direction, const DigitRoom& room,
                             PlacedDigits* placed, char* buf) noexcept {
    uint64_t scaled;
    if (room.places == 0 ||
        !deep_fraction_digits(v.significand, v.exponent, room.places, direction, &scaled))
        return false;
    // Below 2^64 at 20 or more places, the integer part is 0 and stays 0.
    if (!room.fits(1)) {
        *placed = PlacedDigits::no_room();
        return true;
    }
    const int count = scaled != 0 ? decimal_length(scaled) : 0;
    write_digits(scaled, count, buf);
    *placed = {0, 0, count, count - room.places};
    return true;
}

// A fraction's digits at room.places after the integer part's: the integer part's digits and
// the places, or where the integer part is 0 and places > 0, the places' digits from the first
// nonzero one, wherever the places' made digits show it. The value is integer +
// numerator / 2^bits, its fraction held as a Fraction.
template <class Fraction>
PlacedDigits digits_of_fraction(uint64_t integer, uint64_t numerator, int bits,
                                Direction direction, const DigitRoom& room, char* buf) noexcept {
    const int places = room.places;
    int integer_digits = decimal_length(integer);
    if (!room.fits(static_cast<uint64_t>(integer_digits))) return PlacedDigits::no_room();
    if (decimal_length(integer + 1) > integer_digits &&
        rounds_to_one(numerator, bits, places, direction)) {
        ++integer_digits;
        if (!room.fits(static_cast<uint64_t>(integer_digits))) return PlacedDigits::no_room();
    }
    // The first `zeros` places are surely zeros; the digits after them are made. Where more
    // zeros than places are sure, what follows the places is nonzero and below a tenth of
    // their unit: there is nothing to make.
    const int sure = surely_zero_places(numerator, bits);
    const int zeros = std::min(sure, places);
    const auto make_digits = [&](int count, char* out) noexcept {
        if (sure > places) return numerator != 0 ? Tail::kBelowHalf : Tail::kZero;
        Fraction f(numerator, bits, zeros);
        return next_fraction_digits(f, count, out);
    };
    if (integer != 0 || places == 0) {
        char* digits = buf + integer_digits;
        if (zeros > 0) std::memset(digits, '0', static_cast<size_t>(zeros));
        const Tail tail = make_digits(places - zeros, digits + zeros);
        const bool odd = ((places > 0 ? digits[places - 1] - '0' : integer) & 1) != 0;
        const bool carry = rounds_up(tail, direction, odd) && increment(digits, places);
        if (integer + carry == 0) return {0, 0, 0, 0};  // below a half, at 0 places
        write_digits(integer + carry, integer_digits, buf);
        return {0, 0, integer_digits + places, integer_digits};
    }
    // Below 1 at places > 0: the `zeros` sure ones are not written, the made digits' own leading
    // zeros are skipped where they lie.
    const int made = places - zeros;
    const Tail tail = make_digits(made, buf);
    const bool odd = made > 0 && ((buf[made - 1] - '0') & 1) != 0;  // else a zero place
    if (rounds_up(tail, direction, odd) && increment(buf, made)) {
        // The made digits were all nines, or none: a one at the place before them.
        buf[0] = '1';
        std::memset(buf + 1, '0', static_cast<size_t>(made));
        return {0, 0, made + 1, 1 - zeros};
    }
    int first = 0;
    while (first < made && buf[first] == '0') ++first;
    return {0, first, made - first, made - first - places};
}

// A fraction too wide for a word, below 1, by big numbers.
[[gnu::noinline]] PlacedDigits digits_of_long_fraction(uint64_t numerator, int bits,
                                                       Direction direction,
                                                       const DigitRoom& room,
                                                       char* buf) noexcept {
    return digits_of_fraction<BinaryFraction>(0, numerator, bits, direction, room, buf);
}

// Any fraction, exponent < 0: in a word where the fraction's bits fit one (every value at
// or above 1 among them), else by big numbers.
PlacedDigits digits_of_fraction(Magnitude v, Direction direction, const DigitRoom& room,
                                char* buf) noexcept {
    QEFGCVT_ASSERT(v.exponent < 0 && v.significand != 0);
    const IntegerAndFraction parts = split_at_point(v.significand, -v.exponent);
    if (parts.bits <= 64)
        return digits_of_fraction<WordFraction>(parts.integer, parts.fraction, parts.bits,
                                                direction, room, buf);
    // Below 1; its bits beyond the 64th may all be zeros.
    const int beyond = parts.bits - 64;
    if (__builtin_ctzll(parts.fraction) >= beyond)
        return digits_of_fraction<WordFraction>(0, parts.fraction >> beyond, 64, direction, room,
                                                buf);
    return digits_of_long_fraction(parts.fraction, parts.bits, direction, room, buf);
}

// The digits of v at room.places.
PlacedDigits placed_digits(Magnitude v, Direction direction, const DigitRoom& room,
                           char* buf) noexcept {
    QEFGCVT_ASSERT(room.places >= 0);
    if (v.significand == 0) return digits_of_zero(room);
    if (v.exponent >= 0) return digits_of_integer(v, room, buf);
    PlacedDigits placed;
    if (digits_of_deep_fraction(v, direction, room, &placed, buf)) return placed;
    return digits_of_fraction(v, direction, room, buf);
}

}  // namespace

uint64_t exact_digits_in_a_word(Magnitude v, Direction direction, int places, size_t len,
                                DigitRoom::PointBytes point_bytes, char* buf) noexcept {
    const PlacedDigits placed =
        placed_digits(v, direction, DigitRoom{places, false, len, point_bytes}, buf);
    const int count = placed.status != 0 ? -1 : placed.count;
    return (static_cast<uint64_t>(static_cast<uint32_t>(placed.start)) << 32) |
           static_cast<uint32_t>(count);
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
    if (rounds_up(tail, direction, ((buf[ndigit - 1] - '0') & 1) != 0))
        round_up(buf, ndigit, &decimal_exponent);  // 9.99 -> 10.0
    buf[ndigit] = '\0';
    return decimal_exponent;
}

}  // namespace qefgcvt
