// The shortest digits' search on its own: its scaled comparisons against the exact order, the
// exact order against GMP, and an independent proof by MPFR that the digits read back as the
// value, that no string one digit shorter does and that none of their length lies nearer. And
// the significant digits' fast path against their exact path, which share the scaling.
//
// QEFGCVT_SHORTEST_MPFR_CASES sets the MPFR proof's number of values (default 200,000).
#include <gtest/gtest.h>
#include <gmp.h>
#include <mpfr.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "common/decoded.h"
#include "arithmetic/estimates.h"
#include "digits/exact_order.h"
#include "digits/shortest_digits.h"
#include "digits/shortest_search.h"
#include "digits/significant_digits.h"
#include "support.h"

namespace {

using namespace qefgcvt;
using namespace qtest;

// A positive finite value of one of the classes the search turns on.
long double random_positive(std::mt19937_64& rng) {
    const uint64_t pick = rng() % 10;
    long double v;
    if (pick < 3) v = random_finite(rng, 0, 0x7FFE);                    // the whole range
    else if (pick < 5) v = random_finite(rng, 16383 - 67, 16383 + 67);  // 1e-20 .. 1e20
    else if (pick < 6) v = random_finite(rng, 0, 1);                    // denormals, the boundary
    else if (pick < 7) v = from_bits(static_cast<uint16_t>(1 + rng() % 0x7FFE), uint64_t{1} << 63);
    else if (pick < 9) v = std::ldexp(static_cast<long double>(rng() >> (rng() % 64)), -static_cast<int>(rng() % 16));
    else v = near(power_of_ten(static_cast<int>(rng() % 9800) - 4900), rng);
    v = v < 0 ? -v : v;
    return v == 0 ? LDBL_TRUE_MIN : v;
}

std::string text_of(const DecimalDigits& d) {
    return std::string(d.text, static_cast<size_t>(d.count)) + "e" + std::to_string(d.exponent);
}

// Every comparison the search takes from its scaled bounds gives the exact order's answer: each
// bound of the interval, scaled to the search's first place and the one below, against the
// integers around it.
TEST(ShortestDigits, ScaledComparisonsAgreeWithTheExactOrder) {
    std::mt19937_64 rng(4951);
    for (int i = 0; i < 50000; ++i) {
        const Magnitude m = decode(random_positive(rng)).magnitude();
        const shortest::Interval interval = shortest::interval_of(m);
        const int q = floor_log10_pow2(m.exponent);
        const shortest::ScaledInterval s = shortest::scaled(interval, q + 1);
        for (const shortest::Scaled& y : {s.lower, s.value, s.upper, shortest::times_ten(s.lower),
                                          shortest::times_ten(s.value),
                                          shortest::times_ten(s.upper)}) {
            for (const uint64_t step : {0, 1, 2}) {
                const Uint128 n = shortest::plus(y.integer, step);
                ASSERT_EQ(shortest::order(y, n),
                          order_of_scaled(y.x(), y.binary_exponent, y.decimal_exponent, n))
                    << i;
            }
        }
    }
}

// Where the one-scaling path decides, it gives the exact path's digits; it leaves open only
// values near a half or below a power of ten (ties of short binary fractions among them).
TEST(SignificantDigits, FastPathAgreesWithTheExactPath) {
    std::mt19937_64 rng(19);
    long decided = 0, open = 0;
    for (int i = 0; i < 200000; ++i) {
        const Magnitude m = decode(random_positive(rng)).magnitude();
        const int n = 1 + static_cast<int>(rng() % kMaxFastSignificantDigits);
        DecimalDigits fast;
        if (!fast_answer(m, n, Direction::kNearestEven, &fast)) {
            ++open;
            continue;
        }
        ++decided;
        ASSERT_EQ(fast.count, n);
        char exact[40];
        const int exact_exponent =
            exact_significant_digits(m, n, Direction::kNearestEven, exact, sizeof exact);
        ASSERT_EQ(std::to_string(fast.word), std::string(exact, static_cast<size_t>(n)));
        ASSERT_EQ(fast.exponent, exact_exponent);
    }
    std::printf("decided %ld, left open %ld\n", decided, open);
    EXPECT_GT(open, 0);  // the classes hold ties
}

struct Integer {
    mpz_t z;
    Integer() { mpz_init(z); }
    ~Integer() { mpz_clear(z); }
};
void set(mpz_t z, Uint128 x) {
    const uint64_t words[2] = {x.low, x.high};
    mpz_import(z, 2, -1, sizeof(uint64_t), 0, 0, words);
}

// sign(x * 2^f - n * 10^p) by GMP.
int gmp_order(Uint128 x, int f, int p, Uint128 n) {
    Integer left, right, power;
    set(left.z, x);
    set(right.z, n);
    mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(p < 0 ? -p : p));
    mpz_mul(p < 0 ? left.z : right.z, p < 0 ? left.z : right.z, power.z);
    if (f >= 0) mpz_mul_2exp(left.z, left.z, static_cast<unsigned long>(f));
    else mpz_mul_2exp(right.z, right.z, static_cast<unsigned long>(-f));
    const int c = mpz_cmp(left.z, right.z);
    return (c > 0) - (c < 0);
}

