// exponent_digits against the plain normalisation it must reproduce: powers of ten built by
// repeated multiplication in the caller's mode, one multiplication or division, then the fixed
// conversion with ndigit - 1 places. Any shortcut to the same result must agree to the bit: the
// table of exact powers on the x87, and the integer scaling behind the native formatter's direct
// digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "conversion.h"
#include "native_formatter.h"
#include "platform_formatter.h"
#include "support.h"

namespace {

using namespace qtest;
using qefgcvt::NativeFormatter;
using qefgcvt::PlatformFormatter;

// Returns false where no built power reaches the value (the tiny magnitudes).
bool plain_exponent_digits(long double value, int ndigit, Result& r) {
    int exponent = 0;
    const long double magnitude = std::fabs(value);
    if (magnitude < 1.0L) {
        long double power = 1.0L;
        do {
            power *= 10.0L;
            --exponent;
        } while (magnitude * power < 1.0L && exponent > -4932);
        if (magnitude * power < 1.0L) return false;
        value *= power;
    } else if (magnitude >= 10.0L) {
        long double power = 1.0L;
        do {
            power *= 10.0L;
            ++exponent;
        } while (power * 10.0L <= magnitude && exponent < 4932);
        value /= power;
    }
    char buf[64];
    r.status = qefgcvt::fixed_digits<PlatformFormatter>(value, ndigit - 1, &r.decpt, &r.sign, buf,
                                                       sizeof buf);
    r.digits = buf;
    r.decpt += exponent;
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

// The checkpoints that let the loops skip ahead are the x87's own chain of products, in every
// mode.
TEST(Normalisation, CheckpointsAreTheBuiltPowers) {
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        const qefgcvt::Checkpoints& chain = qefgcvt::checkpoint_chain(m.mode);
        long double power = 1.0L;
        for (int k = 0; k <= qefgcvt::kMaxDecimalExponent; power *= 10.0L, ++k) {
            if (k % qefgcvt::kCheckpointSpacing != 0) continue;
            ASSERT_EQ(power, chain[k / qefgcvt::kCheckpointSpacing])
                << "10^" << k << ", " << m.name;
        }
    }
}

// The x87 precision field (bits 8 and 9 of the control word) set for this scope: 0 rounds
// long double arithmetic to 24 bits, 2 to 53, 3 to all 64.
class ScopedPrecision {
public:
    explicit ScopedPrecision(unsigned field) {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        const unsigned short control = static_cast<unsigned short>((saved_ & ~0x300u) | field << 8);
        __asm__ volatile("fldcw %0" : : "m"(control));
    }
    ~ScopedPrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
    ScopedPrecision(const ScopedPrecision&) = delete;
    ScopedPrecision& operator=(const ScopedPrecision&) = delete;

private:
    unsigned short saved_;
};

// A caller that narrows long double arithmetic gets the normalisation that arithmetic makes.
TEST(Normalisation, FollowsNarrowedPrecision) {
    std::mt19937_64 rng(53);
    for (const unsigned field : {0u, 2u}) {
        for (const RoundingMode& m : kRoundingModes) {
            ScopedRounding mode(m.mode);
            ScopedPrecision precision(field);
            expect_plain_normalisation(rng, 5000, m.name);
        }
    }
}

// The scaling's division by each exact power of ten: the quotient q and remainder r of
// high * 2^64 + low over d must satisfy q * d + r = high * 2^64 + low with r < d, which defines
// them. Random dividends, and those at the corners where the reciprocal's estimate is furthest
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
            const auto q = qefgcvt::divide(high, low, d, p.reciprocal);
            qefgcvt::Uint128 back = qefgcvt::multiply(q.quotient, d);
            back.low += q.remainder;
            back.high += back.low < q.remainder;
            ASSERT_TRUE(back.high == high && back.low == low && q.remainder < d)
                << std::hex << high << ":" << low << " over " << d;
        }
    }
}

}  // namespace
