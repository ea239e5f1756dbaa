// Exact big-number arithmetic for the slow path, in 32-bit limbs on the stack: no heap, the same
// code and results on every target.
//
// BinaryFraction holds a fraction n / 2^s and hands out its decimal digits nine at a time:
// BinaryFraction(1, 3) is 0.125, next_digits(10^9) gives 125000000 and leaves zero (Tail::kZero).
// (Integers are held in a decimal base instead: decimal_bignum.h.)
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/assert.h"
#include "arithmetic/estimates.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/rounding.h"
#include "common/decoded.h"

namespace qefgcvt {

using Limb = uint32_t;
using WideLimb = uint64_t;
inline constexpr int kLimbBits = 32;
inline constexpr int kChunkDigits = 9;               // 10^9 < 2^32 < 10^10
inline constexpr Limb kChunkBase = 1000000000;       // 10^kChunkDigits
static_assert(WideLimb{kChunkBase} * 10 > UINT32_MAX);

// The widest fraction: the unit of a denormal is 2^-16445.
inline constexpr int kMaxFractionBits = -kMinExponent;
// The widest integer: LDBL_MAX = (2^64 - 1) * 2^16320, 64 bits over the unit of the largest
// finite exponent field, 2^(0x7FFE + kMinExponent - 1).
inline constexpr int kMaxIntegerBits =
    (kMaxExponentField - 1) + kMinExponent - 1 + kSignificandBits;
// Its decimal digits: ceil(16384 * log10(2)) = 4933.
inline constexpr int kMaxIntegerDigits = ceil_log10_pow2(kMaxIntegerBits);
static_assert(kMaxIntegerBits == 16384 && kMaxIntegerDigits == 4933);

// A number of up to `Capacity` limbs, little endian.
template <int Capacity>
struct Limbs {
    Limb limb[Capacity];
    int size = 0;
};

// The bits of x, 0 for zero.
template <int Capacity>
int bit_length(const Limbs<Capacity>& x) noexcept {
    int size = x.size;
    while (size > 0 && x.limb[size - 1] == 0) --size;
    return size == 0 ? 0 : (size - 1) * kLimbBits + bit_length(x.limb[size - 1]);
}

// x *= factor, for a product that fits in `Capacity` limbs.
template <int Capacity>
void multiply_in_place(Limbs<Capacity>& x, Limb factor) noexcept {
    WideLimb carry = 0;
    for (int i = 0; i < x.size; ++i) {
        const WideLimb t = static_cast<WideLimb>(x.limb[i]) * factor + carry;
        x.limb[i] = static_cast<Limb>(t);
        carry = t >> kLimbBits;
    }
    if (carry != 0) {
        QEFGCVT_ASSERT(x.size < Capacity);
        x.limb[x.size++] = static_cast<Limb>(carry);
    }
}

// x = x * x in place, in digits of 32 or 64 bits (Wide: twice as many), for x > 0 with its top
// limb nonzero and room for 2 * x.size limbs. x's n digits first move up to digit n - 1; column
// k of the square, which sums the products d_i * d_j with i + j = k (each cross product once,
// doubled, the square on the diagonal, and the carry from the column before), reads no digit
// below k and is written at digit k, so the square fills the limbs from the bottom as its input
// leaves them. In 32-bit digits a column sums at most 181 products below 2^64 (x has at most
// 181 limbs, 5^2475 * 5^13), so it stays below 2^74; in 64-bit digits at most 91 products
// below 2^128, below 2^135: either fits in Wide and one Digit above it, and what carries into
// the next column in Wide.
template <class Digit, class Wide, int Capacity>
void square_in_digits(Limbs<Capacity>& x) noexcept {
    constexpr int kDigitBits = 8 * sizeof(Digit);
    constexpr int kLimbsPerDigit = sizeof(Digit) / sizeof(Limb);
    const int limbs = x.size;
    QEFGCVT_ASSERT(limbs > 0 && x.limb[limbs - 1] != 0 && 2 * limbs <= Capacity);
    const int n = (limbs + kLimbsPerDigit - 1) / kLimbsPerDigit;
    if (limbs % kLimbsPerDigit != 0) x.limb[limbs] = 0;  // the top digit's missing half
    Limb* const input = x.limb + kLimbsPerDigit * (n - 1);
    std::memmove(input, x.limb, sizeof(Limb) * static_cast<size_t>(kLimbsPerDigit * n));
    const auto digit = [input](int i) noexcept {
        Digit d;
        std::memcpy(&d, input + kLimbsPerDigit * i, sizeof d);  // little endian, as the limbs
        return d;
    };
    Wide carry = 0;
    x.size = 2 * limbs;  // the square has at most this many limbs
    for (int k = 0; k < 2 * n; ++k) {
        Wide low = 0;
        Digit high = 0;
        for (int i = k < n ? 0 : k - n + 1, j = k - i; i < j; ++i, --j) {
            const Wide product = static_cast<Wide>(digit(i)) * digit(j);
            low += product;
            high += low < product;
        }
        high = static_cast<Digit>((high << 1) | static_cast<Digit>(low >> (2 * kDigitBits - 1)));
        low <<= 1;
        if (k % 2 == 0 && k / 2 < n) {
            const Wide diagonal = static_cast<Wide>(digit(k / 2)) * digit(k / 2);
            low += diagonal;
            high += low < diagonal;
        }
        low += carry;
        high += low < carry;
        const Digit column = static_cast<Digit>(low);
        for (int h = 0; h < kLimbsPerDigit; ++h)
            if (kLimbsPerDigit * k + h < x.size)
                x.limb[kLimbsPerDigit * k + h] = static_cast<Limb>(column >> (kLimbBits * h));
        carry = (low >> kDigitBits) | (static_cast<Wide>(high) << kDigitBits);
    }
    while (x.size > 0 && x.limb[x.size - 1] == 0) --x.size;
}

// The digits squares are taken in; i686: the 32-bit limbs themselves, without 128-bit products.
using SquareDigit = std::conditional_t<kWordsOf64Bits, uint64_t, Limb>;

// x = x * x in place (as above), in SquareDigit digits (a quarter of the products in 64-bit ones).
template <int Capacity>
void square_in_place(Limbs<Capacity>& x) noexcept {
    square_in_digits<SquareDigit, DoubleWord<SquareDigit>>(x);
}

// x *= factor for a 64-bit factor, in place: each limb's products by the factor's halves, the
// high half's a limb up, and a carry of up to 34 bits.
template <int Capacity>
void multiply_in_place(Limbs<Capacity>& x, uint64_t factor) noexcept {
    const Limb low = static_cast<Limb>(factor);
    const Limb high = static_cast<Limb>(factor >> 32);
    WideLimb carry = 0;
    Limb below = 0;  // the limb under this one, as it was
    for (int i = 0; i < x.size; ++i) {
        const Limb limb = x.limb[i];
        const WideLimb by_low = static_cast<WideLimb>(limb) * low + static_cast<Limb>(carry);
        const WideLimb by_high = static_cast<WideLimb>(below) * high;
        const WideLimb sum = by_low + by_high;
        x.limb[i] = static_cast<Limb>(sum);
        carry = (carry >> kLimbBits) + (sum >> kLimbBits) + (WideLimb{sum < by_low} << kLimbBits);
        below = limb;
    }
    carry += static_cast<WideLimb>(below) * high;
    for (; carry != 0; carry >>= kLimbBits) {
        QEFGCVT_ASSERT(x.size < Capacity);
        x.limb[x.size++] = static_cast<Limb>(carry);
    }
}

// x *= factor for a factor of up to 128 bits, in place: column i sums x_i * f_0 and the products
// of the limbs below i as they were (kept aside) by f_1 .. f_3, four products below 2^64 and a
// carry below 2^35, in a word and an overflow count.
template <int Capacity>
void multiply_in_place(Limbs<Capacity>& x, Uint128 factor) noexcept {
    const Limb f[4] = {static_cast<Limb>(factor.low), static_cast<Limb>(factor.low >> 32),
                       static_cast<Limb>(factor.high), static_cast<Limb>(factor.high >> 32)};
    Limb below[3] = {0, 0, 0};  // x_(i-1), x_(i-2), x_(i-3) as they were
    WideLimb carry = 0;
    const int size = x.size;
    for (int i = 0; i < size + 4; ++i) {
        const Limb limb = i < size ? x.limb[i] : 0;
        WideLimb sum = carry;
        uint32_t overflow = 0;
        const WideLimb terms[4] = {static_cast<WideLimb>(limb) * f[0],
                                   static_cast<WideLimb>(below[0]) * f[1],
                                   static_cast<WideLimb>(below[1]) * f[2],
                                   static_cast<WideLimb>(below[2]) * f[3]};
        for (const WideLimb term : terms) {
            sum += term;
            overflow += sum < term;
        }
        if (i >= size) {
            if (sum == 0 && overflow == 0 && below[0] == 0 && below[1] == 0 && below[2] == 0) break;
            QEFGCVT_ASSERT(x.size < Capacity);
            ++x.size;
        }
        x.limb[i] = static_cast<Limb>(sum);
        carry = (sum >> kLimbBits) | (static_cast<WideLimb>(overflow) << kLimbBits);
        below[2] = below[1];
        below[1] = below[0];
        below[0] = limb;
    }
}

// The largest power of five in a limb: 5^13 = 1220703125 < 2^32 < 5^14.
inline constexpr int kFivesPerLimb = 13;
inline constexpr Limb kFivePowerPerLimb = 1220703125;
static_assert(WideLimb{kFivePowerPerLimb} * 5 > UINT32_MAX);
// Zero digits before the first nonzero one: a fraction of at least 2^-16445 (the smallest
// denormal, 3.6e-4951) is above 10^-ceil(16445 * log10(2)), so at most 4951 - 1 of them.
inline constexpr int kMaxZeroDigits = ceil_log10_pow2(kMaxFractionBits) - 1;
// 5^4950 times a 64-bit numerator: ceil(4950 * log2(5)) + 64 = 11558 bits, 362 limbs, and a
// limb to spare for the partial products.
inline constexpr int kMaxScaledBits = ceil_log2_pow5(kMaxZeroDigits) + kSignificandBits;
inline constexpr int kMaxScaledLimbs = (kMaxScaledBits + kLimbBits - 1) / kLimbBits + 1;
static_assert(kMaxZeroDigits == 4950 && kMaxScaledBits == 11558 && kMaxScaledLimbs == 363);


// 5^exponent for exponent >= 0, by squaring powers of 5^13 from the top bit down, then the
// remaining fives; each step must fit in `Capacity` limbs.
template <int Capacity>
void exact_power_of_five(int exponent, Limbs<Capacity>& out) noexcept {
    QEFGCVT_ASSERT(exponent >= 0);
    out.limb[0] = 1;
    out.size = 1;
    const int whole = exponent / kFivesPerLimb;
    for (int bit = bit_length(static_cast<unsigned>(whole) | 1) - 1; bit >= 0; --bit) {
        square_in_place(out);
        if ((whole >> bit) & 1) multiply_in_place(out, kFivePowerPerLimb);
    }
    for (int i = whole * kFivesPerLimb; i < exponent; ++i) multiply_in_place(out, Limb{5});
}

// How many leading digits of numerator / 2^bits are surely zero. The value lies below
// 2^(length - bits) with `length` the numerator's bit length, so its first digit comes at
// place -floor(log10) >= -floor((length - bits) * log10(2)). Off by at most one.
constexpr int surely_zero_places(uint64_t numerator, int bits) noexcept {
    if (numerator == 0) return 0;
    const int zeros = -floor_log10_pow2(bit_length(numerator) - bits) - 1;
    return zeros > 0 ? zeros : 0;
}

// The bits a fraction keeps once its sure zeros are skipped, at most: the most over every
// width of the format, each with the longest numerator, which skips the fewest zeros.
constexpr int widest_fraction_after_zeros() noexcept {
    int widest = 0;
    for (int bits = 1; bits <= kMaxFractionBits; ++bits) {
        const uint64_t longest = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
        const int kept = bits - surely_zero_places(longest, bits);
        widest = kept > widest ? kept : widest;
    }
    return widest;
}
inline constexpr int kMaxFractionBitsAfterZeros = widest_fraction_after_zeros();
// The fraction's limbs: the widest fraction once its zeros are skipped, and numerator *
// 5^zeros with the squares that build it on the way (kMaxScaledLimbs) in the same limbs.
inline constexpr int kFractionLimbs = kMaxScaledLimbs;
static_assert(kMaxFractionBitsAfterZeros == 11514 &&
              (kMaxFractionBitsAfterZeros + kLimbBits - 1) / kLimbBits <= kFractionLimbs);

class BinaryFraction {
public:
    // numerator / 2^bits * 10^zero_digits, which must lie below 1 (the first `zero_digits`
    // digits of numerator / 2^bits are zeros), for numerator < 2^bits <= 2^kMaxFractionBits
    // with bits - zero_digits within the fraction's limbs (as any count up to
    // surely_zero_places is). Skipping the zeros at once is numerator * 5^zero_digits /
    // 2^(bits - zero_digits), made in the fraction's own limbs. The binary point goes to a limb
    // boundary: the numerator moves up by the bits the top limb lacks.
    BinaryFraction(uint64_t numerator, int bits, int zero_digits = 0) noexcept {
        QEFGCVT_ASSERT(bits <= kMaxFractionBits && bit_length(numerator) <= bits);
        QEFGCVT_ASSERT(zero_digits >= 0 && zero_digits <= kMaxZeroDigits);
        bits -= zero_digits;
        QEFGCVT_ASSERT(bits > 0 && bits <= kLimbBits * kFractionLimbs);
        Limbs<kFractionLimbs>& scaled = number_;
        if (zero_digits > 0) {
            exact_power_of_five(zero_digits, scaled);
            multiply_in_place(scaled, numerator);
        } else {
            scaled.limb[0] = static_cast<Limb>(numerator);
            scaled.limb[1] = static_cast<Limb>(numerator >> 32);
            scaled.size = 2;
        }
        QEFGCVT_ASSERT(bit_length(scaled) <= bits);  // below 1
        size_ = (bits + kLimbBits - 1) / kLimbBits;
        const int shift = size_ * kLimbBits - bits;  // 0 .. 31
        const auto limb = [&scaled](int i) noexcept { return i < scaled.size ? scaled.limb[i] : 0; };
        for (int i = size_; i-- > 0;) {  // from the top, each limb read before it is written
            const Limb below = i > 0 ? limb(i - 1) : 0;
            number_.limb[i] = shift != 0 ? (limb(i) << shift) | (below >> (kLimbBits - shift)) : limb(i);
        }
        for (int i = 0; i < size_; ++i) {
            if (number_.limb[i] != 0) {
                if (high_ == 0) low_ = i;
                high_ = i + 1;
            }
        }
    }

