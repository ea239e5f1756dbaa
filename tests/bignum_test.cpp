// The exact path's big-number arithmetic against GMP's integers: powers of five, squares in
// both digit widths, the decimal digits of binary fractions with what lies beyond them, and the
// decimal digits of big integers (decimal_bignum.h: its divisions, squares and products too), at
// the limb boundaries and at the extremes of the 80-bit format.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arithmetic/bignum.h"
#include "arithmetic/decimal_bignum.h"
#include "digits/deep_fraction.h"
#include "arithmetic/powers_of_five.h"
#include "arithmetic/scaled_magnitude.h"
#include "arithmetic/wide_integer.h"

namespace {

using namespace qefgcvt;

using Scaled = Limbs<kMaxScaledLimbs>;
constexpr uint64_t kAllOnes = ~uint64_t{0};

// An integer of GMP's, cleared at the end of its scope.
struct Integer {
    mpz_t z;
    Integer() { mpz_init(z); }
    explicit Integer(uint64_t v) : Integer() { mpz_import(z, 1, -1, sizeof v, 0, 0, &v); }
    ~Integer() { mpz_clear(z); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
};

template <int Capacity>
void set_integer(mpz_t out, const Limbs<Capacity>& x) {
    mpz_import(out, static_cast<size_t>(x.size), -1, sizeof(Limb), 0, 0, x.limb);
}

// x's limbs, the top one nonzero (none for zero).
Scaled limbs_of(const mpz_t x) {
    Scaled out;
    size_t count = 0;
    if (mpz_sizeinbase(x, 2) <= kLimbBits * static_cast<size_t>(kMaxScaledLimbs))
        mpz_export(out.limb, &count, -1, sizeof(Limb), 0, 0, x);
    else
        ADD_FAILURE() << "no room for " << mpz_sizeinbase(x, 2) << " bits";
    out.size = static_cast<int>(count);
    return out;
}

// Whether x is `expected`, with no zero limb on top.
template <int Capacity>
::testing::AssertionResult equals(const Limbs<Capacity>& x, const mpz_t expected) {
    Integer value;
    set_integer(value.z, x);
    if (mpz_cmp(value.z, expected) != 0)
        return ::testing::AssertionFailure()
               << "a different value of " << mpz_sizeinbase(value.z, 2) << " bits, not "
               << mpz_sizeinbase(expected, 2);
    if (x.size > 0 && x.limb[x.size - 1] == 0)
        return ::testing::AssertionFailure() << "a zero top limb in " << x.size;
    return ::testing::AssertionSuccess();
}

std::string decimal(const mpz_t x) {
    std::string text(mpz_sizeinbase(x, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, x);
    text.resize(std::strlen(text.c_str()));
    return text;
}

uint64_t power_of(uint64_t base, int exponent) {
    uint64_t power = 1;
    while (exponent-- > 0) power *= base;
    return power;
}

TEST(Bignum, LogarithmEstimatesMatchTheExactCounts) {
    Integer power_of_two(1), power_of_ten(10);  // 10^digits just above 2^b
    int digits = 1;
    for (int b = 1; b <= kMaxFractionBits; ++b) {
        mpz_mul_2exp(power_of_two.z, power_of_two.z, 1);
        while (mpz_cmp(power_of_ten.z, power_of_two.z) <= 0) {
            mpz_mul_ui(power_of_ten.z, power_of_ten.z, 10);
            ++digits;
        }
        ASSERT_EQ(ceil_log10_pow2(b), digits) << "2^" << b;
    }
    Integer power_of_five(1);
    for (int e = 1; e <= kMaxZeroDigits; ++e) {
        mpz_mul_ui(power_of_five.z, power_of_five.z, 5);
        ASSERT_EQ(static_cast<size_t>(ceil_log2_pow5(e)),
                  mpz_sizeinbase(power_of_five.z, 2))
            << "5^" << e;
    }
}

TEST(Bignum, PowersOfFiveAreExactOverTheWholeRange) {
    Integer expected;
    // 5^13, 5^14, 5^26, 5^27, 5^2475 and 5^4950 among them.
    for (int e = 0; e <= kMaxZeroDigits; ++e) {
        Scaled power;
        exact_power_of_five(e, power);
        mpz_ui_pow_ui(expected.z, 5, static_cast<unsigned long>(e));
        ASSERT_TRUE(equals(power, expected.z)) << "5^" << e;
    }
}

// Both digit widths of square_in_digits, on every target that has them.
struct SquareWidth {
    const char* name;
    void (*square)(Scaled&) noexcept;
};
constexpr SquareWidth kSquareWidths[] = {
#ifdef __SIZEOF_INT128__
    {"64-bit digits", &square_in_digits<uint64_t, NativeUint128, kMaxScaledLimbs>},
#endif
    {"32-bit limbs", &square_in_digits<Limb, WideLimb, kMaxScaledLimbs>},
};
constexpr int kMaxSquaredLimbs = kMaxScaledLimbs / 2;  // the square takes twice the limbs

TEST(Bignum, SquaresAreExactInBothDigitWidths) {
    std::vector<std::pair<std::string, Scaled>> cases;
    Integer value;
    for (const int e : {1, 12, 13, 14, 26, 27, 28, 1237, 2470, 2475, 2488}) {
        mpz_ui_pow_ui(value.z, 5, static_cast<unsigned long>(e));
        cases.emplace_back("5^" + std::to_string(e), limbs_of(value.z));
    }
    for (int n = 1; n <= kMaxSquaredLimbs; ++n) {
        const unsigned long bits = kLimbBits * static_cast<unsigned long>(n);
        const std::string limbs = std::to_string(n) + " limbs";
        mpz_set_ui(value.z, 0);
        mpz_setbit(value.z, bits);
        mpz_sub_ui(value.z, value.z, 1);
        cases.emplace_back(limbs + " of ones, the fullest columns", limbs_of(value.z));
        mpz_set_ui(value.z, 0);
        mpz_setbit(value.z, bits - 1);
        cases.emplace_back(limbs + ", the top bit alone", limbs_of(value.z));
        mpz_set_ui(value.z, 0);
        mpz_setbit(value.z, bits - kLimbBits);
        cases.emplace_back(limbs + ", the top limb 1", limbs_of(value.z));
        if (n >= 2) {
            mpz_mul_2exp(value.z, Integer(kAllOnes).z, bits - 64);
            cases.emplace_back(limbs + ", 2^64 - 1 shifted to the top", limbs_of(value.z));
        }
    }
    std::mt19937_64 rng(363);
    for (int i = 0; i < 1000; ++i) {  // random limbs, some of them 0 or all ones
        Scaled x;
        x.size = 1 + static_cast<int>(rng() % kMaxSquaredLimbs);
        for (int j = 0; j < x.size; ++j) {
            const uint64_t r = rng();
            x.limb[j] = r % 4 == 0 ? 0 : r % 4 == 1 ? UINT32_MAX : static_cast<Limb>(r >> 32);
        }
        if (x.limb[x.size - 1] == 0) x.limb[x.size - 1] = 1;
        cases.emplace_back("random, " + std::to_string(x.size) + " limbs", x);
    }

    Integer expected;
    for (const auto& [name, x] : cases) {
        ASSERT_LE(x.size, kMaxSquaredLimbs) << name;
        set_integer(value.z, x);
        mpz_mul(expected.z, value.z, value.z);
        for (const SquareWidth& width : kSquareWidths) {
            Scaled out = x;
            width.square(out);
            ASSERT_TRUE(equals(out, expected.z)) << name << " in " << width.name;
        }
    }
}

// What lies beyond the digits so far: their exact remainder, in units of 2^-bits, against half.
Tail exact_tail(const mpz_t remainder, int bits) {
    if (mpz_sgn(remainder) == 0) return Tail::kZero;
    Integer half;
    mpz_setbit(half.z, static_cast<unsigned long>(bits - 1));
    const int order = mpz_cmp(remainder, half.z);
    return order < 0 ? Tail::kBelowHalf : order == 0 ? Tail::kHalf : Tail::kAboveHalf;
}

// The width (1 to 9 digits) of each step of a fraction's digits.
using Widths = std::function<int(int step)>;

// The digits of numerator / 2^bits from place zero_digits + 1 on, in steps of `widths`, past
// the last nonzero digit: at each step the digits, the zero test and the tail against the
// exact value.
void expect_fraction_digits(uint64_t numerator, int bits, int zero_digits, const Widths& widths,
                            const std::string& name) {
    SCOPED_TRACE(name + ", " + std::to_string(zero_digits) + " zeros skipped");
    // numerator / 2^bits has exactly `bits` places: numerator * 5^bits, padded to that.
    Integer scaled, remainder;
    mpz_ui_pow_ui(scaled.z, 5, static_cast<unsigned long>(bits));
    mpz_mul(scaled.z, scaled.z, Integer(numerator).z);
    const std::string text = decimal(scaled.z);
    const std::string places = std::string(static_cast<size_t>(bits) - text.size(), '0') + text;
    ASSERT_GE(places.find_first_not_of('0'), static_cast<size_t>(zero_digits));  // npos for 0
    mpz_ui_pow_ui(remainder.z, 10, static_cast<unsigned long>(zero_digits));
    mpz_mul(remainder.z, remainder.z, Integer(numerator).z);
    mpz_tdiv_r_2exp(remainder.z, remainder.z, static_cast<unsigned long>(bits));

    BinaryFraction f(numerator, bits, zero_digits);
    EXPECT_EQ(f.tail(), exact_tail(remainder.z, bits)) << "before any digit";
    size_t place = static_cast<size_t>(zero_digits);  // digits taken so far
    for (int step = 0; place < places.size() + 10; ++step) {
        const int width = widths(step);
        const Limb digits = f.next_digits(static_cast<Limb>(power_of(10, width)));
        const size_t count = static_cast<size_t>(width);
        std::string expected = place < places.size() ? places.substr(place, count) : "";
        expected.resize(count, '0');
        ASSERT_EQ(digits, std::stoul(expected)) << "at place " << place + 1 << ", " << width;
        place += count;
        mpz_mul_ui(remainder.z, remainder.z, static_cast<unsigned long>(power_of(10, width)));
        mpz_tdiv_r_2exp(remainder.z, remainder.z, static_cast<unsigned long>(bits));
        ASSERT_EQ(f.is_zero(), mpz_sgn(remainder.z) == 0) << "after place " << place;
        ASSERT_EQ(f.tail(), exact_tail(remainder.z, bits)) << "after place " << place;
    }
}

// The zeros that the digits of numerator / 2^bits begin with (none for zero).
int leading_zeros(uint64_t numerator, int bits) {
    if (numerator == 0) return 0;
    Integer power_of_ten(1);
    int zeros = 0;  // numerator * 10^(zeros + 1) < 2^bits: one more zero
    for (;; ++zeros) {
        mpz_mul_ui(power_of_ten.z, power_of_ten.z, 10);
        Integer product;
        mpz_mul(product.z, power_of_ten.z, Integer(numerator).z);
        if (mpz_sizeinbase(product.z, 2) > static_cast<size_t>(bits)) return zeros;
    }
}

// A fraction with exactly `zeros` leading zeros whose numerator's halves, times 5^zeros, carry
// into a limb above both: 5^zeros * high lies just below a limb boundary 2^(32 h), and the low
// half, all ones, takes the sum over it.
std::pair<uint64_t, int> carry_into_new_limb(int zeros) {
    Integer power, boundary, high, product;
    mpz_ui_pow_ui(power.z, 5, static_cast<unsigned long>(zeros));
    const size_t boundary_limbs = mpz_sizeinbase(power.z, 2) / kLimbBits + 1;  // 2^(32 h) > 5^z
    mpz_setbit(boundary.z, boundary_limbs * kLimbBits);
    mpz_cdiv_q(high.z, boundary.z, power.z);
    mpz_sub_ui(high.z, high.z, 1);  // 5^z * high < 2^(32 h) <= 5^z * (high + 1)
    const uint64_t numerator = uint64_t{mpz_get_ui(high.z)} << 32 | UINT32_MAX;  // high < 2^32
    mpz_mul(product.z, power.z, high.z);
    const size_t high_limbs = (mpz_sizeinbase(product.z, 2) + kLimbBits - 1) / kLimbBits;
    mpz_mul(product.z, power.z, Integer(numerator).z);
    EXPECT_GT(mpz_sizeinbase(product.z, 2), (high_limbs + 1) * kLimbBits) << "5^" << zeros;
    mpz_mul_2exp(product.z, product.z, static_cast<unsigned long>(zeros));  // numerator * 10^z
    return {numerator, static_cast<int>(mpz_sizeinbase(product.z, 2))};
}

TEST(Bignum, FractionDigitsAndTailsAreExact) {
    struct Case {
        uint64_t numerator;
        int bits;
        std::string name;
    };
    std::vector<Case> cases = {
        {1, 1, "1/2, a tie at once"},
        {1, 3, "0.125"},
        {3, 2, "0.75"},
        {kAllOnes, 64, "2^64 - 1 at the top: nines"},
        {1, 64, "2^-64: zero chunks"},
        {kAllOnes >> 1, 63, "2^63 - 1 at the top"},
        {1, kMaxFractionBits, "the smallest denormal"},
        {uint64_t{1} << 63, kMaxFractionBits, "the smallest normal"},
        {kAllOnes, kMaxFractionBits, "the largest pseudo-denormal significand"},
        {0x2517, kMaxFractionBits, "a short denormal"},
        {0, 40, "zero"},
    };
    for (int shift = 0; shift <= kLimbBits + 1; ++shift) {  // every bit position of the top limb
        cases.push_back({kAllOnes, 64 + shift, "2^64 - 1 over 2^" + std::to_string(64 + shift)});
        cases.push_back({kAllOnes, kMaxFractionBits - shift, "2^64 - 1 deep down"});
        cases.push_back({1, kLimbBits * 2 + shift - 1, "a single bit"});
    }
    for (const int zeros : {1, 13, 14, 27, 28, 100, 1000, 2475, 4000, 4930}) {
        const auto [numerator, bits] = carry_into_new_limb(zeros);
        cases.push_back({numerator, bits, "a carry into a new limb, 5^" + std::to_string(zeros)});
    }
    std::mt19937_64 rng(4950);
    for (int i = 0; i < 60; ++i) {
        const int bits = 1 + static_cast<int>(rng() % (i % 3 == 0 ? kMaxFractionBits : 200));
        const uint64_t numerator = bits < 64 ? rng() >> (64 - bits) : rng() >> (rng() % 64);
        cases.push_back({numerator, bits, "random"});
    }

    const Widths nines = [](int) { return 9; };
    const Widths cycling = [](int step) { return 1 + step % 9; };
    for (const Case& c : cases) {
        const std::string name =
            c.name + " (" + std::to_string(c.numerator) + " / 2^" + std::to_string(c.bits) + ")";
        const int zeros = std::min(leading_zeros(c.numerator, c.bits), kMaxZeroDigits);
        for (const int skipped : {0, zeros - 2, zeros - 1, zeros}) {  // estimates may fall short
            if (skipped < 0 || c.bits - skipped > kLimbBits * kFractionLimbs) continue;
            // Nines up to about 20 places before the last digit, then one at a time past it.
            const int nine_steps = std::max(c.bits - skipped - 20, 0) / 9;
            const Widths ending = [nine_steps](int step) { return step < nine_steps ? 9 : 1; };
            for (const Widths* widths : {&nines, &cycling, &ending})
                expect_fraction_digits(c.numerator, c.bits, skipped, *widths, name);
            if (HasFatalFailure()) return;
        }
    }
}

// The decimal digits of significand * 2^exponent.
std::string exact_digits(uint64_t significand, int exponent) {
    Integer value(significand);
    mpz_mul_2exp(value.z, value.z, static_cast<unsigned long>(exponent));
    return decimal(value.z);
}

TEST(Bignum, IntegerDigitsAreExact) {
    struct Case {
        uint64_t significand;
        int exponent;
        std::string name;
    };
    std::vector<Case> cases = {
        {0, 0, "zero"},
        {0, kMaxIntegerBits, "zero, shifted to the end"},
        {1, 0, "one"},
        {1, 64, "2^64"},
        {kAllOnes, 0, "2^64 - 1"},
        {999999999, 0, "a chunk of nines"},
        {power_of(10, 18) - 1, 0, "two chunks of nines"},
        {power_of(5, 9), 9, "10^9: a zero chunk"},
        {power_of(5, 18), 18, "10^18"},
        {power_of(5, 27), 27, "10^27"},
        {1, kMaxIntegerBits - 1, "2^16383"},
        {kAllOnes, kMaxIntegerBits - 64, "LDBL_MAX"},
    };
    for (int shift = 0; shift <= kLimbBits + 1; ++shift) {  // every shift at either end
        cases.push_back({kAllOnes, shift, "2^64 - 1 shifted"});
        cases.push_back({kAllOnes, kMaxIntegerBits - 64 - shift, "2^64 - 1 near the top"});
    }
    // Just below and above 10^k: runs of 999999999 or of 0 between the low and the top chunks.
    for (const int k : {27, 100, 1000, 2000, 4000, kMaxIntegerDigits - 1}) {
        Integer power, quotient;
        mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(k));
        const int exponent = static_cast<int>(mpz_sizeinbase(power.z, 2)) - 64;
        mpz_fdiv_q_2exp(quotient.z, power.z, static_cast<unsigned long>(exponent));
        uint64_t below = 0;
        mpz_export(&below, nullptr, -1, sizeof below, 0, 0, quotient.z);
        cases.push_back({below, exponent, "just below 10^" + std::to_string(k)});
        if (below != kAllOnes)
            cases.push_back({below + 1, exponent, "just above 10^" + std::to_string(k)});
    }
    std::mt19937_64 rng(549);
    for (int i = 0; i < 300; ++i)
        cases.push_back({rng(), static_cast<int>(rng() % (kMaxIntegerBits - 64 + 1)), "random"});
    // Every exponent of the format, each squaring and doubling of the power of two among them.
    for (int exponent = 0; exponent <= kMaxIntegerBits - 64; ++exponent)
        cases.push_back({rng() | uint64_t{1} << 63, exponent, "every exponent"});

    std::vector<char> text(kMaxIntegerDigits + 2);
    for (const Case& c : cases) {
        const std::string expected = exact_digits(c.significand, c.exponent);
        std::fill(text.begin(), text.end(), 'x');
        const DecimalInteger integer(c.significand, c.exponent);
        const std::string name = c.name + " (" + std::to_string(c.significand) + " * 2^" +
                                 std::to_string(c.exponent) + ")";
        ASSERT_EQ(integer.digits(), static_cast<int>(expected.size())) << name;
        integer.write(text.data());
        ASSERT_EQ(text[expected.size()], 'x') << name;  // nothing written past the digits
        ASSERT_EQ(std::string(text.data(), expected.size()), expected) << name;
    }
}

// Division of two words by the decimal limb base and by other divisors, normalised (top bit
// set) or not, against the compiler's division, at the quotient's limit (high = D - 1).
template <class Word, class Wide>
void expect_divisions_exact(Word divisor, std::mt19937_64& rng) {
    const InvariantDivisor<Word> by(divisor);
    constexpr Word kMax = static_cast<Word>(~Word{0});
    for (int i = 0; i < 20000; ++i) {
        const Word high = i < 4 ? static_cast<Word>(divisor - 1 - i % 2) : static_cast<Word>(rng() % divisor);
        const Word low = i % 4 == 0 ? kMax : i % 4 == 1 ? 0 : static_cast<Word>(rng());
        const Wide value = (static_cast<Wide>(high) << (8 * sizeof(Word))) | low;
        const auto [quotient, remainder] = by.divide(high, low);
        ASSERT_EQ(quotient, static_cast<Word>(value / divisor)) << divisor;
        ASSERT_EQ(remainder, static_cast<Word>(value % divisor)) << divisor;
    }
}

TEST(Bignum, DivisionsByAnInvariantDivisorAreExact) {
    std::mt19937_64 rng(19);
    for (const uint32_t divisor : {1000000000u, 1u, 3u, 0x80000000u, 0xFFFFFFFFu, 0x80000001u})
        expect_divisions_exact<uint32_t, uint64_t>(divisor, rng);
    for (int i = 0; i < 20; ++i)
        expect_divisions_exact<uint32_t, uint64_t>(static_cast<uint32_t>(rng() >> (rng() % 32)) | 1, rng);
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    for (const uint64_t divisor : {uint64_t{10000000000000000000u}, uint64_t{1}, uint64_t{1} << 63, kAllOnes})
        expect_divisions_exact<uint64_t, Wide>(divisor, rng);
    for (int i = 0; i < 20; ++i) expect_divisions_exact<uint64_t, Wide>(rng() >> (rng() % 64) | 1, rng);
#endif
}

// Bits [at, at + 64) of the four words w (w[0] the lowest), zeros beyond them, bit by bit.
uint64_t reference_bits_at(const std::array<uint64_t, 4>& w, int at) {
    uint64_t out = 0;
    for (int i = 0; i < 64; ++i) {
        const int bit = at + i;
        if (bit >= 0 && bit < 256 && ((w[bit / 64] >> (bit % 64)) & 1) != 0) out |= uint64_t{1} << i;
    }
    return out;
}

TEST(Bignum, BitsAroundAShiftAreThoseOfTheWholeNumber) {
    std::mt19937_64 rng(23);
    for (int trial = 0; trial < 200; ++trial) {
        std::array<uint64_t, 4> w;
        for (uint64_t& word : w) word = trial % 4 == 0 ? kAllOnes : rng() >> (rng() % 64);
        const Uint256 x{{w[0], w[1], w[2], w[3]}};
        for (int s = 0; s < 64; ++s)
            ASSERT_EQ(bits_at(w[1], w[0], s), reference_bits_at(w, s)) << s;
        for (int shift = 0; shift < 320; ++shift)
            ASSERT_EQ(low_word_of_shifted(x, shift), reference_bits_at(w, shift)) << shift;
        const std::array<uint64_t, 4> three{w[0], w[1], w[2], 0};
        for (int r = 0; r < 192; ++r) {
            const Uint128 window = window_of(w[0], w[1], w[2], r);
            ASSERT_EQ(window.low, reference_bits_at(three, r)) << r;
            ASSERT_EQ(window.high, reference_bits_at(three, r + 64)) << r;
        }
        // x's low 128 bits split, and the bits below the split as a left-aligned pair.
        const std::array<uint64_t, 4> two{w[0], w[1], 0, 0};
        for (int bits = 1; bits < 128; ++bits) {
            const SplitAtBit split = split_at_bit({w[1], w[0]}, bits);
            ASSERT_EQ(split.quotient, reference_bits_at(two, bits)) << bits;
            ASSERT_EQ(split.top, reference_bits_at(two, bits - 64)) << bits;
            ASSERT_EQ(split.bottom, reference_bits_at(two, bits - 128)) << bits;
        }
    }
}

// A number in the decimal limb base as GMP's integer.
template <class DecimalNumber>
void set_decimal(mpz_t out, const DecimalNumber& x) {
    mpz_set_ui(out, 0);
    Integer limb;
    for (int i = x.size; i-- > 0;) {
        mpz_mul_ui(out, out, 10);  // times kBase, a power of ten at a time
        for (int d = 1; d < decimal_bignum::kWordDigits; ++d) mpz_mul_ui(out, out, 10);
        mpz_add(out, out, Integer(x.words[i]).z);
    }
}

TEST(Bignum, DecimalSquaresAndProductsAreExact) {
    using decimal_bignum::kBase;
    using decimal_bignum::kCapacity;
    using decimal_bignum::Number;
    std::mt19937_64 rng(262);
    Integer value, factor, expected, actual;
    for (int i = 0; i < 600; ++i) {
        // Every size up to the largest square, with limbs at the base's edges: the fullest columns.
        Number x;
        x.size = 1 + i % (kCapacity / 2);
        for (int j = 0; j < x.size; ++j) {
            const uint64_t r = rng();
            x.words[j] = static_cast<decimal_bignum::Word>(i % 3 == 0 ? kBase - 1 : r % 4 == 0 ? 0 : r % kBase);
        }
        if (x.words[x.size - 1] == 0) x.words[x.size - 1] = 1;
        set_decimal(value.z, x);
        Number out = x;
        decimal_bignum::square(out);
        mpz_mul(expected.z, value.z, value.z);
        set_decimal(actual.z, out);
        ASSERT_EQ(mpz_cmp(actual.z, expected.z), 0) << "square of " << x.size << " limbs";
        ASSERT_NE(out.words[out.size - 1], 0u);

        if (2 * x.size + 1 <= kCapacity) {
            out = x;
            decimal_bignum::square(out, true);
            set_decimal(actual.z, out);
            mpz_mul_2exp(expected.z, expected.z, 1);
            ASSERT_EQ(mpz_cmp(actual.z, expected.z), 0) << "twice the square of " << x.size << " limbs";
        }

#ifdef __SIZEOF_INT128__
        if (x.size + 2 <= kCapacity) {  // times a word: all ones, the top bit alone, random
            const uint64_t word = i % 3 == 0 ? kAllOnes : i % 3 == 1 ? uint64_t{1} << 63 : rng();
            out = x;
            decimal_bignum::multiply(out, word);
            set_decimal(value.z, x);
            mpz_mul(expected.z, value.z, Integer(word).z);
            set_decimal(actual.z, out);
            ASSERT_EQ(mpz_cmp(actual.z, expected.z), 0) << x.size << " limbs times " << word;
            ASSERT_NE(out.words[out.size - 1], 0u);
        }
#endif
        decimal_bignum::SmallNumber small;  // 1 to 3 limbs, as a 64-bit significand takes
        small.size = 1 + i % 3;
        for (int j = 0; j < small.size; ++j)
            small.words[j] = static_cast<decimal_bignum::Word>(i % 2 == 0 ? kBase - 1 : rng() % kBase);
        if (small.words[small.size - 1] == 0) small.words[small.size - 1] = 1;
        if (x.size + small.size > kCapacity) continue;
        out = x;
        decimal_bignum::multiply(out, small);
        set_decimal(value.z, x);
        set_decimal(factor.z, small);
        mpz_mul(expected.z, value.z, factor.z);
        set_decimal(actual.z, out);
        ASSERT_EQ(mpz_cmp(actual.z, expected.z), 0) << "product of " << x.size << " limbs";
    }
}

// Whether 5^n lies in [significand, significand + slack) * 2^exponent, with the top bit set.
::testing::AssertionResult bounds(const powers_of_five::Power& p, int n, unsigned long slack) {
    if ((p.significand.high >> 63) == 0) return ::testing::AssertionFailure() << "not normalised";
    Integer power, low, high;
    const uint64_t words[2] = {p.significand.low, p.significand.high};
    mpz_import(low.z, 2, -1, sizeof(uint64_t), 0, 0, words);
    mpz_add_ui(high.z, low.z, slack);
    if (n < 0) {  // 5^n * 5^-n = 1 = 2^-exponent * 2^exponent
        mpz_ui_pow_ui(power.z, 5, static_cast<unsigned long>(-n));
        mpz_mul(low.z, low.z, power.z);
        mpz_mul(high.z, high.z, power.z);
        mpz_set_ui(power.z, 1);
    } else {
        mpz_ui_pow_ui(power.z, 5, static_cast<unsigned long>(n));
    }
    if (p.exponent >= 0) {
        mpz_mul_2exp(low.z, low.z, static_cast<unsigned long>(p.exponent));
        mpz_mul_2exp(high.z, high.z, static_cast<unsigned long>(p.exponent));
    } else {
        mpz_mul_2exp(power.z, power.z, static_cast<unsigned long>(-p.exponent));
    }
    if (mpz_cmp(low.z, power.z) > 0 || mpz_cmp(power.z, high.z) >= 0)
        return ::testing::AssertionFailure() << "5^" << n << " outside the bounds";
    return ::testing::AssertionSuccess();
}

TEST(Bignum, PowersOfFiveTablesAndProductsBoundTheExactPowers) {
    using namespace powers_of_five;
    for (int r = 0; r < kSmallPowers; ++r)  // exact
        ASSERT_TRUE(bounds({kSmall[r], exponent_of_power(r)}, r, 1));
    for (int q = 0; q < kLargePowers; ++q)
        ASSERT_TRUE(bounds({kLarge[q], exponent_of_power(kSmallPowers * q)}, kSmallPowers * q, 1));
    for (int q = 1; q <= kReciprocalPowers; ++q)
        ASSERT_TRUE(bounds({kReciprocal[q - 1], exponent_of_reciprocal(kSmallPowers * q)},
                           -kSmallPowers * q, 1));
    for (int n = 1; n <= kSmallReciprocals; ++n)
        ASSERT_TRUE(bounds({kSmallReciprocal[n - 1], exponent_of_reciprocal(n)}, -n, 1));
    for (int n = kMinFivePower; n <= kMaxFivePower; ++n)
        ASSERT_TRUE(bounds(truncated_power_of_five(n), n, 3));
}

// round(significand * 2^exponent * 10^places) in `direction`, exactly.
std::string exact_rounded(uint64_t significand, int exponent, int places, Direction direction) {
    Integer scaled(significand), remainder;
    mpz_ui_pow_ui(remainder.z, 10, static_cast<unsigned long>(places));
    mpz_mul(scaled.z, scaled.z, remainder.z);
    const auto bits = static_cast<unsigned long>(-exponent);
    mpz_tdiv_r_2exp(remainder.z, scaled.z, bits);
    mpz_tdiv_q_2exp(scaled.z, scaled.z, bits);
    const Tail tail = exact_tail(remainder.z, -exponent);
    if (rounds_up(tail, direction, mpz_odd_p(scaled.z) != 0)) mpz_add_ui(scaled.z, scaled.z, 1);
    return decimal(scaled.z);
}

// Whether the fraction of significand * 2^exponent * 10^places lies within 2^-60 of 0, of a half
// or of 1: where the 128-bit powers may leave the rounding open.
bool near_a_boundary(uint64_t significand, int exponent, int places) {
    Integer scaled(significand), fraction, boundary;
    mpz_ui_pow_ui(fraction.z, 10, static_cast<unsigned long>(places));
    mpz_mul(scaled.z, scaled.z, fraction.z);
    const auto bits = static_cast<unsigned long>(-exponent);
    mpz_tdiv_r_2exp(fraction.z, scaled.z, bits);
    for (int half = 0; half <= 2; ++half) {
        mpz_set_ui(boundary.z, static_cast<unsigned long>(half));
        mpz_mul_2exp(boundary.z, boundary.z, bits - 1);
        mpz_sub(boundary.z, boundary.z, fraction.z);
        if (mpz_sgn(boundary.z) == 0) return true;
        mpz_abs(boundary.z, boundary.z);
        if (mpz_sizeinbase(boundary.z, 2) + 60 <= bits) return true;
    }
    return false;
}

TEST(Bignum, DeepFractionDigitsAreExactlyRounded) {
    std::mt19937_64 rng(4970);
    constexpr Direction kDirections[] = {Direction::kNearestEven, Direction::kAwayFromZero,
                                         Direction::kTowardZero};
    for (int i = 0; i < 20000; ++i) {
        // Normal and subnormal significands, shallow fractions with ties among them.
        const int exponent = -1 - static_cast<int>(rng() % (i % 4 == 0 ? 200 : kMaxFractionBits));
        uint64_t significand = i % 5 == 0 ? rng() >> (rng() % 64) : rng() | uint64_t{1} << 63;
        if (i % 7 == 0) significand = (significand | 1) << (rng() % 64);  // trailing zeros
        if (significand == 0) significand = 1;
        // About the zeros before the first digit: floor(log10(v)) is within one of this.
        const int zeros = -floor_log10_pow2(bit_length(significand) + exponent);
        const int places = std::max(0, zeros - 3 + static_cast<int>(rng() % 24));
        for (const Direction direction : kDirections) {
            uint64_t digits = 0;
            const bool settled = deep_fraction_digits(significand, exponent, places, direction, &digits);
            const std::string expected = exact_rounded(significand, exponent, places, direction);
            const std::string name = std::to_string(significand) + " * 2^" + std::to_string(exponent) +
                                     " at " + std::to_string(places);
            if (settled) {
                ASSERT_EQ(std::to_string(digits), expected) << name;
            } else {
                // Declined only for more than 18 digits or next to a boundary.
                ASSERT_TRUE(expected.size() > 18 || near_a_boundary(significand, exponent, places)) << name;
            }
        }
    }
}

// Each size is reached by the value it is made for.
TEST(Bignum, SizesAreReachedByTheFormatsExtremes) {
    EXPECT_EQ(DecimalInteger(kAllOnes, kMaxIntegerBits - 64).digits(), kMaxIntegerDigits);  // LDBL_MAX
    EXPECT_EQ(leading_zeros(1, kMaxFractionBits), kMaxZeroDigits);
    Integer widest;  // 5^4950 * (2^64 - 1), the most BinaryFraction scales
    mpz_ui_pow_ui(widest.z, 5, kMaxZeroDigits);
    mpz_mul(widest.z, widest.z, Integer(kAllOnes).z);
    EXPECT_EQ(mpz_sizeinbase(widest.z, 2), static_cast<size_t>(kMaxScaledBits));
    EXPECT_EQ(limbs_of(widest.z).size, kMaxScaledLimbs - 1);  // and the one to spare
}

#if defined(QEFGCVT_ASSERTIONS) && QEFGCVT_ASSERTIONS
// A checked build stops at the broken precondition itself: __builtin_trap(), SIGILL on x86.
#define EXPECT_TRAPS(statement) EXPECT_EXIT(statement, ::testing::KilledBySignal(SIGILL), "")

TEST(BignumDeathTest, BrokenPreconditionsTrap) {
    EXPECT_TRAPS({ DecimalInteger x(1, -1); });
    EXPECT_TRAPS({ DecimalInteger x(1, kMaxIntegerBits); });                // 2^16384
    EXPECT_TRAPS({ BinaryFraction f(4, 2); });                              // 4 / 4 = 1
    EXPECT_TRAPS({ BinaryFraction f(1, 0); });                              // no places
    EXPECT_TRAPS({ BinaryFraction f(1, kMaxFractionBits + 1); });           // too deep
    EXPECT_TRAPS({ BinaryFraction f(1, kMaxFractionBits); });  // too wide with no zeros skipped
    EXPECT_TRAPS({ BinaryFraction f(1, 10, 4); });                          // 0.000977: 3 zeros
    EXPECT_TRAPS({ BinaryFraction f(1, kMaxFractionBits, kMaxZeroDigits + 1); });
    Scaled x;
    for (Limb& limb : x.limb) limb = UINT32_MAX;
    x.size = kMaxSquaredLimbs + 1;
    for (const SquareWidth& width : kSquareWidths)
        EXPECT_TRAPS(width.square(x)) << width.name;  // no room for the square
    x.size = kMaxScaledLimbs;
    EXPECT_TRAPS(multiply_in_place(x, Limb{2}));  // a carry out of the last limb
    EXPECT_TRAPS(multiply_in_place(x, uint64_t{1} << 40));
    EXPECT_TRAPS(exact_power_of_five(-1, x));
}
#endif

}  // namespace
