// exponent_digits against the plain normalisation it must reproduce: powers of ten built by
// repeated multiplication on the x87 in the caller's mode, one multiplication or division, then
// the fixed conversion with ndigit - 1 places. normalisation.h's two scalings, the chains of
// powers_of_ten.h and the rounded products and quotients of x87_arithmetic.h under them are
// checked against the x87 itself, in every rounding mode and at every setting of the precision
// field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "conversions.h"
#include "x87/tenths_scaling.h"
#include "x87/unit_scaling.h"
#include "native/native_formatter.h"
#include "platform/platform_formatter.h"
#include "support.h"

namespace {

using namespace qtest;

// Rounding to the left multiplies by the double nearest 0.1, held in extended precision.
constexpr long double kDoubleTenth = 0.1;

// The randomised cases' seed: fixed, unless --gtest_random_seed=N asks for another set of cases
// (long runs by hand, one process per seed).
uint64_t seed(uint64_t base) {
    return base ^ static_cast<uint64_t>(GTEST_FLAG_GET(random_seed)) << 32;
}
using qefgcvt::NativeFormatter;
using qefgcvt::PlatformFormatter;

// The plain loops on the x87: the signed value scaled by 10^-exponent, unless no built power
// reaches the magnitude (the tiny ones).
struct X87Scaled {
    long double value;
    int exponent;
    bool out_of_reach;
};
X87Scaled x87_normalise(long double value) {
    int exponent = 0;
    const long double magnitude = std::fabs(value);
    if (magnitude < 1.0L) {
        long double power = 1.0L;
        do {
            power *= 10.0L;
            --exponent;
        } while (magnitude * power < 1.0L && exponent > -4932);
        if (magnitude * power < 1.0L) return {0.0L, 0, true};
        return {value * power, exponent, false};
    }
    if (magnitude >= 10.0L) {
        long double power = 1.0L;
        do {
            power *= 10.0L;
            ++exponent;
        } while (power * 10.0L <= magnitude && exponent < 4932);
        return {value / power, exponent, false};
    }
    return {value, 0, false};
}

// Returns false where no built power reaches the value.
bool plain_exponent_digits(long double value, int ndigit, Result& r) {
    const X87Scaled scaled = x87_normalise(value);
    if (scaled.out_of_reach) return false;
    char buf[64];
    r.status = qefgcvt::fixed_digits<PlatformFormatter>(scaled.value, ndigit - 1, &r.decpt,
                                                       &r.sign, buf, sizeof buf);
    r.digits = buf;
    r.decpt += scaled.exponent;
    return true;
}

constexpr struct {
    const char* name;
    Convert convert;
} kNormalisations[] = {
    {"platform", qefgcvt::exponent_digits<PlatformFormatter>},
    {"native", qefgcvt::exponent_digits<NativeFormatter>},
};

// P_k as the loops build it in the current mode.
long double built_power(int k) {
    long double power = 1.0L;
    while (k-- > 0) power *= 10.0L;
    return power;
}

// Where the shortcuts work (10^+-27 is 2^+-90): right by the powers of ten, whose loop tests
// round either way, and with tie bits for the scaled value's rounding. Elsewhere: right by a
// built power or its reciprocal, often a checkpoint's, where the loops stop; and anywhere.
long double normalisation_case(std::mt19937_64& rng) {
    long double v;
    switch (rng() % 5) {
        case 0: return random_finite(rng, 1, 0x7FFE);
        case 1: v = near(power_of_ten(static_cast<int>(rng() % 61) - 30), rng); break;
        case 2: return with_tie_bits(random_finite(rng, 16383 - 110, 16383 + 110), rng);
        case 3: {
            const int k = (rng() & 1) ? 1 + static_cast<int>(rng() % 4932)
                                      : 32 * static_cast<int>(rng() % 155) + 1 - static_cast<int>(rng() % 3);
            v = built_power(k > 0 ? k : 1);
            v = near((rng() & 1) ? v : 1.0L / v, rng);
            break;
        }
        default: return random_finite(rng, 16383 - 110, 16383 + 110);
    }
    return (rng() & 1) ? -v : v;
}

void expect_plain_normalisation(std::mt19937_64& rng, int cases, const char* mode) {
    for (int i = 0; i < cases; ++i) {
        const long double v = normalisation_case(rng);
        const int ndigit = 1 + static_cast<int>(rng() % 21);
        Result expected;
        if (!platform_is_oracle_for(v) || !plain_exponent_digits(v, ndigit, expected)) continue;
        for (const auto& n : kNormalisations) {
            char buf[64];
            Result r;
            r.status = n.convert(v, ndigit, &r.decpt, &r.sign, buf, sizeof buf);
            r.digits = buf;
            ASSERT_EQ(r, expected) << n.name << ": " << std::hexfloat << v << " with " << ndigit
                                   << ", " << mode;
        }
    }
}

TEST(Normalisation, MatchesThePlainLoopInEveryMode) {
    std::mt19937_64 rng(27);
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        expect_plain_normalisation(rng, 100000, m.name);
    }
}

