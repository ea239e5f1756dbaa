#include "from_chars/exact_comparison.h"

#include "arithmetic/bignum.h"
#include "arithmetic/decimal.h"
#include "arithmetic/estimates.h"
#include "common/assert.h"
#include "from_chars/binary_rounding.h"

namespace qefgcvt::from_chars {

namespace {

// ---- an integer boundary: t * 2^e, e >= 0 ----

// The boundaries lie below 2^65 * 2^16321 (the step past LDBL_MAX), below 10^4934; the text's
// integer part is compared where it has at most that many digits, below 2^16391.
inline constexpr int kMaxBoundaryIntegerDigits = 4934;
inline constexpr int kIntegerLimbs = 16391 / kLimbBits + 2;

void add_in_place(Limbs<kIntegerLimbs>& x, Limb addend) noexcept {
    for (int i = 0; addend != 0; ++i) {
        if (i == x.size) {
            QEFGCVT_ASSERT(x.size < kIntegerLimbs);
            x.limb[x.size++] = 0;
        }
        const Limb sum = x.limb[i] + addend;
        addend = sum < addend ? 1 : 0;
        x.limb[i] = sum;
    }
}

// Limb i of t * 2^e.
Limb limb_of_shifted(Uint128 t, int e, int i) noexcept {
    const int offset = kLimbBits * i - e;  // the bit of t at the limb's bottom
    if (offset >= 128 || offset <= -kLimbBits) return 0;
    if (offset >= 0) return static_cast<Limb>(shifted_right(t, offset).low);
    return static_cast<Limb>(shifted_left(t, -offset).low);
}

int compare_with_integer(const SignificandText& text, int64_t point, Uint128 t, int e) noexcept {
    if (point < 0) return -1;                            // x < 1 <= t * 2^e
    if (point >= kMaxBoundaryIntegerDigits) return 1;    // x >= 10^4934
    SignificandDigits digits(text);
    Limbs<kIntegerLimbs> x;
    x.limb[0] = 0;
    x.size = 1;
    for (int left = static_cast<int>(point) + 1; left > 0;) {
        const int count = left < kChunkDigits ? left : kChunkDigits;
        Limb chunk = 0;
        for (int i = 0; i < count; ++i) chunk = chunk * 10 + static_cast<Limb>(digits.next() - '0');
        multiply_in_place(x, static_cast<Limb>(kPowersOfTen[count]));
        add_in_place(x, chunk);
        left -= count;
    }
    const int x_bits = bit_length(x), b_bits = bit_length(t) + e;
    if (x_bits != b_bits) return x_bits < b_bits ? -1 : 1;
    for (int i = (x_bits - 1) / kLimbBits; i >= 0; --i) {
        const Limb b = limb_of_shifted(t, e, i);
        if (x.limb[i] != b) return x.limb[i] < b ? -1 : 1;
    }
    return digits.any_nonzero_left() ? 1 : 0;
}

// ---- a boundary with a fraction: t / 2^s, s >= 1 ----

// Zero digits surely ahead of the first nonzero one of f / 2^s, f < 2^bits: f / 2^s < 2^(bits -
// s), whose first digit lies at 10^floor((bits - s) * log10(2)) or below; one less, to stay clear
// of the estimate's edge.
constexpr int surely_zero_digits(int bits, int s) noexcept {
    const int below = bits - s < -kMaxEstimatedBinaryExponent ? -kMaxEstimatedBinaryExponent : bits - s;
    const int zeros = -floor_log10_pow2(below) - 2;
    return zeros > 0 ? zeros : 0;
}

// The most bits a fraction keeps once its sure zeros are skipped: over every s a boundary has
// (up to 16447 places of two) with the longest numerator, 65 bits, which skips the fewest zeros.
constexpr int widest_kept_fraction() noexcept {
    int widest = 0;
    for (int s = 1; s <= 16447; ++s) {
        const int zeros = surely_zero_digits(s < 65 ? s : 65, s);
        widest = s - zeros > widest ? s - zeros : widest;
    }
    return widest;
}
inline constexpr int kWidestKeptFraction = widest_kept_fraction();
// Its limbs, and the squares that make 5^zeros (at most 4951, 11,500 bits) in the same limbs.
inline constexpr int kFractionDigitLimbs = (kWidestKeptFraction + kLimbBits - 1) / kLimbBits + 4;
static_assert(kWidestKeptFraction < 11530 && kFractionDigitLimbs >= kMaxScaledLimbs);

// The decimal digits of f / 2^s * 10^zeros (below 1), nine at a time, from the top.
class FractionDigits {
public:
    FractionDigits(Uint128 f, int s, int zeros) noexcept {
        const int bits = s - zeros;
        QEFGCVT_ASSERT(bits > 0 && bits <= kLimbBits * kFractionDigitLimbs);
        Limbs<kFractionDigitLimbs>& n = number_;
        if (zeros > 0) {
            exact_power_of_five(zeros, n);
            if (f.high == 0)
                multiply_in_place(n, f.low);
            else
                multiply_in_place(n, f);
        } else {
            n.limb[0] = static_cast<Limb>(f.low);
            n.limb[1] = static_cast<Limb>(f.low >> 32);
            n.limb[2] = static_cast<Limb>(f.high);
            n.limb[3] = static_cast<Limb>(f.high >> 32);
            n.size = 4;
        }
        size_ = (bits + kLimbBits - 1) / kLimbBits;
        QEFGCVT_ASSERT(size_ <= kFractionDigitLimbs);
        const int shift = size_ * kLimbBits - bits;
        const int held = n.size;
        const auto limb = [&n, held](int i) noexcept { return i < held ? n.limb[i] : 0; };
        for (int i = size_; i-- > 0;) {
            const Limb below = i > 0 ? limb(i - 1) : 0;
            n.limb[i] = shift != 0 ? (limb(i) << shift) | (below >> (kLimbBits - shift)) : limb(i);
        }
        low_ = 0;
        while (low_ < size_ && n.limb[low_] == 0) ++low_;
    }

