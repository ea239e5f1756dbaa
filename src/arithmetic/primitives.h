// The per-target primitives, and the one place that asks which target the library is built for:
// QEFGCVT_WORDS_OF_64_BITS() (a function-like macro, so that a file testing it without this header
// fails to compile rather than reading 0) is 1 on x86_64, whose words are 64 bits with 128-bit
// products, divq and SSE2, and 0 on i686, whose words are 32 bits. Here are the products, the masks
// of a condition (mask_of), the divisions of two words by one, the SIMD digit writers (decimal, and
// hexadecimal: hex_digits) and the reading of a long double's words, each in its target's form;
// everything else is written once on them and chooses, where a target has a faster form of its own,
// by kWordsOf64Bits. (The x87 and the floating-point environment's glue, x87/ and platform/, keep
// their own tests.)
//
// multiply(1u << 63, 10) is {high 4, low 1u << 63}: 2^63 * 10 = 4 * 2^64 + 2^63;
// divide<uint64_t>(4, 1u << 63, 10u << 60) is {quotient 7, remainder 1u << 61}: 9 * 2^63 over
// 10 * 2^60;
// write_sixteen_digits_of_halves(12345678, 42, out) writes "1234567800000042".
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "arithmetic/digit_pairs.h"
#include "common/assert.h"

#if defined(__x86_64__)
#define QEFGCVT_WORDS_OF_64_BITS() 1
#include <emmintrin.h>
#else
#define QEFGCVT_WORDS_OF_64_BITS() 0
#endif

namespace qefgcvt {

// Whether the target computes with 64-bit words natively (x86_64, not i686).
inline constexpr bool kWordsOf64Bits = QEFGCVT_WORDS_OF_64_BITS() != 0;
static_assert(kWordsOf64Bits == (sizeof(void*) >= sizeof(uint64_t)));

#if QEFGCVT_WORDS_OF_64_BITS()
__extension__ using NativeUint128 = unsigned __int128;  // a GCC extension, hence the marker
static_assert(sizeof(NativeUint128) == 16);
#endif

// The unsigned integer of twice Word's bits where the target computes in it, else void.
template <class Word>
using DoubleWord = std::conditional_t<sizeof(Word) == 4, uint64_t,
#if QEFGCVT_WORDS_OF_64_BITS()
                                      NativeUint128
#else
                                      void
#endif
                                      >;

// ---- products ----

struct Uint128 {
    uint64_t high;
    uint64_t low;
};

inline constexpr Uint128 multiply(uint64_t a, uint64_t b) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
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

#if !QEFGCVT_WORDS_OF_64_BITS()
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
#if !QEFGCVT_WORDS_OF_64_BITS()
        uint32_t quotient, remainder;
        __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(d) : "cc");
        return {quotient, remainder};
#else
        const uint64_t n = (uint64_t{high} << 32) | low;
        return {static_cast<uint32_t>(n / d), static_cast<uint32_t>(n % d)};