// A caller that narrows long double arithmetic gets the normalisation that arithmetic makes.
TEST(Normalisation, FollowsNarrowedPrecision) {
    std::mt19937_64 rng(53);
    for (const unsigned field : {0u, 1u, 2u}) {
        for (const RoundingMode& m : kRoundingModes) {
            ScopedRounding mode(m.mode);
            ScopedPrecision precision(field);
            expect_plain_normalisation(rng, 5000, m.name);
        }
    }
}

// The quotient q and remainder r of high * 2^64 + low over d must satisfy
// q * d + r = high * 2^64 + low with r < d, which defines them.
void expect_quotient(qefgcvt::QuotientRemainder<uint64_t> q, uint64_t high, uint64_t low, uint64_t d) {
    qefgcvt::Uint128 back = qefgcvt::multiply(q.quotient, d);
    back.low += q.remainder;
    back.high += back.low < q.remainder;
    ASSERT_TRUE(back.high == high && back.low == low && q.remainder < d)
        << std::hex << high << ":" << low << " over " << d;
}

// The scaling's division by each exact power of ten. Random dividends, and those at the corners where the reciprocal's estimate is furthest
// off.
TEST(Normalisation, DivisionByThePowersOfTenIsExact) {
    std::mt19937_64 rng(64);
    for (const qefgcvt::ExactPowerOfTen& p : qefgcvt::kExactScales) {
        const uint64_t d = p.value.significand;
        for (int i = 0; i < 20000; ++i) {
            uint64_t high = rng() % d, low = rng();
            if (i < 6) {
                high = i < 3 ? d - 1 : static_cast<uint64_t>(i - 3);
                low = i % 3 == 0 ? UINT64_MAX : i % 3 == 1 ? 0 : d;
            }
            expect_quotient(qefgcvt::divide_by_reciprocal(high, low, d, p.reciprocal), high, low, d);
        }
    }
}

// Above one within the exact reach the scaling takes its quotient from a reciprocal: for every
// binade of the reach, its k and its unrounded quotient (the bits beyond, the rounding's sticky
// information, included) are those of the division by the greatest exact power at or below the
// value. Random significands, the binade's ends, and the powers of ten and their neighbours.
TEST(Normalisation, ExactQuotientsAreTheDivisions) {
    std::mt19937_64 rng(seed(66));
    for (int binary = 0; binary <= qefgcvt::kExactReachAbove; ++binary) {
        std::vector<uint64_t> significands = {qefgcvt::kIntegerBit, UINT64_MAX};
        for (const qefgcvt::ExactPowerOfTen& p : qefgcvt::kExactScales) {
            if (p.value.exponent + 63 != binary) continue;
            for (const uint64_t step : {uint64_t{0}, uint64_t{1}, uint64_t{2}}) {
                significands.push_back(p.value.significand + step);
                significands.push_back(p.value.significand - step);
            }
        }
        for (int i = 0; i < 20000; ++i) significands.push_back(rng() | qefgcvt::kIntegerBit);
        for (const uint64_t significand : significands) {
            if ((significand >> 63) == 0) continue;  // wrapped past the binade
            const qefgcvt::Normalised m = {significand, binary - 63};
            int k = 0;
            while (k < qefgcvt::kMaxExactPowerOfTen && !qefgcvt::less(m, qefgcvt::kExactScales[k + 1].value))
                ++k;
            const qefgcvt::Unrounded expected = qefgcvt::over(m, qefgcvt::kExactScales[k].value);
            const qefgcvt::Scaling s =
                qefgcvt::exact_scaling_of(m, binary, qefgcvt::Direction::kNearestEven);
            ASSERT_TRUE(!s.out_of_reach && s.decimal_exponent == k &&
                        s.value.significand == expected.significand &&
                        s.value.exponent == expected.exponent && s.value.beyond == expected.beyond)
                << std::hex << significand << " * 2^" << std::dec << m.exponent << ": k " << s.decimal_exponent
                << ", not " << k;
        }
    }
}

