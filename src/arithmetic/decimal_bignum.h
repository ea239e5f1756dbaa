// Big integers held in a decimal base, for the exact path's long integer parts: 10^19 in 64-bit
// words where the target has 128-bit products, else 10^9 in 32-bit words; little endian, on the
// stack. m * 2^e is built there directly (2^e by squaring, then times m), so its digits come out
// word by word with no division of a binary number, and are written 19 (or 9) at a time.
//
// DecimalInteger x(1, 64) holds 18446744073709551616: in base 10^19 the words
// {8446744073709551616, 1}; x.digits() is 20 and x.write(out) writes "18446744073709551616";
// x.write_leading(3, out) writes "184", x.tail_after(3) is Tail::kBelowHalf (46744... < 50000...)
// and x.digit(3) is 4.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "arithmetic/wide_integer.h"
#include "arithmetic/bignum.h"
#include "arithmetic/decimal.h"

namespace qefgcvt {

namespace decimal_bignum {

using Word = std::conditional_t<kWordsOf64Bits, uint64_t, uint32_t>;
using Wide = DoubleWord<Word>;
// 10^19 < 2^64 < 10^20, 10^9 < 2^32 < 10^10.
inline constexpr int kWordDigits = kWordsOf64Bits ? 19 : 9;
inline constexpr int kWordBits = 8 * sizeof(Word);
inline constexpr Word kBase = static_cast<Word>(kPowersOfTen[kWordDigits]);
static_assert(Wide{kBase} * 10 > Word(~Word{0}));
inline constexpr InvariantDivisor<Word> kByBase(kBase);
// The largest power of two a word holds: 2^63 < 10^19 < 2^64, 2^29 < 10^9 < 2^30.
inline constexpr int kWordPowerOfTwo = kWordBits == 64 ? 63 : 29;
static_assert((Wide{1} << kWordPowerOfTwo) < kBase && (Wide{1} << (kWordPowerOfTwo + 1)) >= kBase);

// The widest integer: LDBL_MAX < 2^16384, at most 4933 digits (bignum.h); its words, and two to
// spare: for the square that makes the last power of two, twice the words of a power up to
// 2^8191 (2466 digits), and for the significand's words times a power up to 2^16383.
inline constexpr int kCapacity = (kMaxIntegerDigits + kWordDigits - 1) / kWordDigits + 2;
static_assert(kCapacity == (kWordDigits == 19 ? 262 : 551));
static_assert(2 * ((ceil_log10_pow2(kMaxIntegerBits / 2 - 1) + kWordDigits - 1) / kWordDigits) <= kCapacity);

// A column of a product: the sum of up to kCapacity products of two words and a carry, in three
// words. Each product is below kBase^2 and (kCapacity + 1) * kBase^2 stays below 2^9 * beta^2:
// the top word is below 2^9 < kBase, as divide_top and InvariantDivisor::divide need.
static_assert((Wide{kCapacity} + 1) * (kBase / 512) * (kBase / 512) < (Wide{1} << (2 * kWordBits - 9)));
struct Column {
    Wide low = 0;
    Word top = 0;

    // (top * beta + high) / kBase: top < 2^9 and 2^9 divides kBase (10^19 = 2^19 * 5^19,
    // 10^9 = 2^9 * 5^9), so it is floor((top * beta + high) / 2^9), one word, over kBase / 2^9:
    // a division by a constant.
    static QuotientRemainder<Word> divide_top(Word top, Word high) noexcept {
        static_assert(kBase % 512 == 0);
        QEFGCVT_ASSERT(top < 512);
        const Word quotient =
            static_cast<Word>(((top << (kWordBits - 9)) | (high >> 9)) / (kBase / 512));
        return {quotient, static_cast<Word>(high - quotient * kBase)};  // below kBase
    }

