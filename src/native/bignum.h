// Exact big-number arithmetic for the slow path, in 32-bit limbs on the stack: no heap, the same
// code and results on every target.
//
// BinaryFraction holds a fraction n / 2^s and hands out its decimal digits nine at a time:
// BinaryFraction(1, 3) is 0.125, next_digits(10^9) gives 125000000 and leaves zero (Tail::kZero).
// (Integers are held in a decimal base instead: decimal_bignum.h.)
#pragma once

#include <cstdint>

#include "common/assert.h"
#include "common/estimates.h"
#include "common/wide_integer.h"
#include "common/rounding.h"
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
inline constexpr int kMaxFractionLimbs = (kMaxFractionBits + kLimbBits - 1) / kLimbBits;  // 514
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

// Whether square(x, out) may run: x > 0 with its top limb nonzero, room for 2 * x.size limbs,
// and out another number than x.
template <int Capacity>
bool squares_into(const Limbs<Capacity>& x, const Limbs<Capacity>& out) noexcept {
    return x.size > 0 && x.limb[x.size - 1] != 0 && 2 * x.size <= Capacity && &x != &out;
}

// out = x * x in digits of 32 or 64 bits (Wide: twice as many), the limbs' digits at d[0 .. n),
// column by column: each cross product d_i * d_j (i < j) once, doubled, plus the square on the
// diagonal, and the carry from the column before. In 32-bit digits a column sums at most 181
// products below 2^64 (x has at most 181 limbs, 5^2475 * 5^13), so it stays below 2^74; in
// 64-bit digits at most 91 products below 2^128, below 2^135: either fits in Wide and one Digit
// above it, and what carries into the next column in Wide.
template <class Digit, class Wide, int Capacity>
void square_digits(const Digit* d, int n, int limbs, Limbs<Capacity>& out) noexcept {
    QEFGCVT_ASSERT(n > 0 && d[n - 1] != 0 && 2 * limbs <= Capacity &&
                   static_cast<const void*>(d) != static_cast<const void*>(out.limb));
    constexpr int kDigitBits = 8 * sizeof(Digit);
    constexpr int kLimbsPerDigit = sizeof(Digit) / sizeof(Limb);
    Wide carry = 0;
    out.size = 2 * limbs;  // the square has at most this many limbs
    for (int k = 0; k < 2 * n; ++k) {
        Wide low = 0;
        Digit high = 0;
        for (int i = k < n ? 0 : k - n + 1, j = k - i; i < j; ++i, --j) {
            const Wide product = static_cast<Wide>(d[i]) * d[j];
            low += product;
            high += low < product;
        }
        high = static_cast<Digit>((high << 1) | static_cast<Digit>(low >> (2 * kDigitBits - 1)));
        low <<= 1;
        if (k % 2 == 0 && k / 2 < n) {
            const Wide diagonal = static_cast<Wide>(d[k / 2]) * d[k / 2];
            low += diagonal;
            high += low < diagonal;
        }
        low += carry;
        high += low < carry;
        const Digit column = static_cast<Digit>(low);
        for (int h = 0; h < kLimbsPerDigit; ++h)
            if (kLimbsPerDigit * k + h < out.size)
                out.limb[kLimbsPerDigit * k + h] = static_cast<Limb>(column >> (kLimbBits * h));
        carry = (low >> kDigitBits) | (static_cast<Wide>(high) << kDigitBits);
    }
    while (out.size > 0 && out.limb[out.size - 1] == 0) --out.size;
}

// out = x * x for x > 0 with its top limb nonzero, room for 2 * x.size limbs, and out another
// number than x: in 64-bit digits where the compiler has 128-bit products (a quarter of the
// products), else in the 32-bit limbs themselves.
template <int Capacity>
void square(const Limbs<Capacity>& x, Limbs<Capacity>& out) noexcept {
    QEFGCVT_ASSERT(x.size > 0 && x.limb[x.size - 1] != 0 && 2 * x.size <= Capacity && &x != &out);
#ifdef __SIZEOF_INT128__
    const int n = (x.size + 1) / 2;
    uint64_t digit[(Capacity + 1) / 2];
    for (int i = 0; i < n; ++i) {
        const uint64_t high = 2 * i + 1 < x.size ? x.limb[2 * i + 1] : 0;
        digit[i] = x.limb[2 * i] | (high << 32);
    }
    square_digits<uint64_t, NativeUint128>(digit, n, x.size, out);
#else
    square_digits<Limb, WideLimb>(x.limb, x.size, x.size, out);
#endif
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
    Limbs<Capacity> scratch;
    out.limb[0] = 1;
    out.size = 1;
    const int whole = exponent / kFivesPerLimb;
    for (int bit = bit_length(static_cast<unsigned>(whole) | 1) - 1; bit >= 0; --bit) {
        square(out, scratch);
        out = scratch;
        if ((whole >> bit) & 1) multiply_in_place(out, kFivePowerPerLimb);
    }
    for (int i = whole * kFivesPerLimb; i < exponent; ++i) multiply_in_place(out, Limb{5});
}