#endif
    } else {
        QEFGCVT_ASSERT((d >> 63) != 0);
#if QEFGCVT_WORDS_OF_64_BITS()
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

// ---- the digit writer ----

#if QEFGCVT_WORDS_OF_64_BITS()
// The digit words below hold their first digit in the lowest byte, which memory holds first.
static_assert(std::endian::native == std::endian::little);

// floor(y * multiplier / 2^shift) is floor(y / divisor) for every y < bound where
// multiplier * divisor = 2^shift + e with (bound - 1) * e < 2^shift: the excess y * e / 2^shift
// over y / divisor, in units of 1 / divisor, stays below 1. (These products fit 64 bits.)
struct LaneQuotient {
    uint64_t divisor;
    uint64_t multiplier;
    int shift;
    uint64_t bound;
};
constexpr bool exact_below_bound(LaneQuotient q) {
    const uint64_t power = uint64_t{1} << q.shift, scaled = q.multiplier * q.divisor;
    return scaled >= power && (q.bound - 1) * (scaled - power) < power;
}
// Lanes of 64, 16 and 16 bits: eight-digit halves by 10^4, four-digit quarters by 100, pairs by
// 10; each multiplier is ceil(2^shift / divisor).
inline constexpr LaneQuotient kLanesOver10To4 = {10000, 0xD1B71759, 45, 100000000};
inline constexpr LaneQuotient kLanesOver100 = {100, 5243, 19, 10000};
inline constexpr LaneQuotient kLanesOver10 = {10, 6554, 16, 100};
static_assert(exact_below_bound(kLanesOver10To4) && exact_below_bound(kLanesOver100) &&
              exact_below_bound(kLanesOver10));
#endif

// The 16 digits of high * 10^8 + low, both below 10^8, at out[0 .. 16). On x86_64 with no
// branch and no division: the two halves of eight digits in two SSE2 lanes, split by 10^4, then
// by 100, then by 10 in every lane at once, each quotient ahead of its remainder; elsewhere as
// two eight-digit halves.
inline void write_sixteen_digits_of_halves(uint64_t high, uint64_t low, char* out) noexcept {
    QEFGCVT_ASSERT(high < 100000000 && low < 100000000);
#if QEFGCVT_WORDS_OF_64_BITS()
    const auto lanes_of = [](uint64_t v) { return _mm_set1_epi16(static_cast<short>(v)); };
    // Multipliers the compiler keeps: it would turn a product by a known 100 or 10 into shifts
    // and adds, four or five instructions for one.
    const auto opaque_lanes_of = [](uint64_t v) {
        __m128i lanes = _mm_set1_epi16(static_cast<short>(v));
        __asm__("" : "+x"(lanes));
        return lanes;
    };
    const __m128i halves =
        _mm_set_epi64x(static_cast<long long>(low), static_cast<long long>(high));
    const __m128i over10To4 = _mm_set1_epi32(static_cast<int>(kLanesOver10To4.multiplier));
    const __m128i q4 = _mm_srli_epi64(_mm_mul_epu32(halves, over10To4), kLanesOver10To4.shift);
    const __m128i r4 = _mm_sub_epi64(halves, _mm_mul_epu32(q4, _mm_set1_epi32(10000)));
    const __m128i quarters = _mm_or_si128(q4, _mm_slli_epi64(r4, 32));  // 32-bit lanes < 10^4
    // mulhi keeps a product's top 16 bits: the shifts beyond 16 follow it.
    const __m128i q2 = _mm_srli_epi16(_mm_mulhi_epu16(quarters, lanes_of(kLanesOver100.multiplier)),
                                      kLanesOver100.shift - 16);
    const __m128i r2 = _mm_sub_epi16(quarters, _mm_mullo_epi16(q2, opaque_lanes_of(100)));
    const __m128i pairs = _mm_or_si128(q2, _mm_slli_epi32(r2, 16));  // 16-bit lanes < 100
    static_assert(kLanesOver10.shift == 16);
    const __m128i tens = _mm_mulhi_epu16(pairs, lanes_of(kLanesOver10.multiplier));
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, opaque_lanes_of(10)));
    const __m128i digits =
        _mm_or_si128(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), _mm_set1_epi8('0'));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), digits);
#else
    write_eight_digits(static_cast<uint32_t>(high), out);
    write_eight_digits(static_cast<uint32_t>(low), out + 8);
#endif
}

// How many of the sixteen bytes at text[0 .. 16) are '0' at their end: 16 where all are. On
// x86_64 in one SSE2 comparison, bit i of its mask for text[i].
inline int trailing_zero_chars_of_sixteen(const char* text) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const auto zero_bits =
        static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('0'))));
    return std::countl_one(zero_bits);
#else
    int zeros = 0;
    while (zeros < 16 && text[15 - zeros] == '0') ++zeros;
    return zeros;
#endif
}

// ---- the hexadecimal digit writer ----

namespace hex_digits {

inline constexpr char kHexDigits[] = "0123456789abcdef";

inline void store4(char* out, uint32_t word) noexcept { std::memcpy(out, &word, 4); }

// The bit position of the lowest nonzero nibble of the fraction (the 60 bits below the top
// nibble), a multiple of 4; 60 where they are all zeros.
inline unsigned lowest_nibble(uint64_t significand) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    return static_cast<unsigned>(std::countr_zero(significand | uint64_t{1} << 60)) & ~3u;
#else  // by 32-bit halves, without the 64-bit count's library call
    const uint32_t low = static_cast<uint32_t>(significand);
    if (low != 0) return static_cast<unsigned>(std::countr_zero(low)) & ~3u;
    const uint32_t high = static_cast<uint32_t>(significand >> 32) | uint32_t{1} << 28;
    return 32 + (static_cast<unsigned>(std::countr_zero(high)) & ~3u);
#endif
}

// The nibble at bit `at`, a multiple of 4 below 64.
inline unsigned nibble_at(uint64_t significand, unsigned at) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    return static_cast<unsigned>(significand >> at) & 0xF;
#else  // within one half
    const uint32_t half = static_cast<uint32_t>(at >= 32 ? significand >> 32 : significand);
    return (half >> (at & 31)) & 0xF;