// The division by any divisor, as the powers that a chain builds need.
TEST(Normalisation, DivisionIsExact) {
    std::mt19937_64 rng(seed(65));
    for (int i = 0; i < 200000; ++i) {
        uint64_t d = rng() | qefgcvt::kIntegerBit;
        // A low half of zeros or ones, where the estimate of a digit is furthest off.
        if (i % 16 == 2) d = (d & ~uint64_t{0xFFFFFFFF}) | ((rng() & 1) ? 0xFFFFFFFF : 0);
        uint64_t high = rng() % d, low = rng();
        if (i % 4 == 0) high = d - 1 - (rng() & 1);
        if (i % 16 == 6 && (d & 0xFFFFFFFF) != 0)  // the top digit of d's, the low one below
            high = (d & ~uint64_t{0xFFFFFFFF}) | rng() % (d & 0xFFFFFFFF);
        if (i % 8 == 1) low = (rng() & 1) ? UINT64_MAX : 0;
        expect_quotient(qefgcvt::divide<uint64_t>(high, low, d), high, low, d);
    }
}

// ---- normalisation.h and x87_arithmetic.h against the x87 ----

// Every setting of the x87 arithmetic: the four rounding modes at each precision field.
template <class F>
void in_every_arithmetic(F&& f) {
    for (const unsigned field : {0u, 1u, 2u, 3u}) {
        for (const RoundingMode& m : kRoundingModes) {
            ScopedRounding mode(m.mode);
            ScopedPrecision precision(field);
            const qefgcvt::X87Arithmetic a = qefgcvt::caller_arithmetic();
            f(a, m.name, field);
        }
    }
}

qefgcvt::Magnitude magnitude_of(long double v) {
    return qefgcvt::decode(v).magnitude();
}
qefgcvt::Normalised normalised(long double v) {
    const qefgcvt::Magnitude m = magnitude_of(v);
    return {m.significand, m.exponent};
}
bool same(qefgcvt::Magnitude a, qefgcvt::Magnitude b) {
    return a.significand == b.significand && a.exponent == b.exponent;
}
// n * 2^exponent for n > 0, exactly.
long double from_integer(uint64_t n, int exponent) {
    const int shift = __builtin_clzll(n);
    return from_bits(static_cast<uint16_t>(16383 + 63 - shift + exponent), n << shift);
}

// The reserved precision field 0b01 makes the x87 keep all 64 bits, as x87_arithmetic reads it.
TEST(X87Arithmetic, ReservedPrecisionKeepsAllBits) {
    volatile long double one = 1.0L, three = 3.0L;
    long double reserved, full;
    {
        ScopedPrecision precision(1);
        reserved = one / three;
    }
    full = one / three;
    EXPECT_EQ(magnitude_of(reserved).significand, 0xAAAAAAAAAAAAAAAB);
    EXPECT_EQ(magnitude_of(full).significand, 0xAAAAAAAAAAAAAAAB);
    in_every_arithmetic([](qefgcvt::X87Arithmetic a, const char*, unsigned field) {
        constexpr int kBits[] = {24, 64, 53, 64};
        EXPECT_EQ(a.mode(), std::fegetround());
        EXPECT_EQ(a.precision_bits(), kBits[field]);
    });
}