    void add(Wide x) noexcept {
        low += x;
        top += low < x;
    }
    void add(const Column& x) noexcept {
        add(x.low);
        top = static_cast<Word>(top + x.top);
    }
    void twice() noexcept {
        top = static_cast<Word>((top << 1) | static_cast<Word>(low >> (2 * kWordBits - 1)));
        low <<= 1;
    }
    // Takes out the column's word (the value mod kBase); what remains is the carry into the next
    // column, which a wide word holds (below kCapacity * kBase).
    Word word() noexcept {
        QEFGCVT_ASSERT(top < kBase);
        const QuotientRemainder<Word> high = divide_top(top, static_cast<Word>(low >> kWordBits));
        const QuotientRemainder<Word> rest = kByBase.divide(high.remainder, static_cast<Word>(low));
        low = (Wide{high.quotient} << kWordBits) | rest.quotient;
        top = 0;
        return rest.remainder;
    }
};

struct Number {
    Word words[kCapacity];  // in base kBase, little endian
    int size;
};

// Moves a's words up by `by`, for a product made in place: column k then reads no word below k
// and is written at word k, as the words it no longer needs leave room.
inline const Word* moved_up(Number& a, int by) noexcept {
    QEFGCVT_ASSERT(by >= 0 && a.size + by <= kCapacity);
    std::memmove(a.words + by, a.words, sizeof(Word) * static_cast<size_t>(a.size));
    return a.words + by;
}

// The most products of two words below kBase that a wide word sums: 18 in 32-bit words
// ((10^9 - 1)^2 * 18 < 2^64), 3 in 64-bit ones.
inline constexpr int kProductsPerWide =
    static_cast<int>(~Wide{0} / (Wide{kBase - 1} * (kBase - 1)));
static_assert(kProductsPerWide == (kWordBits == 64 ? 3 : 18));

// The cross products of column i + j of a square, words[i] * words[j] for each i < j walking
// towards each other, words below kBase, summed in a column. Where a wide word sums many (32-bit
// words), kProductsPerWide products at a time in one wide word with no carry out, each such sum
// then added to the column (the empty asm keeps each product added to that one sum, which the
// compiler would otherwise regroup as products added in pairs); where it sums few (64-bit
// words), each product is added to one of two columns, two carry chains at a time.
inline Column sum_of_cross_products(const Word* words, int i, int j) noexcept {
    QEFGCVT_ASSERT(i >= 0 && i <= j);
    Column sum;
    if constexpr (kProductsPerWide >= 8) {
        const Word* up = words + i;
        const Word* down = words + j;
        for (int count = (j - i + 1) / 2; count > 0;) {
            const int block = count < kProductsPerWide ? count : kProductsPerWide;
            count -= block;
            Wide products = block % 2 != 0 ? Wide{*up++} * *down-- : 0;
            for (const Word* const end = up + (block & ~1); up != end; up += 2, down -= 2) {
                products += Wide{up[0]} * down[0];
                __asm__("" : "+r"(products));
                products += Wide{up[1]} * down[-1];
            }
            sum.add(products);
        }
    } else {
        Column other;
        for (; i + 1 < j - 1; i += 2, j -= 2) {
            sum.add(Wide{words[i]} * words[j]);
            other.add(Wide{words[i + 1]} * words[j - 1]);
        }
        if (i < j) sum.add(Wide{words[i]} * words[j]);
        sum.add(other);
    }
    return sum;
}

// a = a * a, or 2 * a * a where `doubled`, in place, column by column: each cross product once,
// doubled, and the diagonal. a is not zero, with room for 2 * a.size words and, where doubled,
// one more.
inline void square(Number& a, bool doubled = false) noexcept {
    const int n = a.size;
    QEFGCVT_ASSERT(n > 0 && 2 * n <= kCapacity);
    const Word* const words = moved_up(a, n - 1);  // column k reads words k - n + 1 .. n - 1
    Column column;
    // A column sums at most n products below kBase^2, doubled: below 2^135 for n <= 131.
    for (int k = 0; k < 2 * n - 1; ++k) {
        const int i = k < n ? 0 : k - n + 1;
        Column cross = sum_of_cross_products(words, i, k - i);
        cross.twice();
        if (k % 2 == 0) cross.add(Wide{words[k / 2]} * words[k / 2]);
        if (doubled) cross.twice();  // the carry in is doubled already
        cross.add(column.low);
        column = cross;
        a.words[k] = column.word();
    }
    a.size = 2 * n - 1;
    while (column.low != 0) {  // below 2 * kBase^(2n): two words at most
        QEFGCVT_ASSERT(a.size < kCapacity);
        a.words[a.size++] = column.word();
    }
}

// (a + b) mod kBase for a, b < kBase, counting the wrap in `carry`; 2 * kBase may exceed beta,
// so b is compared with what kBase leaves of a.
inline Word add_words(Word a, Word b, Word& carry) noexcept {
    const Word rest = static_cast<Word>(kBase - a);
    const Word over = static_cast<Word>(0) - static_cast<Word>(b >= rest);
    carry = static_cast<Word>(carry - over);
    return static_cast<Word>((b - (rest & over)) + (a & ~over));
}

// a = a * factor for a factor of one word where beta < 2 * kBase (64-bit words), in place (each
// word is read before it is written): each word's product a_i * factor < kBase * beta splits by one
// division into a word and a quotient below factor < 2 * kBase: the quotient less kBase lands on
// the next word, and the kBase it may hold on the one after. The divisions wait for no carry; only
// the additions of words do. The product may take two words more than a (a near kBase^n, factor
// near beta > kBase).
inline void multiply(Number& a, Word factor) noexcept {
    static_assert(!kWordsOf64Bits || Wide{kBase} * 2 > Word(~Word{0}));
    QEFGCVT_ASSERT(a.size > 0 && a.size + 2 <= kCapacity);
    Word quotient = 0;      // of the word before, less kBase where it reached it
    Word above = 0;         // 1 where it reached kBase, for the word after this one
    Word above_before = 0;  // the same of the word before that, for this one
    Word carry = 0;         // at most 2
    for (int i = 0; i < a.size + 2; ++i) {
        const Wide t = i < a.size ? Wide{a.words[i]} * factor : 0;
        const QuotientRemainder<Word> split =
            kByBase.divide(static_cast<Word>(t >> kWordBits), static_cast<Word>(t));
        Word next_carry = 0;
        Word word = add_words(split.remainder, quotient, next_carry);
        a.words[i] = add_words(word, static_cast<Word>(above_before + carry), next_carry);
        carry = next_carry;
        above_before = above;
        above = split.quotient >= kBase;
        quotient = static_cast<Word>(split.quotient - (kBase & (Word{0} - above)));
    }
    QEFGCVT_ASSERT(quotient == 0 && above == 0 && above_before == 0 && carry == 0);
    a.size += 2;
    while (a.size > 1 && a.words[a.size - 1] == 0) --a.size;  // zero keeps a word
}

// The words of a 64-bit integer in the decimal base: three at most (10^27 > 2^64).
struct SmallNumber {
    Word words[3];
    int size;
};

// A column of a product by a SmallNumber where a wide word holds it with its high word below
// kBase, in 32-bit words: three products below kBase^2 and a carry below 3 * kBase stay below
// 2^62. One division takes out its word, as Column::word does.
struct ShortColumn {
    Wide low = 0;