class BinaryFraction {
public:
    // numerator / 2^bits * 10^zero_digits, which must lie below 1 (the first `zero_digits`
    // digits of numerator / 2^bits are zeros), for numerator < 2^bits <= 2^kMaxFractionBits.
    // Skipping the zeros at once is numerator * 5^zero_digits / 2^(bits - zero_digits). The
    // binary point goes to a limb boundary: the numerator moves up by the bits the top limb
    // lacks.
    BinaryFraction(uint64_t numerator, int bits, int zero_digits = 0) noexcept {
        QEFGCVT_ASSERT(bits <= kMaxFractionBits && bit_length(numerator) <= bits);
        QEFGCVT_ASSERT(zero_digits >= 0 && zero_digits <= kMaxZeroDigits);
        Limbs<kMaxScaledLimbs> scaled;
        if (zero_digits > 0) {
            exact_power_of_five(zero_digits, scaled);
            Limbs<kMaxScaledLimbs> high = scaled;  // scaled * numerator, 32 bits at a time
            multiply_in_place(scaled, static_cast<Limb>(numerator));
            multiply_in_place(high, static_cast<Limb>(numerator >> 32));
            WideLimb carry = 0;
            for (int i = 0; i < high.size || carry != 0; ++i) {
                if (i + 1 >= scaled.size) scaled.limb[scaled.size++] = 0;
                const WideLimb t = WideLimb{scaled.limb[i + 1]} + (i < high.size ? high.limb[i] : 0) + carry;
                scaled.limb[i + 1] = static_cast<Limb>(t);
                carry = t >> kLimbBits;
            }
        } else {
            scaled.limb[0] = static_cast<Limb>(numerator);
            scaled.limb[1] = static_cast<Limb>(numerator >> 32);
            scaled.size = 2;
        }
        bits -= zero_digits;
        QEFGCVT_ASSERT(bits > 0 && bit_length(scaled) <= bits);  // below 1
        size_ = (bits + kLimbBits - 1) / kLimbBits;
        const int shift = size_ * kLimbBits - bits;  // 0 .. 31
        Limb below = 0;
        for (int i = 0; i < size_; ++i) {
            const Limb limb = i < scaled.size ? scaled.limb[i] : 0;
            limbs_[i] = shift != 0 ? (limb << shift) | (below >> (kLimbBits - shift)) : limb;
            below = limb;
            if (limbs_[i] != 0) {
                if (high_ == 0) low_ = i;
                high_ = i + 1;
            }
        }
    }

    bool is_zero() const noexcept { return low_ >= high_; }

    // Multiplies by `scale` (below 2^32) and takes out the integer part: the next digits.
    Limb next_digits(Limb scale) noexcept {
        WideLimb carry = 0;
        for (int i = low_; i < high_; ++i) {
            const WideLimb t = static_cast<WideLimb>(limbs_[i]) * scale + carry;
            limbs_[i] = static_cast<Limb>(t);
            carry = t >> kLimbBits;
        }
        while (low_ < high_ && limbs_[low_] == 0) ++low_;  // factors of two pile up below
        if (high_ == size_) return static_cast<Limb>(carry);
        if (carry != 0) limbs_[high_++] = static_cast<Limb>(carry);
        return 0;
    }

    Tail tail() const noexcept {
        if (is_zero()) return Tail::kZero;
        if (high_ < size_) return Tail::kBelowHalf;
        constexpr Limb kHalf = Limb{1} << (kLimbBits - 1);
        const Limb top = limbs_[size_ - 1];
        if (top != kHalf) return top > kHalf ? Tail::kAboveHalf : Tail::kBelowHalf;
        return low_ < size_ - 1 ? Tail::kAboveHalf : Tail::kHalf;
    }

private:
    Limb limbs_[kMaxFractionLimbs];  // little endian; only [low_, high_) may be nonzero
    int size_;
    int low_ = 0;
    int high_ = 0;
};

}  // namespace qefgcvt
