// Random values over the whole 80-bit range, every rounding mode, against the platform's own
// "%.*Lf" and "%.*Le" texts read as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "support.h"

namespace {

using namespace qtest;

std::string digits_of(const char* text, const char* end) {
    std::string d;
    for (const char* c = text; c != end; ++c)
        if (*c >= '0' && *c <= '9') d += *c;
    return d;
}

// qfcvt_r's digits and point must say the same number as the formatter's text of |v|.
TEST(Oracle, FixedDigitsReadAsTheFormattersText) {
    std::mt19937_64 rng(20261230);
    for (int i = 0; i < 40000; ++i) {
        const RoundingMode& m = kRoundingModes[i % 4];
        ScopedRounding mode(m.mode);
        const long double v = random_finite(rng, 16383 - 100, 16383 + 100);  // 2^+-100
        const int ndigit = static_cast<int>(rng() % 40);
        if (!platform_is_oracle_for(v)) continue;
        char text[128];
        std::snprintf(text, sizeof text, "%.*Lf", ndigit, std::fabs(v));
        const std::string all = digits_of(text, text + std::strlen(text));
        const int integer_digits = static_cast<int>(std::strcspn(text, "."));

        const Result r = qf(v, ndigit);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.sign, std::signbit(v) ? 1 : 0);
        // Without the leading zeros that may go, the digit strings agree; the point falls at
        // the same place.
        const size_t stripped = text[0] == '0' && integer_digits == 1 && ndigit > 0
                                    ? all.find_first_not_of('0') : 0;
        const std::string expected = stripped == std::string::npos ? "" : all.substr(stripped);
        ASSERT_EQ(r.digits, expected) << text << " " << m.name;
        ASSERT_EQ(r.decpt, stripped == std::string::npos ? -ndigit
                                                          : integer_digits - static_cast<int>(stripped))
            << text << " " << m.name;
    }
}

// Whether the exact value lies so close to a rounding boundary at `ndigit` digits that the
// normalisation's rounding (about 5000 roundings at the extremes: 3e-16 relative) could decide.
bool near_boundary(long double v, int ndigit) {
    char text[64];
    {
        ScopedRounding truncate(FE_TOWARDZERO);
        std::snprintf(text, sizeof text, "%.*Le", ndigit + 3, std::fabs(v));
    }
    const std::string tail = digits_of(text, std::strchr(text, 'e')).substr(ndigit, 4);
    return tail == "0000" || tail == "9999" || tail == "4999" || tail == "5000";
}

// qecvt_r's digits and point against "%.*Le", across the whole range including subnormals.
TEST(Oracle, ExponentDigitsMatchExponentNotation) {
    std::mt19937_64 rng(4932);
    int compared = 0, without_oracle = 0;
    for (int i = 0; i < 40000; ++i) {
        const RoundingMode& m = kRoundingModes[i % 4];
        ScopedRounding mode(m.mode);
        const long double v = random_finite(rng, 0, 0x7FFE);
        const int ndigit = 1 + static_cast<int>(rng() % 12);
        if (!platform_is_oracle_for(v)) {
            ++without_oracle;
            continue;
        }
        if (v == 0.0L || near_boundary(v, ndigit)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.*Le", ndigit - 1, std::fabs(v));
        const char* e = std::strchr(text, 'e');
        const std::string expected = digits_of(text, e);
        const int decpt = std::atoi(e + 1) + 1;

        Result r = qe(v, ndigit);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.sign, std::signbit(v) ? 1 : 0);
        // A normalised value that rounds up to 10 gives one digit more, a trailing zero.
        if (r.digits.size() == static_cast<size_t>(ndigit) + 1 && r.digits.back() == '0')
            r.digits.pop_back();
        ASSERT_EQ(r.digits, expected) << text << " " << m.name;
        ASSERT_EQ(r.decpt, decpt) << text << " " << m.name;
        ++compared;
    }
    EXPECT_GT(compared + without_oracle, 39000);
}

}  // namespace