// The emulated rounded product (on i686 at full precision in 32-bit words too) and quotient
// against the x87's, of either sign: random significands, products of a short significand and
// one with tie bits, and quotients that are exact or exactly half a unit beyond the precision
// (q * b over b, q with one bit too many).
TEST(X87Arithmetic, ProductsAndQuotientsRoundAsTheX87) {
    std::mt19937_64 rng(seed(80));
    in_every_arithmetic([&](qefgcvt::X87Arithmetic a, const char* mode, unsigned field) {
        for (int i = 0; i < 10000; ++i) {
            const bool negative = (rng() & 1) != 0;
            long double x = from_integer(rng() | qefgcvt::kIntegerBit, -63 - static_cast<int>(rng() % 9));
            long double y = from_integer(rng() | qefgcvt::kIntegerBit, -63 + static_cast<int>(rng() % 9));
            switch (i % 4) {
                case 1:
                    x = with_tie_bits(x, rng);
                    y = from_integer((rng() >> (rng() % 64)) | 1, -static_cast<int>(rng() % 8));
                    break;
                case 2:
                case 3: {  // q with bits + 1 (or bits) bits, b with at most 63 - bits
                    const int bits = a.precision_bits() < 64 ? a.precision_bits() : 40;
                    const int q_bits = bits + (i % 4 == 2);
                    const uint64_t q = (rng() >> (64 - q_bits)) | uint64_t{1} << (q_bits - 1) | 1;
                    const uint64_t b = (rng() >> (1 + bits + static_cast<int>(rng() % 8))) | 1;
                    x = from_integer(q * b, -static_cast<int>(rng() % 4));
                    y = from_integer(b, static_cast<int>(rng() % 4));
                    break;
                }
                default: break;
            }
            if (negative) x = -x;
            const long double product = x * y, quotient = x / y;
            const qefgcvt::Direction direction = qefgcvt::direction_of(a.mode(), negative);
            const qefgcvt::Normalised n = normalised(x), d = normalised(y);
            const qefgcvt::Normalised p = qefgcvt::rounded(qefgcvt::times(n, d), direction, a.precision_bits());
            const qefgcvt::Normalised q = qefgcvt::rounded(qefgcvt::over(n, d), direction, a.precision_bits());
            ASSERT_TRUE(same({p.significand, p.exponent}, magnitude_of(product)))
                << std::hexfloat << x << " * " << y << " = " << product << ", " << mode << ", field " << field;
#if defined(__i386__)
            if (a.precision_bits() == 64) {
                const qefgcvt::Normalised w = qefgcvt::rounded_product_in_words(
                    n, static_cast<uint32_t>(d.significand >> 32),
                    static_cast<uint32_t>(d.significand), d.exponent, direction);
                ASSERT_TRUE(same({w.significand, w.exponent}, magnitude_of(product)))
                    << std::hexfloat << x << " * " << y << " = " << product << " in words, " << mode;
            }
#endif
            ASSERT_TRUE(same({q.significand, q.exponent}, magnitude_of(quotient)))
                << std::hexfloat << x << " / " << y << " = " << quotient << ", " << mode << ", field " << field;
        }
    });
}

// Ten times a value, the step of every chain, against the x87's product: random significands,
// ones near the carry past 2^64 at 0.8 * 2^64, and ones whose low bits make ties and the
// rounding's own carry.
TEST(X87Arithmetic, TimesTenIsTheX87s) {
    std::mt19937_64 rng(seed(82));
    in_every_arithmetic([&](qefgcvt::X87Arithmetic a, const char* mode, unsigned field) {
        const qefgcvt::Direction direction = qefgcvt::direction_of(a.mode(), false);
        for (int i = 0; i < 20000; ++i) {
            uint64_t s = rng() | qefgcvt::kIntegerBit;
            if (i % 4 == 1) s = 0xCCCCCCCCCCCCCCCC + (rng() % 16) - 8;
            if (i % 4 == 2) s = (rng() % 2 ? UINT64_MAX : qefgcvt::kIntegerBit) ^ (rng() % 8);
            const qefgcvt::Normalised n = {s, -63 - static_cast<int>(rng() % 64)};
            const long double product = from_integer(n.significand, n.exponent) * 10.0L;
            const qefgcvt::Normalised p = qefgcvt::rounded(qefgcvt::times_ten_exact(n), direction, a.precision_bits());
            ASSERT_TRUE(same({p.significand, p.exponent}, magnitude_of(product)))
                << std::hex << s << ", " << mode << ", field " << field;
        }
    });
}

// P_0 .. P_4932 as the x87 builds them under the current arithmetic.
std::vector<long double> x87_powers() {
    std::vector<long double> powers(qefgcvt::kMaxDecimalExponent + 1);
    long double power = 1.0L;
    for (long double& p : powers) {
        p = power;
        power *= 10.0L;
    }
    return powers;
}

