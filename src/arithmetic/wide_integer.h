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

#include "common/assert.h"

namespace qefgcvt {

// Whether the target computes with 64-bit words natively (x86_64, not i686).
inline constexpr bool kWordsOf64Bits = sizeof(void*) >= sizeof(uint64_t);

#ifdef __SIZEOF_INT128__
__extension__ using NativeUint128 = unsigned __int128;  // a GCC extension, hence the marker
#endif

// The bits of x, 0 for zero: bit_length(1) is 1, bit_length(255) is 8. Where x is known to be
// nonzero (bit_length(n | 1)), the test for zero folds away and one bsr remains.
inline constexpr int bit_length(uint64_t x) noexcept {
    return x == 0 ? 0 : 64 - __builtin_clzll(x);
}

struct Uint128 {
    uint64_t high;
    uint64_t low;
};

inline constexpr Uint128 multiply(uint64_t a, uint64_t b) noexcept {
#ifdef __SIZEOF_INT128__
    const NativeUint128 product = static_cast<NativeUint128>(a) * b;
    return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
    // Four 32 x 32 -> 64 partial products, each of two 32-bit operands, so that the compiler
    // makes one widening multiply of it; none of the sums below can overflow 64 bits.
    const auto wide = [](uint32_t x, uint32_t y) { return static_cast<uint64_t>(x) * y; };
    const uint32_t a_low = static_cast<uint32_t>(a), a_high = static_cast<uint32_t>(a >> 32);
    const uint32_t b_low = static_cast<uint32_t>(b), b_high = static_cast<uint32_t>(b >> 32);
    const uint64_t low_low = wide(a_low, b_low);
    const uint64_t high_low = wide(a_high, b_low);
    const uint64_t low_high = wide(a_low, b_high);
    const uint64_t middle = (low_low >> 32) + (high_low & 0xFFFFFFFF) + low_high;
    return {wide(a_high, b_high) + (high_low >> 32) + (middle >> 32),
            (middle << 32) | (low_low & 0xFFFFFFFF)};
#endif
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
    // w << (64 - s), 0 at s = 0, in two shifts that stay below 64.
    const auto up = [s](uint64_t w) { return w << (63 - s) << 1; };
    const uint64_t across = up(x.high) | (x.low >> s);
    const uint64_t low_out = up(x.low);
    return {in_low ? across : x.high >> s, in_low ? low_out : across, in_low ? 0 : low_out};
}

// ---- four words ----

// A 256-bit number, little endian.
struct Uint256 {
    uint64_t word[4];
};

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
    const uint64_t above = word + 1 < 4 && bit != 0 ? x.word[word + 1] << (64 - bit) : 0;
    return (x.word[word] >> bit) | above;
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

#if defined(__i386__)
// ---- i686: a product in 32-bit words ----

// The 128-bit product of a1:a0 and b1:b0, most significant word first. GCC for i686 makes
// multiply's partial products with 64-bit sums that it keeps on the stack; these four products
// keep each word in a register. It takes five registers, eax and edx among them, besides its
// operands': for callers with few other live values (one that holds more does not compile).
struct ProductWords {
    uint32_t w3, w2, w1, w0;
};
[[gnu::always_inline]] inline ProductWords multiply_in_words(uint32_t a1, uint32_t a0,
                                                             uint32_t b1, uint32_t b0) noexcept {
    uint32_t w3, w2, w1, w0, scratch;
    __asm__("movl %[a1], %%eax\n\t"
            "mull %[b1]\n\t"
            "movl %%eax, %[w2]\n\t"
            "movl %%edx, %[w3]\n\t"
            "movl %[a0], %%eax\n\t"
            "mull %[b0]\n\t"
            "movl %%eax, %[w0]\n\t"
            "movl %%edx, %[w1]\n\t"
            "movl %[a1], %%eax\n\t"
            "mull %[b0]\n\t"
            "addl %%eax, %[w1]\n\t"
            "adcl %%edx, %[w2]\n\t"
            "adcl $0, %[w3]\n\t"
            "movl %[a0], %%eax\n\t"
            "mull %[b1]\n\t"
            "addl %%eax, %[w1]\n\t"
            "adcl %%edx, %[w2]\n\t"
            "adcl $0, %[w3]"
            : [w3] "=&r"(w3), [w2] "=&r"(w2), [w1] "=&r"(w1), [w0] "=&rm"(w0), "=&a"(scratch)
            : [a1] "rm"(a1), [a0] "rm"(a0), [b1] "rm"(b1), [b0] "rm"(b0)
            : "edx", "cc");
    return {w3, w2, w1, w0};
}

// The word high:low shifted left by s = 0 or 1 and cut to its top 32 bits, in one shld.
[[gnu::always_inline]] inline uint32_t shifted_left(uint32_t high, uint32_t low,
                                                    uint32_t s) noexcept {
    QEFGCVT_ASSERT(s <= 1);
    __asm__("shldl %%cl, %1, %0" : "+r"(high) : "r"(low), "c"(s) : "cc");
    return high;
}
#endif

// ---- two words over one ----

// All ones where c holds, else 0, without a branch: for a word wider than a register (64 bits on
// i686), one register's mask in both halves.
template <class Word>
inline constexpr Word mask_of(bool c) noexcept {
    static_assert(sizeof(Word) == 4 || sizeof(Word) == 8);
    if constexpr (sizeof(Word) == 8 && !kWordsOf64Bits) {
        const uint32_t half = 0u - static_cast<uint32_t>(c);
        return (static_cast<Word>(half) << 32) | half;
    } else {
        return static_cast<Word>(Word{0} - static_cast<Word>(c));
    }
}

template <class Word>
struct QuotientRemainder {
    Word quotient;
    Word remainder;
};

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

// floor((high * beta + low) / d) and the remainder, beta = 2^(bits of Word), for high < d (so
// that the quotient fits a word) and, for 64-bit words, d with its top bit set: one divl or divq
// where the target has it, else (64-bit words on i686) two digits of schoolbook division in base
// 2^32 by the two-digit d, each estimated by one divl of the remainder's top two digits by d's
// top digit, at most 2 too large, and made exact by adding d back as often, with masks: how often
// is as the data fall, which no predictor guesses.
template <class Word>
inline QuotientRemainder<Word> divide(Word high, Word low, Word d) noexcept {
    static_assert(sizeof(Word) == 4 || sizeof(Word) == 8);
    QEFGCVT_ASSERT(high < d);
    if constexpr (sizeof(Word) == 4) {
#ifdef __i386__
        uint32_t quotient, remainder;
        __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(d) : "cc");
        return {quotient, remainder};
#else
        const uint64_t n = (uint64_t{high} << 32) | low;
        return {static_cast<uint32_t>(n / d), static_cast<uint32_t>(n % d)};
#endif
    } else {
        QEFGCVT_ASSERT((d >> 63) != 0);
#ifdef __x86_64__
        uint64_t quotient, remainder;
        __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(d) : "cc");
        return {quotient, remainder};
#else
        const uint32_t top = static_cast<uint32_t>(d >> 32), bottom = static_cast<uint32_t>(d);
        uint64_t remainder = high, quotient = 0;
        for (int shift = 32; shift >= 0; shift -= 32) {
            const uint32_t next = static_cast<uint32_t>(low >> shift);  // the digit brought down
            uint32_t digit;  // the estimate, and what it leaves of the top two digits
            uint64_t rest;
            // Only equal, and rarely: the digit is 2^32 - 1 at most.
            if ((remainder >> 32) >= top) {
                digit = 0xFFFFFFFF;
                rest = remainder - uint64_t{digit} * top;
            } else {
                const QuotientRemainder<uint32_t> estimate = divide<uint32_t>(
                    static_cast<uint32_t>(remainder >> 32), static_cast<uint32_t>(remainder), top);
                digit = estimate.quotient;
                rest = estimate.remainder;
            }
            // remainder * 2^32 + next - digit * d = rest * 2^32 + next - digit * bottom lies in
            // (-2^64, d): its value mod 2^64 and whether it is negative, which it cannot be where
            // rest >= 2^32 (after the rare branch; divl leaves less than top).
            const uint64_t taken = (rest << 32) | next, product = uint64_t{digit} * bottom;
            uint64_t r = taken - product;
            uint32_t negative = ((rest >> 32) == 0) & (taken < product);
            for (int i = 0; i < 2; ++i) {  // each time d is added back, the digit is one less
                const uint64_t added = r + (d & (0 - uint64_t{negative}));
                const uint32_t carried = added < r;  // from negative to at least 0
                digit -= negative;
                r = added;
                negative &= carried ^ 1;
            }
            remainder = r;
            quotient = (quotient << 32) | digit;
        }
        return {quotient, remainder};
#endif
    }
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
#ifdef __SIZEOF_INT128__
    constexpr bool kDoubleWord = true;
    using Double = std::conditional_t<sizeof(Word) == 4, uint64_t, NativeUint128>;
#else
    constexpr bool kDoubleWord = sizeof(Word) == 4;
    using Double = uint64_t;
#endif
    if constexpr (kDoubleWord) {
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