// Random pairs, and pairs made equal or one off: n = floor(x * 2^f / 10^p) + {-1, 0, 1}.
TEST(ShortestDigits, ExactOrderMatchesGmp) {
    std::mt19937_64 rng(70);
    for (int i = 0; i < 3000; ++i) {
        const int p = static_cast<int>(rng() % (2 * kMaxOrderedDecimalExponent + 1)) - kMaxOrderedDecimalExponent;
        const Uint128 x{rng() % 64, rng() >> (rng() % 64)};
        // f near p * log2(10), so that the two sides are of a size.
        const int f = static_cast<int>(p * 3.321928094887362) + static_cast<int>(rng() % 9) - 4;
        Uint128 n{rng() % 64, rng()};
        if (i % 2 == 0) {  // n from the quotient, exactly
            Integer q, power;
            set(q.z, x);
            mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(p < 0 ? -p : p));
            if (p < 0) mpz_mul(q.z, q.z, power.z);
            if (f >= 0) mpz_mul_2exp(q.z, q.z, static_cast<unsigned long>(f));
            else mpz_fdiv_q_2exp(q.z, q.z, static_cast<unsigned long>(-f));
            if (p > 0) mpz_fdiv_q(q.z, q.z, power.z);
            if (mpz_sizeinbase(q.z, 2) > 69) continue;
            uint64_t words[2] = {0, 0};
            mpz_export(words, nullptr, -1, sizeof(uint64_t), 0, 0, q.z);
            n = {words[1], words[0] + rng() % 3};
            if (n.low < words[0]) ++n.high;
            if (n.low > 0) --n.low;
        }
        ASSERT_EQ(order_of_scaled(x, f, p, n), gmp_order(x, f, p, n)) << i;
    }
    EXPECT_EQ(order_of_scaled({0, 3}, -1, 0, {0, 1}), 1);
    EXPECT_EQ(order_of_scaled({0, 1}, 0, -1, {0, 10}), 0);
    EXPECT_EQ(order_of_scaled({0, 1}, -16445, -4951, {0, 4}), -1);
}

// MPFR at 64 bits over the x87's exponent range, denormals included, rounding to nearest.
struct X87Reader {
    mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    X87Reader() {
        mpfr_set_emin(-16444);  // 2^-16445 = 0.1b x 2^-16444 at 64 bits, subnormalised
        mpfr_set_emax(16384);
    }
    ~X87Reader() {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    // Whether the decimal string reads back as v.
    bool reads_as(const std::string& text, long double v) const {
        mpfr_t x;
        mpfr_init2(x, 64);
        const int t = mpfr_strtofr(x, text.c_str(), nullptr, 10, MPFR_RNDN);
        mpfr_subnormalize(x, t, MPFR_RNDN);
        const bool same = mpfr_get_ld(x, MPFR_RNDN) == v;
        mpfr_clear(x);
        return same;
    }
};

// The value's first `digits` digits rounded in `mode`, as "0.ddd" "e" exponent.
std::string rounded_digits(long double v, int digits, mpfr_rnd_t mode) {
    mpfr_t x;
    mpfr_init2(x, 64);
    mpfr_set_ld(x, v, MPFR_RNDN);
    mpfr_exp_t exponent;
    char* s = mpfr_get_str(nullptr, &exponent, 10, static_cast<size_t>(digits), x, mode);
    const std::string text = std::string("0.") + s + "e" + std::to_string(exponent);
    mpfr_free_str(s);
    mpfr_clear(x);
    return text;
}

TEST(Mpfr, ShortestDigitsReadBackAndNoneShorterDoes) {
    const char* env = std::getenv("QEFGCVT_SHORTEST_MPFR_CASES");
    const long cases = env != nullptr && *env != '\0' ? std::strtol(env, nullptr, 10) : 200000;
    const X87Reader reader;
    std::mt19937_64 rng(16445);
    long proved = 0;
    for (long i = 0; i < cases; ++i) {
        const long double v = random_positive(rng);
        char text[kShortestTextBytes];
        const DecimalDigits d = shortest_digits(decode(v).magnitude(), text);
        const std::string digits(d.text, static_cast<size_t>(d.count));
        ASSERT_TRUE(reader.reads_as(digits + "e" + std::to_string(d.exponent - d.count + 1), v)) << text_of(d);
        if (d.count > 1) {  // any shorter string lies at or beyond these two
            ASSERT_FALSE(reader.reads_as(rounded_digits(v, d.count - 1, MPFR_RNDD), v)) << text_of(d);
            ASSERT_FALSE(reader.reads_as(rounded_digits(v, d.count - 1, MPFR_RNDU), v)) << text_of(d);
        }
        // Of the strings of its length that read back, the nearest (a tie to even).
        const std::string nearest = rounded_digits(v, d.count, MPFR_RNDN);
        if (reader.reads_as(nearest, v)) {
            ASSERT_EQ("0." + digits + "e" + std::to_string(d.exponent + 1), nearest) << text_of(d);
        }
        ++proved;
    }
    std::printf("proved %ld values\n", proved);
}

}  // namespace