// Every power of every chain: at full precision from the corrections (on i686 in 32-bit words
// too), narrowed from the checkpoints and the products after them.
TEST(Normalisation, PowersAreTheX87Chain) {
    in_every_arithmetic([](qefgcvt::X87Arithmetic a, const char* mode, unsigned field) {
        const std::vector<long double> powers = x87_powers();
        const qefgcvt::Direction direction = qefgcvt::direction_of(a.mode(), false);
        qefgcvt::with_rounding(direction, a.precision_bits(), [&](auto round) {
            for (int k = 0; k <= qefgcvt::kMaxDecimalExponent; ++k) {
                qefgcvt::Normalised p;
                if constexpr (decltype(round)::kPrecisionBits == 64) {
                    const qefgcvt::FullChain& chain =
                        qefgcvt::full_chain(decltype(round)::kRoundingDirection);
                    p = qefgcvt::full_chain_power(chain, k);
#if defined(__i386__)
                    const qefgcvt::PowerWords w = qefgcvt::full_chain_power_words(chain, k);
                    ASSERT_TRUE(same({(uint64_t{w.high} << 32) | w.low, w.exponent},
                                     magnitude_of(powers[k])))
                        << "P_" << k << " in words, " << mode;
#endif
                } else {
                    p = qefgcvt::power_at(qefgcvt::narrowed_chain(a), k, round);
                }
                ASSERT_TRUE(same({p.significand, p.exponent}, magnitude_of(powers[k])))
                    << "P_" << k << ", " << mode << ", field " << field;
            }
        });
    });
}

// The values where the scalings decide: near 10^k, near the built P_k and 1 / P_k (those by
// the chains' checkpoints and exact ends too), tie bits for the scaled value's rounding,
// subnormals, and any value; finite, of either sign.
long double any_scaling_case(std::mt19937_64& rng, const std::vector<long double>& powers) {
    constexpr int kSpacing = 1 << qefgcvt::kFullSpacingLog2;
    const int checkpoint_k = kSpacing * static_cast<int>(rng() % (4932 / kSpacing + 1)) +
                             static_cast<int>(rng() % 3) - 1;
    const int k = std::clamp((rng() & 1) ? checkpoint_k : static_cast<int>(rng() % 4933), 1, 4932);
    long double v;
    switch (rng() % 8) {
        case 0: v = random_finite(rng, 0, 0x7FFE); break;
        case 1: v = near(power_of_ten(static_cast<int>(rng() % 9881) - 4945), rng); break;
        case 2: v = near(power_of_ten(static_cast<int>(rng() % 61) - 30), rng); break;
        case 3: v = near(powers[k], rng); break;
        case 4: v = near(1.0L / powers[k], rng); break;
        case 5: v = with_tie_bits(random_finite(rng, 1, 0x7FFE), rng); break;
        case 6: v = random_finite(rng, 0, (rng() & 1) ? 0 : 3); break;
        default: v = random_finite(rng, 16383 - 110, 16383 + 110); break;
    }
    return (rng() & 1) ? -v : v;
}
long double scaling_case(std::mt19937_64& rng, const std::vector<long double>& powers) {
    for (;;) {  // past LDBL_MAX, a neighbour or a power of ten is infinite
        const long double v = any_scaling_case(rng, powers);
        if (std::isfinite(v)) return v;
    }
}

// The extremes and the ends of the unit interval, of either sign.
constexpr long double kEdgeValues[] = {LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 1.0L, 10.0L, 9.5L,
                                       0.1L, 1e-4931L, 1e-4932L, 3e-4932L, 1e4932L, 1e27L, 1e-27L};

std::vector<long double> edge_cases() {
    std::vector<long double> cases;
    for (const long double v : kEdgeValues) {
        for (const long double w : {v, std::nextafterl(v, 0.0L), std::nextafterl(v, HUGE_VALL)}) {
            if (std::isinf(w) || w == 0.0L) continue;
            cases.push_back(w);
            cases.push_back(-w);
        }
    }
    return cases;
}

void expect_normalise(long double v, qefgcvt::X87Arithmetic a, const char* mode, unsigned field) {
    const X87Scaled expected = x87_normalise(v);
    const qefgcvt::UnitScaled r = qefgcvt::normalise(magnitude_of(v), v < 0.0L, a);
    ASSERT_EQ(r.out_of_reach(), expected.out_of_reach)
        << std::hexfloat << v << ", " << mode << ", field " << field;
    if (r.out_of_reach()) return;
    ASSERT_TRUE(r.decimal_exponent == expected.exponent && same(r.value(), magnitude_of(expected.value)))
        << std::hexfloat << v << " gives " << r.decimal_exponent << " and "
        << from_integer(r.significand, r.binary_exponent) << ", not " << expected.exponent
        << " and " << expected.value << ", " << mode << ", field " << field;
}

