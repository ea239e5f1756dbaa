#include "from_chars/exact_comparison.h"

#include <cstring>
#include <type_traits>

#include "arithmetic/bignum.h"
#include "arithmetic/decimal.h"
#include "arithmetic/estimates.h"
#include "common/assert.h"
#include "from_chars/binary_rounding.h"

namespace qefgcvt::from_chars {

namespace {

// ---- the numbers, in words; the text's digits, as integers ----

// The words the big numbers are made in: 64 bits where the target has 128-bit products, taking
// 19 digits a pass, else the 32-bit limbs, taking 9; held in limbs, a word's limbs little endian.
using Word = std::conditional_t<kWordsOf64Bits, uint64_t, Limb>;
inline constexpr int kWordBits = 8 * sizeof(Word);
inline constexpr int kWordLimbs = kWordBits / kLimbBits;
inline constexpr int kPassDigits = kWordsOf64Bits ? 19 : 9;
inline constexpr Word kPassBase = static_cast<Word>(kPowersOfTen[kPassDigits]);
static_assert(kPassDigits == kMaxPowerOfTen64 || kPassBase == kChunkBase);

Word word_at(const Limb* limbs, int i) noexcept {
    Word w;
    std::memcpy(&w, limbs + kWordLimbs * i, sizeof w);
    return w;
}
void set_word_at(Limb* limbs, int i, Word w) noexcept { std::memcpy(limbs + kWordLimbs * i, &w, sizeof w); }

// Words [from, to) of the number at `limbs` times factor, plus carry: the word carried out.
Word multiply_add(Limb* limbs, int from, int to, Word factor, Word carry) noexcept {
    for (int i = from; i < to; ++i) {
        const Word w = word_at(limbs, i);
        const DoubleWord<Word> p = static_cast<DoubleWord<Word>>(w) * factor + carry;
        carry = static_cast<Word>(p >> kWordBits);
        set_word_at(limbs, i, static_cast<Word>(p));
    }
    return carry;
}

// The value of the eight digits at p, the first the most significant: pairs, then fours, then
// the two fours, each step a product and a shift over every lane at once.
uint64_t value_of_eight_digits(const char* p) noexcept {
    uint64_t v;
    std::memcpy(&v, p, 8);
    v -= 0x3030303030303030u;                           // a digit a byte, the first lowest
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;      // a pair in every other byte, below 100
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;    // four in every other 16 bits, below 10^4
    return (v & 0xFFFF) * 10000 + (v >> 32);
}

// The text's digits read as integers, zeros once they are all read.
class TextDigits {
public:
    explicit TextDigits(const SignificandText& t) noexcept
        : at_(t.first), radix_(t.radix), radix_length_(t.radix_length), last_(t.last) {}

    // The value of the next `count` digits, count <= 19: eight at a time where no radix lies
    // among them and the text holds them, else one at a time.
    uint64_t next(int count) noexcept {
        QEFGCVT_ASSERT(count >= 0 && count <= kMaxPowerOfTen64);
        uint64_t v = 0;
        for (; count >= 8 && last_ - at_ >= 8 && (radix_ == nullptr || radix_ - at_ >= 8); count -= 8, at_ += 8)
            v = v * 100000000 + value_of_eight_digits(at_);
        for (; count > 0; --count) v = v * 10 + digit();
        return v;
    }

    // Whether a digit not yet read is nonzero.
    bool any_nonzero_left() const noexcept {
        return any_nonzero_digit({at_, radix_, radix_length_, last_});
    }

private:
    unsigned digit() noexcept {
        if (at_ == radix_) {
            at_ += radix_length_;
            radix_ = nullptr;
        }
        if (at_ >= last_) return 0;
        return static_cast<unsigned>(*at_++ - '0');
    }