    bool is_zero() const noexcept { return low_ >= high_; }

    // Multiplies by `scale` (below 2^32) and takes out the integer part: the next digits.
    Limb next_digits(Limb scale) noexcept {
        Limb* const limbs = number_.limb;
        WideLimb carry = 0;
        for (int i = low_; i < high_; ++i) {
            const WideLimb t = static_cast<WideLimb>(limbs[i]) * scale + carry;
            limbs[i] = static_cast<Limb>(t);
            carry = t >> kLimbBits;
        }
        while (low_ < high_ && limbs[low_] == 0) ++low_;  // factors of two pile up below
        if (high_ == size_) return static_cast<Limb>(carry);
        if (carry != 0) limbs[high_++] = static_cast<Limb>(carry);
        return 0;
    }

    Tail tail() const noexcept {
        if (is_zero()) return Tail::kZero;
        if (high_ < size_) return Tail::kBelowHalf;
        constexpr Limb kHalf = Limb{1} << (kLimbBits - 1);
        const Limb top = number_.limb[size_ - 1];
        if (top != kHalf) return top > kHalf ? Tail::kAboveHalf : Tail::kBelowHalf;
        return low_ < size_ - 1 ? Tail::kAboveHalf : Tail::kHalf;
    }

private:
    Limbs<kFractionLimbs> number_;  // little endian; only [low_, high_) may be nonzero
    int size_;
    int low_ = 0;
    int high_ = 0;
};

}  // namespace qefgcvt
