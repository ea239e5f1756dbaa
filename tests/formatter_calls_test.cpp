// What the conversions ask of the formatter: one call at most, and none for a text that cannot
// fit (the platform formatter would build all 2^31 - 1 places of it before saying so).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "conversion.h"
#include "platform_formatter.h"

namespace {

struct CountingFormatter {
    static inline thread_local int calls = 0;
    static int fixed(long double v, int precision, char* buf, size_t len) noexcept {
        ++calls;
        return qefgcvt::PlatformFormatter::fixed(v, precision, buf, len);
    }
    static int scientific_exponent(long double v, int ndigit, char* buf, size_t len) noexcept {
        ++calls;
        return qefgcvt::PlatformFormatter::scientific_exponent(v, ndigit, buf, len);
    }
};

int fixed_calls(long double value, int ndigit, size_t len) {
    char buf[64];
    int decpt, sign;
    CountingFormatter::calls = 0;
    qefgcvt::fixed_digits<CountingFormatter>(value, ndigit, &decpt, &sign, buf, len);
    return CountingFormatter::calls;
}

int exponent_calls(long double value, int ndigit, size_t len) {
    char buf[64];
    int decpt, sign;
    CountingFormatter::calls = 0;
    qefgcvt::exponent_digits<CountingFormatter>(value, ndigit, &decpt, &sign, buf, len);
    return CountingFormatter::calls;
}

TEST(FormatterCalls, NoneWhenTheShortestTextCannotFit) {
    EXPECT_EQ(fixed_calls(1.0L, INT_MAX, 32), 0);
    EXPECT_EQ(fixed_calls(1.0L, 30, 32), 0);  // "1.", 30 digits, NUL: 33 bytes
    EXPECT_EQ(fixed_calls(1.0L, 29, 32), 1);
    EXPECT_EQ(fixed_calls(1e300L, -3, 1), 0);
    EXPECT_EQ(fixed_calls(1.0L, 0, 0), 0);
    EXPECT_EQ(exponent_calls(1.0L, INT_MAX, 32), 0);
    EXPECT_EQ(exponent_calls(1e-4945L, INT_MAX, 32), 0);
    EXPECT_EQ(exponent_calls(1e-4945L, 3, 4), 0);
}

TEST(FormatterCalls, OneCallPerConversion) {
    EXPECT_EQ(fixed_calls(567.0L, -2, 32), 1);
    EXPECT_EQ(exponent_calls(98.761L, 3, 32), 1);
    EXPECT_EQ(exponent_calls(1e-4945L, 3, 32), 1);
    EXPECT_EQ(exponent_calls(347.0L, 0, 32), 0);  // the empty result needs no text
}

}  // namespace