    bool zero() const noexcept { return low_ >= size_; }

    // The next nine digits.
    Limb next() noexcept {
        WideLimb carry = 0;
        for (int i = low_; i < size_; ++i) {
            const WideLimb p = static_cast<WideLimb>(number_.limb[i]) * kChunkBase + carry;
            number_.limb[i] = static_cast<Limb>(p);
            carry = p >> kLimbBits;
        }
        while (low_ < size_ && number_.limb[low_] == 0) ++low_;
        return static_cast<Limb>(carry);
    }

private:
    Limbs<kFractionDigitLimbs> number_;
    int size_;
    int low_;
};

// Writes the `count` decimal digits of n (below 10^count) at out.
void write_digits_of(uint64_t n, int count, char* out) noexcept {
    for (int i = count; i-- > 0; n /= 10) out[i] = static_cast<char>('0' + n % 10);
}

// The sign of x's next `count` digits less b's.
int compare_digits(SignificandDigits& x, const char* b, int count) noexcept {
    for (int i = 0; i < count; ++i) {
        const char d = x.next();
        if (d != b[i]) return d < b[i] ? -1 : 1;
    }
    return 0;
}

int compare_with_fraction(const SignificandText& text, int64_t point, Uint128 t, int s) noexcept {
    const Uint128 integer = shifted_right(t, s);
    QEFGCVT_ASSERT(integer.high == 0);
    const Uint128 whole = shifted_left(integer, s);
    const Uint128 f = {t.high - whole.high - (t.low < whole.low ? 1 : 0), t.low - whole.low};
    SignificandDigits x(text);
    char chunk[20];
    int zeros = 0;
    if (integer.low != 0) {
        const int length = decimal_length(integer.low);
        if (point != length - 1) return point < length - 1 ? -1 : 1;
        write_digits_of(integer.low, length, chunk);
        if (const int c = compare_digits(x, chunk, length)) return c;
    } else {
        zeros = surely_zero_digits(bit_length(f), s);
    }
    FractionDigits b(f, s, zeros);
    bool leading = integer.low == 0;  // b's first nonzero digit still ahead
    int64_t place = -zeros - 1;       // of the next digit b gives
    while (!b.zero()) {
        write_digits_of(b.next(), kChunkDigits, chunk);
        int from = 0;
        if (leading) {
            while (from < kChunkDigits && chunk[from] == '0') ++from;
            if (from == kChunkDigits) {
                place -= kChunkDigits;
                continue;
            }
            leading = false;
            const int64_t b_point = place - from;
            if (point != b_point) return point < b_point ? -1 : 1;
        }
        if (const int c = compare_digits(x, chunk + from, kChunkDigits - from)) return c;
        place -= kChunkDigits;
    }
    QEFGCVT_ASSERT(!leading);
    return x.any_nonzero_left() ? 1 : 0;
}

}  // namespace

int compare_with_text(const SignificandText& text, int64_t point, Uint128 t, int e) noexcept {
    if (t.high == 0 && t.low == 0) return 1;
    return e >= 0 ? compare_with_integer(text, point, t, e) : compare_with_fraction(text, point, t, -e);
}

}  // namespace qefgcvt::from_chars