    const char* at_;
    const char* radix_;  // ahead of at_, else nullptr
    int radix_length_;
    const char* last_;
};

// The sign of the text's next `count` digits (up to 20) less n, n below 10^count.
int compare_next(TextDigits& x, uint64_t n, int count) noexcept {
    if (count > kMaxPowerOfTen64) {
        const uint64_t top = n / kPowersOfTen[kMaxPowerOfTen64], d = x.next(count - kMaxPowerOfTen64);
        if (d != top) return d < top ? -1 : 1;
        n -= top * kPowersOfTen[kMaxPowerOfTen64];
        count = kMaxPowerOfTen64;
    }
    const uint64_t d = x.next(count);
    return d == n ? 0 : d < n ? -1 : 1;
}

// ---- an integer boundary: t * 2^e, e >= 0 ----

// The boundaries lie below 2^65 * 2^16321 (the step past LDBL_MAX), below 10^4934; the text's
// integer part is compared where it has at most that many digits, below 2^16391.
inline constexpr int kMaxBoundaryIntegerDigits = 4934;
inline constexpr int kIntegerLimbs = 16391 / kLimbBits + 2;
static_assert(kIntegerLimbs % kWordLimbs == 0 && kIntegerLimbs * kLimbBits >= 16391);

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
    TextDigits digits(text);
    Limbs<kIntegerLimbs> x;
    int words = 0;
    int left = static_cast<int>(point) + 1;
    if (const int head = left % kPassDigits; head != 0) {  // the digits above whole passes
        set_word_at(x.limb, words++, static_cast<Word>(digits.next(head)));
        left -= head;
    }
    for (; left > 0; left -= kPassDigits) {
        const Word carry = multiply_add(x.limb, 0, words, kPassBase, static_cast<Word>(digits.next(kPassDigits)));
        if (carry != 0) {
            QEFGCVT_ASSERT((words + 1) * kWordLimbs <= kIntegerLimbs);
            set_word_at(x.limb, words++, carry);
        }
    }
    x.size = words * kWordLimbs;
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

// The decimal digits of f / 2^s * 10^zeros (below 1), kPassDigits at a time, from the top: the
// fraction in words with its binary point above the top word, times 10^kPassDigits a pass, the
// word that carries out of the top the pass's digits.
class FractionDigits {
public:
    FractionDigits(Uint128 f, int s, int zeros) noexcept {
        const int bits = s - zeros;
        QEFGCVT_ASSERT(bits > 0);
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
        size_ = (bits + kWordBits - 1) / kWordBits;
        const int limbs = size_ * kWordLimbs;
        QEFGCVT_ASSERT(limbs <= kFractionDigitLimbs);
        // Up by the bits the top word lacks: whole limbs, then the bits of one.
        const int shift = limbs * kLimbBits - bits;
        const int limb_shift = shift / kLimbBits, bit_shift = shift % kLimbBits;
        const int held = n.size;
        const auto limb = [&n, held](int i) noexcept { return i >= 0 && i < held ? n.limb[i] : 0; };
        for (int i = limbs; i-- > 0;) {  // from the top, each limb read before it is written
            const Limb here = limb(i - limb_shift), below = limb(i - limb_shift - 1);
            n.limb[i] = bit_shift != 0 ? (here << bit_shift) | (below >> (kLimbBits - bit_shift)) : here;
        }
        low_ = 0;
        while (low_ < size_ && word(low_) == 0) ++low_;
    }

    bool zero() const noexcept { return low_ >= size_; }

    // The next kPassDigits digits.
    Word next() noexcept {
        const Word digits = multiply_add(number_.limb, low_, size_, kPassBase, 0);
        while (low_ < size_ && word(low_) == 0) ++low_;  // factors of two pile up below
        return digits;
    }

private:
    Word word(int i) const noexcept { return word_at(number_.limb, i); }

    Limbs<kFractionDigitLimbs> number_;
    int size_;  // in words
    int low_;   // the lowest nonzero word
};
static_assert((kWidestKeptFraction + kWordBits - 1) / kWordBits * kWordLimbs <= kFractionDigitLimbs);

int compare_with_fraction(const SignificandText& text, int64_t point, Uint128 t, int s) noexcept {
    const Uint128 integer = shifted_right(t, s);
    QEFGCVT_ASSERT(integer.high == 0);
    const Uint128 whole = shifted_left(integer, s);
    const Uint128 f = {t.high - whole.high - (t.low < whole.low ? 1 : 0), t.low - whole.low};
    TextDigits x(text);
    int zeros = 0;
    if (integer.low != 0) {
        const int length = decimal_length(integer.low);
        if (point != length - 1) return point < length - 1 ? -1 : 1;
        if (const int c = compare_next(x, integer.low, length)) return c;
    } else {
        zeros = surely_zero_digits(bit_length(f), s);
    }
    FractionDigits b(f, s, zeros);
    bool leading = integer.low == 0;  // b's first nonzero digit still ahead
    int64_t place = -zeros - 1;       // of the next digit b gives
    for (; !b.zero(); place -= kPassDigits) {
        const Word digits = b.next();
        int count = kPassDigits;
        if (leading) {
            if (digits == 0) continue;
            leading = false;
            count = decimal_length(digits);
            const int64_t b_point = place - (kPassDigits - count);
            if (point != b_point) return point < b_point ? -1 : 1;
        }
        if (const int c = compare_next(x, digits, count)) return c;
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