    void add(Wide x) noexcept { low += x; }
    Word word() noexcept {
        QEFGCVT_ASSERT((low >> kWordBits) < kBase);
        const QuotientRemainder<Word> split =
            kByBase.divide(static_cast<Word>(low >> kWordBits), static_cast<Word>(low));
        low = split.quotient;
        return split.remainder;
    }
};
inline constexpr bool kShortColumnsFit =
    ((Wide{3} * (kBase - 1) * (kBase - 1) + Wide{3} * kBase) >> kWordBits) < kBase;
static_assert(kShortColumnsFit == (kWordBits == 32));

// a = a * b in place, column by column.
inline void multiply(Number& a, const SmallNumber& b) noexcept {
    QEFGCVT_ASSERT(a.size > 0 && b.size > 0 && b.size <= 3 && a.size + b.size <= kCapacity);
    const int n = a.size;
    const Word* const words = moved_up(a, b.size - 1);  // column k reads words k - b.size + 1 .. k
    std::conditional_t<kShortColumnsFit, ShortColumn, Column> column;
    for (int k = 0; k < n + b.size - 1; ++k) {
        const int first = k < b.size ? 0 : k - b.size + 1;
        const int last = k < n ? k : n - 1;
        for (int i = first; i <= last; ++i) column.add(Wide{words[i]} * b.words[k - i]);
        a.words[k] = column.word();
    }
    a.size = n + b.size - 1;
    if (column.low != 0) a.words[a.size++] = column.word();
    QEFGCVT_ASSERT(column.low == 0);
}

// The words of a 64-bit n in the decimal base, three at most.
inline SmallNumber small_number_of(uint64_t n) noexcept {
    SmallNumber words;
    words.size = 0;
    do {
        words.words[words.size++] = static_cast<Word>(n % kBase);
    } while ((n /= kBase) != 0);
    return words;
}

// a = a * n for a 64-bit n, in place; i686: a word is narrower than n, so by its words.
inline void multiply_by_integer(Number& a, uint64_t n) noexcept {
    kWordsOf64Bits ? multiply(a, static_cast<Word>(n)) : multiply(a, small_number_of(n));
}

class DecimalInteger {
public:
    // significand * 2^exponent, below 2^kMaxIntegerBits, exponent >= 0.
    [[gnu::noinline]] DecimalInteger(uint64_t significand, int exponent) noexcept {
        QEFGCVT_ASSERT(exponent >= 0 &&
                       (significand == 0 || exponent + bit_length(significand) <= kMaxIntegerBits));
        if (significand == 0) exponent = 0;  // no words to multiply by: 1 * 2^0 times zero
        // 2^exponent from its top bits, which a word holds, squaring once a further bit.
        int below = 0;
        while ((exponent >> below) > kWordPowerOfTwo) ++below;
        number_.words[0] = Word{1} << (exponent >> below);
        number_.size = 1;
        while (below-- > 0) square(number_, ((exponent >> below) & 1) != 0);
        multiply_by_integer(number_, significand);
    }