TEST(Normalisation, NormaliseIsTheX87Loop) {
    std::mt19937_64 rng(seed(81));
    in_every_arithmetic([&](qefgcvt::X87Arithmetic a, const char* mode, unsigned field) {
        const std::vector<long double> powers = x87_powers();
        for (const long double v : edge_cases()) expect_normalise(v, a, mode, field);
        for (int i = 0; i < 15000; ++i) expect_normalise(scaling_case(rng, powers), a, mode, field);
    });
}

// Beyond the exact powers the normalisation picks k from two candidates a binade, and k is
// monotonic in the magnitude: the loop's k at both ends of every binade, in each mode at full
// precision, is what proves the candidates.
TEST(Normalisation, EveryBinadesEndsAreTheX87Loops) {
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        ScopedPrecision precision(3);
        const qefgcvt::X87Arithmetic a = qefgcvt::caller_arithmetic();
        for (int binary = -16445; binary <= 16383; ++binary) {
            const long double low = std::ldexp(1.0L, binary);
            const long double high = binary == 16383 ? LDBL_MAX : std::nextafterl(2 * low, 0.0L);
            for (const long double v : {low, high}) expect_normalise(v, a, m.name, 3);
        }
    }
}

// The thresholds of the exact powers below one are the x87's: the least value whose product with
// 10^k rounds to one or more, in each mode at full precision; the normalisation at each
// threshold and at the values beside it is the loop's.
TEST(Normalisation, ReachThresholdsAreTheX87s) {
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        ScopedPrecision precision(3);
        const qefgcvt::X87Arithmetic a = qefgcvt::caller_arithmetic();
        const qefgcvt::Direction direction = qefgcvt::direction_of(a.mode(), false);
        const auto& thresholds = qefgcvt::kReachThresholds[static_cast<int>(direction)];
        long double power = 1.0L;
        for (int k = 1; k <= qefgcvt::kMaxExactPowerOfTen; ++k) {
            power *= 10.0L;
            const long double t = from_integer(thresholds[k].significand, thresholds[k].exponent);
            const long double below = std::nextafterl(t, 0.0L);
            EXPECT_TRUE(t * power >= 1.0L && below * power < 1.0L) << "10^" << k << ", " << m.name;
            for (const long double v : {below, t, std::nextafterl(t, 1.0L)}) {
                expect_normalise(v, a, m.name, 3);
                expect_normalise(-v, a, m.name, 3);
            }
        }
    }
}

// fixed_digits' rounding to the left on the x87.
long double x87_scale_by_tenths(long double v, int ndigit, int* left) {
    *left = 0;
    for (; ndigit < 0; ++ndigit, ++*left) {
        const long double scaled = v * kDoubleTenth;
        if (scaled < 1.0L) break;
        v = scaled;
    }
    return v;
}

void expect_scale_by_tenths(long double v, int ndigit, qefgcvt::X87Arithmetic a, const char* mode,
                            unsigned field) {
    int left;
    const long double expected = x87_scale_by_tenths(v, ndigit, &left);
    const qefgcvt::TenthsScaled r = qefgcvt::scale_by_tenths(magnitude_of(v), ndigit, a);
    ASSERT_TRUE(r.left == left && same(r.value, magnitude_of(expected)))
        << std::hexfloat << v << " with " << std::dec << ndigit << " gives " << r.left
        << " places, not " << left << ", " << mode << ", field " << field;
}

// Up to 40 places, and now and then as many as the largest magnitude has digits and more.
TEST(Normalisation, ScaleByTenthsIsTheX87Loop) {
    std::mt19937_64 rng(seed(82));
    in_every_arithmetic([&](qefgcvt::X87Arithmetic a, const char* mode, unsigned field) {
        const std::vector<long double> powers = x87_powers();
        for (const long double v : edge_cases())
            expect_scale_by_tenths(std::fabs(v), -5000, a, mode, field);
        expect_scale_by_tenths(0.0L, -3, a, mode, field);
        for (int i = 0; i < 5000; ++i) {
            const int ndigit = (rng() % 8 == 0) ? -1 - static_cast<int>(rng() % 5000)
                                                : 1 - static_cast<int>(rng() % 42);
            expect_scale_by_tenths(std::fabs(scaling_case(rng, powers)), ndigit, a, mode, field);
        }
    });
}

}  // namespace