#endif
}

#if QEFGCVT_WORDS_OF_64_BITS()
// The characters of the sixteen nibbles of x, its top nibble first, in the lowest byte.
inline __m128i characters(uint64_t x) noexcept {
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(x)));
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i nibbles = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low),
                                              _mm_and_si128(bytes, low));
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)),
                                          _mm_set1_epi8('a' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
}
#else
// The characters of each byte's two nibbles, the top one first (in the low byte).
inline constexpr std::array<uint16_t, 256> kHexPairs = [] {
    std::array<uint16_t, 256> pairs{};
    for (int i = 0; i < 256; ++i)
        pairs[i] = static_cast<uint16_t>(static_cast<unsigned char>(kHexDigits[i >> 4]) |
                                         static_cast<unsigned char>(kHexDigits[i & 0xF]) << 8);
    return pairs;
}();
// The four characters of x's byte `at` (1 to 3) and the byte below it.
inline uint32_t pair_characters(uint32_t x, int at) noexcept {
    return kHexPairs[(x >> (8 * at)) & 0xFF] |
           uint32_t{kHexPairs[(x >> (8 * at - 8)) & 0xFF]} << 16;
}
#endif

// The head c0 '.' c1 .. c14, those before out + head (0, or 2 to 16 bytes), and at most 4 bytes
// past it.
inline void write_head(char* out, size_t head, uint64_t significand) noexcept {
#if QEFGCVT_WORDS_OF_64_BITS()
    // The top nibble twice, then the 14 after it: c0 c0 c1 .. c14, the second c0 made '.'.
    const uint64_t doubled = (significand >> 4) | (significand & (uint64_t{0xF} << 60));
    const __m128i all_but_byte_1 = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0xFF);
    const __m128i text = _mm_or_si128(_mm_and_si128(characters(doubled), all_but_byte_1),
                                      _mm_set_epi16(0, 0, 0, 0, 0, 0, 0, '.' << 8));
    if (head >= 12) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), text);
    } else if (head >= 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), text);
        // c7 .. c10 where the head has them, else over its first 4 bytes past it.
        store4(out + (head < 8 ? head : 8),
               static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(text, 8))));
    } else {
        store4(out, static_cast<uint32_t>(_mm_cvtsi128_si32(text)));
    }
#else
    // Four characters a word from a table of nibble pairs: the bytes of the significand shifted
    // down a nibble are c1c2, c3c4, .. c13c14.
    const uint32_t high = static_cast<uint32_t>(significand >> 32);
    const uint32_t high4 = high >> 4;  // 0c0 c1c2 c3c4 c5c6, from the top byte down
    const uint32_t low4 = static_cast<uint32_t>(significand) >> 4 | high << 28;  // c7c8 .. c13c14
    store4(out, static_cast<unsigned char>(kHexDigits[high >> 28]) | '.' << 8 |
                    uint32_t{kHexPairs[(high4 >> 16) & 0xFF]} << 16);
    if (head > 4) store4(out + 4, pair_characters(high4, 1));
    if (head > 8) store4(out + 8, pair_characters(low4, 3));
    if (head > 12) store4(out + 12, pair_characters(low4, 1));
#endif
}

}  // namespace hex_digits

// ---- a long double's words ----

// The significand and the sign and exponent of an 80-bit long double, as its bytes hold them.
// On i686 GCC copies a long double through the x87 (fldt, fstpt) before reading its bytes, and
// the integer loads then wait for that 80-bit store to be written (no store forwards to them):
// tens of cycles a call. There its three words are read where the value lies, for a parameter
// in the caller's own stores, which forward.
struct LongDoubleWords {
    uint64_t significand;
    uint16_t sign_exponent;
};
inline LongDoubleWords words_of(const long double& v) noexcept {
#if !QEFGCVT_WORDS_OF_64_BITS() && defined(__GNUC__)
    uint32_t low, high, top;
    asm("movl (%3), %0\n\tmovl 4(%3), %1\n\tmovzwl 8(%3), %2"
        : "=&r"(low), "=&r"(high), "=r"(top)
        : "r"(&v), "m"(v));
    return {uint64_t{high} << 32 | low, static_cast<uint16_t>(top)};
#else
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    LongDoubleWords w;
    std::memcpy(&w.significand, bytes, sizeof w.significand);
    std::memcpy(&w.sign_exponent, bytes + sizeof w.significand, sizeof w.sign_exponent);
    return w;
#endif
}

}  // namespace qefgcvt