    // Decimal digits of the number.
    int digits() const noexcept {
        return decimal_length(number_.words[number_.size - 1]) + (number_.size - 1) * kWordDigits;
    }

    // Writes the digits() digits at out.
    void write(char* out) const noexcept {
        const Number& x = number_;
        const int top = decimal_length(x.words[x.size - 1]);
        write_digits(x.words[x.size - 1], top, out);
        out += top;
        for (int i = x.size - 1; i-- > 0; out += kWordDigits) write_word(x.words[i], out);
    }

    // The first n digits, 0 <= n <= digits(), at out[0 .. n).
    void write_leading(int n, char* out) const noexcept {
        QEFGCVT_ASSERT(n >= 0 && n <= digits());
        const Number& x = number_;
        const int top = decimal_length(x.words[x.size - 1]);
        const int from_top = n < top ? n : top;
        write_digits(x.words[x.size - 1] / kPowersOfTen[top - from_top], from_top, out);
        int written = from_top;
        for (int i = x.size - 2; written < n; --i) {
            const int count = n - written < kWordDigits ? n - written : kWordDigits;
            if (count == kWordDigits)
                write_word(x.words[i], out + written);
            else
                write_digits(x.words[i] / kPowersOfTen[kWordDigits - count], count, out + written);
            written += count;
        }
    }

    // Digit i (0 for the first, the most significant), 0 <= i < digits().
    int digit(int i) const noexcept {
        const Position at = position_of(i);
        return static_cast<int>(at.word / kPowersOfTen[at.below] % 10);
    }

    // What lies beyond the first n digits, 1 <= n <= digits(), against half a unit of the n-th.
    Tail tail_after(int n) const noexcept {
        QEFGCVT_ASSERT(n >= 1 && n <= digits());
        if (n == digits()) return Tail::kZero;
        const Position at = position_of(n);  // the first digit beyond
        const uint64_t unit = kPowersOfTen[at.below + 1];
        bool lower = false;
        for (int i = 0; i < at.index && !lower; ++i) lower = number_.words[i] != 0;
        return tail_of(at.word % unit, unit, lower);
    }

private:
    // Where digit i lies: its word, that word's index, and the digits below it in the word.
    struct Position {
        Word word;
        int index;
        int below;
    };
    Position position_of(int i) const noexcept {
        QEFGCVT_ASSERT(i >= 0 && i < digits());
        const Number& x = number_;
        const int top = decimal_length(x.words[x.size - 1]);
        if (i < top) return {x.words[x.size - 1], x.size - 1, top - 1 - i};
        const int index = x.size - 2 - (i - top) / kWordDigits;
        return {x.words[index], index, kWordDigits - 1 - (i - top) % kWordDigits};
    }

    // The kWordDigits digits of a word.
    static void write_word(Word word, char* out) noexcept {
        if constexpr (kWordDigits == 19) {
            const uint64_t high = word / 100000000;  // 11 digits
            write_eight_digits(static_cast<uint32_t>(word - high * 100000000), out + 11);
            const uint64_t top = high / 100000000;  // 3 digits
            write_eight_digits(static_cast<uint32_t>(high - top * 100000000), out + 3);
            out[0] = static_cast<char>('0' + top / 100);
            std::memcpy(out + 1, &kDigitPairs[2 * (top % 100)], 2);
        } else {
            const uint32_t top = word / 100000000;
            out[0] = static_cast<char>('0' + top);
            write_eight_digits(word - top * 100000000, out + 1);
        }
    }

    Number number_;
};

}  // namespace decimal_bignum

using decimal_bignum::DecimalInteger;

}  // namespace qefgcvt
