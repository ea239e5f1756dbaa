// Unsigned integers of two and four 64-bit words, and the operations on them that the library
// needs: products, shifts, bit lengths, the division of two words by one, with the same results
// whether or not the compiler has unsigned __int128 (i686 has not).
//
// multiply(1u << 63, 10) is {high 4, low 1u << 63}: 2^63 * 10 = 4 * 2^64 + 2^63;
// divide<uint64_t>(4, 1u << 63, 10) is {quotient 1u << 63, remainder 0}.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "arithmetic/primitives.h"
#include "common/assert.h"

namespace qefgcvt {

// The bits of x, 0 for zero: bit_length(1) is 1, bit_length(255) is 8. Where x is known to be
// nonzero (bit_length(n | 1)), the test for zero folds away and one bsr remains.
inline constexpr int bit_length(uint64_t x) noexcept {
    return x == 0 ? 0 : 64 - __builtin_clzll(x);
}

// Bits [s, s + 64) of the word pair high:low, for 0 <= s < 64, without a branch: low >> s below
// high << (64 - s), the latter in two shifts that stay below 64 (so 0 at s = 0).
// bits_at(1, 2, 1) is 2^63 + 1; bits_at(1, 2, 0) is 2.
inline constexpr uint64_t bits_at(uint64_t high, uint64_t low, int s) noexcept {
    QEFGCVT_ASSERT(0 <= s && s < 64);
    return (low >> s) | (high << (63 - s) << 1);
}

// ---- two words ----
//
// shifted_left(Uint128{0, uint64_t{1} << 63}, 1) is {1, 0}, of bit_length 65.

// The bits of x, 0 for zero.
inline int bit_length(Uint128 x) noexcept {
    return x.high != 0 ? 64 + bit_length(x.high) : bit_length(x.low);
}

// x >> s and x << s, for 0 <= s (0 from 128 on).
inline Uint128 shifted_right(Uint128 x, int s) noexcept {
    QEFGCVT_ASSERT(s >= 0);
    if (s == 0) return x;
    if (s >= 128) return {0, 0};
    if (s >= 64) return {0, x.high >> (s - 64)};
    return {x.high >> s, bits_at(x.high, x.low, s)};
}
inline Uint128 shifted_left(Uint128 x, int s) noexcept {
    QEFGCVT_ASSERT(s >= 0);
    if (s == 0) return x;
    if (s >= 128) return {0, 0};
    if (s >= 64) return {x.low << (s - 64), 0};
    return {bits_at(x.high, x.low, 64 - s), x.low << s};
}

// Whether any of the bits of x below bit s is set, 0 <= s.
inline bool any_bit_below(Uint128 x, int s) noexcept {
    QEFGCVT_ASSERT(s >= 0);
    if (s >= 128) return x.high != 0 || x.low != 0;
    if (s == 0) return false;
    if (s == 64) return x.low != 0;
    if (s > 64) return x.low != 0 || (x.high << (128 - s)) != 0;
    return (x.low << (64 - s)) != 0;
}

// x split at bit `bits`, 1 <= bits <= 127, without a branch on bits: the low word of x >> bits,
// and the bits below bit `bits` as a word pair (top, bottom) = x * 2^(128 - bits) mod 2^128,
// whose top bit is bit bits - 1 of x.
struct SplitAtBit {
    uint64_t quotient;
    uint64_t top;
    uint64_t bottom;
};
inline SplitAtBit split_at_bit(Uint128 x, int bits) noexcept {
    QEFGCVT_ASSERT(1 <= bits && bits <= 127);
    const bool in_low = bits < 64;
    const int s = bits & 63;  // the shift within a word
    const uint64_t across = bits_at(x.high, x.low, s);
    const uint64_t low_out = bits_at(x.low, 0, s);
    return {in_low ? across : x.high >> s, in_low ? low_out : across, in_low ? 0 : low_out};
}

// ---- four words ----

// A 256-bit number, little endian.
struct Uint256 {
    uint64_t word[4];
};

// a * b of 64 and 128 bits: three words, the fourth 0.
inline constexpr Uint256 multiply(uint64_t a, Uint128 b) noexcept {
    const Uint128 low = multiply(a, b.low), high = multiply(a, b.high);
    const uint64_t middle = low.high + high.low;
    return {{low.low, middle, high.high + (middle < low.high), 0}};
}

inline constexpr Uint256 multiply(Uint128 a, Uint128 b) noexcept {
    const Uint128 ll = multiply(a.low, b.low), lh = multiply(a.low, b.high);
    const Uint128 hl = multiply(a.high, b.low), hh = multiply(a.high, b.high);
    Uint256 r{{ll.low, ll.high, hh.low, hh.high}};
    for (const Uint128 middle : {lh, hl}) {
        r.word[1] += middle.low;
        uint64_t carry = r.word[1] < middle.low;
        r.word[2] += carry;
        carry = r.word[2] < carry;
        r.word[2] += middle.high;
        carry += r.word[2] < middle.high;
        r.word[3] += carry;
    }
    return r;
}

// The low 64 bits of x >> shift, for 0 <= shift.
inline uint64_t low_word_of_shifted(const Uint256& x, int shift) noexcept {
    QEFGCVT_ASSERT(shift >= 0);
    const int word = shift / 64, bit = shift % 64;
    if (word >= 4) return 0;
    return bits_at(word + 1 < 4 ? x.word[word + 1] : 0, x.word[word], bit);
}

// Whether any bit of x below bit i is set, for 0 <= i.
inline bool any_bit_below(const Uint256& x, int i) noexcept {
    QEFGCVT_ASSERT(i >= 0);
    for (int word = 0; word < 4 && 64 * word < i; ++word) {
        const int bits = i - 64 * word;  // of this word, below i
        if ((bits >= 64 ? x.word[word] : x.word[word] & ((uint64_t{1} << bits) - 1)) != 0)
            return true;
    }
    return false;
}

// x + addend, where the sum stays below 2^256.
inline Uint256 plus(Uint256 x, uint64_t addend) noexcept {
    for (uint64_t& w : x.word) {
        w += addend;
        addend = w < addend;
    }
    return x;
}

// ---- two words over one ----

// A product of two words in two words, for 32- and 64-bit words.
template <class Word>
struct WordPair {
    Word high;
    Word low;
};
inline constexpr WordPair<uint32_t> multiply_words(uint32_t a, uint32_t b) noexcept {
    const uint64_t p = uint64_t{a} * b;
    return {static_cast<uint32_t>(p >> 32), static_cast<uint32_t>(p)};
}
inline constexpr WordPair<uint64_t> multiply_words(uint64_t a, uint64_t b) noexcept {
    const Uint128 p = multiply(a, b);
    return {p.high, p.low};
}

// floor((beta^2 - 1) / d) - beta for d with its top bit set, for divide_by_reciprocal: it is
// ((beta - 1 - d) * beta + beta - 1) / d, whose high word ~d lies below d.
template <class Word>
constexpr Word reciprocal_of(Word d) {
    QEFGCVT_ASSERT((d >> (8 * sizeof(Word) - 1)) != 0);
    if constexpr (sizeof(Word) == 4) {
        return static_cast<Word>(~uint64_t{0} / d);
    } else {
        uint64_t remainder = ~d, quotient = 0;
        for (int i = 0; i < 64; ++i) {  // the low word's 64 one bits, brought down in turn
            const bool carry = (remainder >> 63) != 0;
            remainder = (remainder << 1) | 1;
            quotient <<= 1;
            if (carry || remainder >= d) {
                remainder -= d;
                quotient |= 1;
            }
        }
        return quotient;
    }
}

// What divide gives, for d with its top bit set and high < d, from reciprocal_of(d): Moeller and
// Granlund's division of two words by an invariant one ("Improved division by invariant
// integers", 2011, algorithm 4), a product and two corrections, no division instruction, both
// corrections by masks: the first is taken about half the time.
template <class Word>
inline constexpr QuotientRemainder<Word> divide_by_reciprocal(Word high, Word low, Word d,
                                                              Word reciprocal) noexcept {
    // The estimate reciprocal * high + high * beta + low: in one double word where the target
    // has it, which makes it a product and one carried addition.
    Word quotient, fraction;
    using Double = DoubleWord<Word>;
    if constexpr (!std::is_void_v<Double>) {
        constexpr int kBits = 8 * sizeof(Word);
        const Double estimate = Double{reciprocal} * high + ((Double{high} << kBits) | low);
        quotient = static_cast<Word>(static_cast<Word>(estimate >> kBits) + 1);
        fraction = static_cast<Word>(estimate);
    } else {
        const WordPair<Word> estimate = multiply_words(reciprocal, high);
        fraction = static_cast<Word>(estimate.low + low);
        quotient = static_cast<Word>(estimate.high + high + 1 + (fraction < low));
    }
    Word remainder = static_cast<Word>(low - quotient * d);
    const Word over = mask_of<Word>(remainder > fraction);
    quotient = static_cast<Word>(quotient + over);
    remainder = static_cast<Word>(remainder + (d & over));
    const Word again = mask_of<Word>(remainder >= d);
    quotient = static_cast<Word>(quotient - again);
    remainder = static_cast<Word>(remainder - (d & again));
    return {quotient, remainder};
}

// A divisor known ahead of its divisions, any nonzero word: its normalised form and reciprocal,
// for divide_by_reciprocal. InvariantDivisor<uint32_t>(10).divide(3, 7) is 3 * 2^32 + 7 over 10.
template <class Word>
class InvariantDivisor {
public:
    static constexpr int kBits = 8 * sizeof(Word);

    explicit constexpr InvariantDivisor(Word divisor) noexcept
        : shift_(std::countl_zero(divisor)),
          normalised_(static_cast<Word>(divisor << shift_)),
          reciprocal_(reciprocal_of(normalised_)) {}

    // (high * beta + low) / D and its remainder, for high < D.
    constexpr QuotientRemainder<Word> divide(Word high, Word low) const noexcept {
        if (shift_ != 0) {
            high = static_cast<Word>((high << shift_) | (low >> (kBits - shift_)));
            low = static_cast<Word>(low << shift_);
        }
        const QuotientRemainder<Word> q = divide_by_reciprocal(high, low, normalised_, reciprocal_);
        return {q.quotient, static_cast<Word>(q.remainder >> shift_)};
    }

private:
    int shift_;
    Word normalised_;
    Word reciprocal_;
};

}  // namespace qefgcvt
