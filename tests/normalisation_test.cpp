// exponent_digits against the plain normalisation it must reproduce: powers of ten built by
// repeated multiplication in the caller's mode, one multiplication or division, then the fixed
// conversion with ndigit - 1 places. Any shortcut to the same power must agree to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "conversion.h"
#include "platform_formatter.h"
#include "support.h"

namespace {

using namespace qtest;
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

TEST(Normalisation, MatchesThePlainLoopInEveryMode) {
    std::mt19937_64 rng(27);
    for (int i = 0; i < 200000; ++i) {
        const RoundingMode& m = kRoundingModes[i % 4];
        ScopedRounding mode(m.mode);
        // Mostly around the exactly representable powers (10^+-27 is 2^+-90), the rest anywhere.
        const long double v = i % 8 == 0 ? random_finite(rng, 1, 0x7FFE)
                                         : random_finite(rng, 16383 - 110, 16383 + 110);
        const int ndigit = 1 + static_cast<int>(rng() % 20);
        Result expected;
        if (!plain_exponent_digits(v, ndigit, expected)) continue;
        char buf[64];
        Result r;
        r.status = qefgcvt::exponent_digits<PlatformFormatter>(v, ndigit, &r.decpt, &r.sign, buf,
                                                               sizeof buf);
        r.digits = buf;
        ASSERT_EQ(r, expected) << std::scientific << static_cast<double>(v) << " with " << ndigit
                               << ", " << m.name;
    }
}

}  // namespace
