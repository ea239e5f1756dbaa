// The two conversions: the documented cases, rounding modes, locales, the fit rule and the
// edges of the range (loops that end at both ends, tiny magnitudes, negative zero).
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "case_tables.h"
#include "support.h"

namespace {

using namespace qtest;

// A documented case of one of the two conversions, the function and the text's rule with it: a
// radix follows the first digit when ndigit is above `radix_above`.
struct Case {
    const char* conversion;
    Convert fn;
    int radix_above;
    long double value;
    int ndigit;
    size_t len;
    Result expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", c.value);
    return os << c.conversion << "(" << text << ", " << c.ndigit << "), len " << c.len;
}

// The documented cases of both conversions (case_tables.h), as the suite's results.
std::vector<Case> documented_cases() {
    std::vector<Case> cases;
    const auto add = [&](const char* conversion, Convert fn, int radix_above,
                         const qtest_case* rows, size_t count) {
        for (const qtest_case* row = rows; row != rows + count; ++row)
            cases.push_back({conversion, fn, radix_above, row->value, row->ndigit, row->len,
                             row->status == 0 ? ok(row->digits, row->decpt, row->sign)
                                              : failed(row->sign)});
    };
    add("qfcvt_r", qfcvt_r, 0, qtest_fixed_cases, std::size(qtest_fixed_cases));
    add("qecvt_r", qecvt_r, 1, qtest_exponent_cases, std::size(qtest_exponent_cases));
    return cases;
}

// The tables hold in every locale: a row's len is written for a one-byte radix and grows by the
// radix's extra bytes where the text has a radix.
size_t len_in_locale(size_t len, bool text_has_radix) {
    if (len == 0 || len == 128 || !text_has_radix) return len;
    return len + std::strlen(localeconv()->decimal_point) - 1;
}

class DocumentedCases : public testing::TestWithParam<std::tuple<Case, const char*>> {};
TEST_P(DocumentedCases, Match) {
    const auto& [c, locale_name] = GetParam();
    ScopedLocale locale(locale_name);
    ASSERT_TRUE(locale.ok()) << locale_name << " is missing: generate it with localedef";
    EXPECT_EQ(call(c.fn, c.value, c.ndigit, len_in_locale(c.len, c.ndigit > c.radix_above)),
              c.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, DocumentedCases,
                         testing::Combine(testing::ValuesIn(documented_cases()),
                                          testing::ValuesIn(kLocales)));

std::string formatter_text(long double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*Lf", 2, value);
    return text;
}

TEST(NonFinite, PassTheFormattersTextThrough) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (long double v : {inf, -inf, nan, -nan}) {
        if (!platform_is_oracle_for(v)) continue;
        SCOPED_TRACE(formatter_text(v));
        const Result text = ok(formatter_text(v).c_str(), 0, 0);
        for (int ndigit : {-3, 0, 2, 5}) EXPECT_EQ(qf(v, ndigit), text) << ndigit;
        for (int ndigit : {1, 3}) EXPECT_EQ(qe(v, ndigit), text) << ndigit;
        EXPECT_EQ(qe(v, 0), ok("", 1, 0));
        EXPECT_EQ(qf(v, 2, formatter_text(v).size()), failed(0));  // no room for the NUL
    }
}

TEST(NegativeZero, ConvertsAsZero) {
    EXPECT_EQ(qf(-0.0L, 2), ok("000", 1, 0));
    EXPECT_EQ(qf(-0.0L, -2), ok("0", 1, 0));
    EXPECT_EQ(qe(-0.0L, 3), ok("000", 1, 0));
    EXPECT_EQ(qe(-0.0L, 0), ok("", 1, 0));
}

TEST(NullBuffer, FailsWithEinvalAndWritesNothing) {
    for (Convert fn : {Convert{qfcvt_r}, Convert{qecvt_r}}) {
        for (int ndigit : {INT_MIN, -1, 0, 1, 5}) {
            for (size_t len : {size_t{0}, size_t{32}}) {
                int decpt = kUntouched, sign = kUntouched;
                errno = 0;
                EXPECT_EQ(fn(-1.5L, ndigit, &decpt, &sign, nullptr, len), -1);
                EXPECT_EQ(errno, EINVAL);
                EXPECT_EQ(decpt, kUntouched);
                EXPECT_EQ(sign, kUntouched);
            }
        }
    }
}

extern "C" int c_caller_null_buffer_fails(void);  // compiled as optimised C
TEST(NullBuffer, HoldsForOptimisedCCallers) { EXPECT_EQ(c_caller_null_buffer_fails(), 1); }

TEST(OtherFailures, LeaveErrnoAlone) {
    errno = 1234;
    EXPECT_EQ(qf(12.0L, 1, 4).status, -1);
    EXPECT_EQ(qe(347.0L, 3, 0).status, -1);
    EXPECT_EQ(errno, 1234);
}

// The formatter follows the mode, on the magnitude it is given.
TEST(RoundingModes, FormatterRoundsTheMagnitude) {
    struct ModeCase {
        int mode;
        Result fixed_2_5, fixed_minus_2_5, exponent_1_25;
    };
    const ModeCase cases[] = {
        {FE_TONEAREST, ok("2", 1), ok("2", 1, 1), ok("12", 1)},
        {FE_UPWARD, ok("3", 1), ok("3", 1, 1), ok("13", 1)},
        {FE_DOWNWARD, ok("2", 1), ok("2", 1, 1), ok("12", 1)},
        {FE_TOWARDZERO, ok("2", 1), ok("2", 1, 1), ok("12", 1)},
    };
    for (const ModeCase& c : cases) {
        ScopedRounding mode(c.mode);
        EXPECT_EQ(qf(2.5L, 0), c.fixed_2_5) << c.mode;
        EXPECT_EQ(qf(-2.5L, 0), c.fixed_minus_2_5) << c.mode;
        EXPECT_EQ(qe(1.25L, 2), c.exponent_1_25) << c.mode;
    }
}

// Scaling by tenths and normalising by powers of ten both round in the caller's mode.
TEST(RoundingModes, ScalingFollowsTheMode) {
    // 11574251042342174078 x 2^-53, just below 1285: by exact arithmetic its product with the
    // tenth factor is 128.5 plus less than half an ulp. To nearest the scaled value is the tie
    // itself, which goes to even; upward it lies above the tie.
    const long double v = std::ldexp(static_cast<long double>(11574251042342174078ULL), -53);
    {
        ScopedRounding mode(FE_TONEAREST);
        EXPECT_EQ(qf(v, -1), ok("1280", 4));
    }
    {
        ScopedRounding mode(FE_UPWARD);
        EXPECT_EQ(qf(v, -1), ok("1290", 4));
    }

    // 10^28 needs 66 bits: built downward it is one ulp below the power built upward.
    volatile long double built_down = 1.0L;
    {
        ScopedRounding mode(FE_DOWNWARD);
        for (int i = 0; i < 28; ++i) built_down = built_down * 10.0L;
    }
    {
        ScopedRounding mode(FE_DOWNWARD);
        EXPECT_EQ(qe(built_down, 3), ok("100", 29));  // divided by itself
    }
    {
        ScopedRounding mode(FE_UPWARD);
        EXPECT_EQ(qe(built_down, 3), ok("1000", 29));  // 10^28 built upward exceeds it: 9.99...
    }
}

// The first `ndigit` significant digits and the decimal point of |v| by the platform's
// exponent notation, in the current mode.
Result exponent_oracle(long double v, int ndigit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", ndigit - 1, std::fabs(v));
    Result r = ok("", 0, std::signbit(v) ? 1 : 0);
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') r.digits += *c;
    r.decpt = std::atoi(c + 1) + 1;
    return r;
}

// Directed rounding saturates at LDBL_MAX instead of overflowing: the normalisation must still
// end, at both ends of the range, and give the right digits.
TEST(RoundingModes, NormalisationEndsAtBothEndsOfTheRange) {
    const long double extremes[] = {LDBL_MAX, -LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, -LDBL_TRUE_MIN,
                                    1e-4940L, 5e-4933L, 1.234567891e4931L};
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        for (long double v : extremes) {
            if (!platform_is_oracle_for(v)) continue;
            SCOPED_TRACE(testing::Message() << m.name << " " << formatter_text(v / 1e4900L));
            EXPECT_EQ(qe(v, 5), exponent_oracle(v, 5));
            EXPECT_EQ(qe(v, 0), ok("", exponent_oracle(v, 20).decpt, v < 0));
            EXPECT_EQ(qf(v, -5000).status, 0);
        }
    }
}

// Below 10^-4932 no built power reaches the value: the digits come from the formatter's
// exponent notation instead, under the same room rule.
TEST(TinyMagnitudes, GiveCorrectlyRoundedDigits) {
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 5), ok("36452", -4950));
    EXPECT_EQ(qe(-LDBL_TRUE_MIN, 1), ok("4", -4950, 1));
    EXPECT_EQ(qe(-LDBL_TRUE_MIN, 0), ok("", -4950, 1));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 25), ok("3645199531882474602528406", -4950));

    // The largest subnormal below 10^-4940 reads 9.99999999...e-4941 and carries.
    long double v = 1e-4940L;
    while (exponent_oracle(v, 20).decpt != -4940) v = std::nextafterl(v, 0.0L);
    EXPECT_EQ(qe(v, 2), ok("10", -4939));
    EXPECT_EQ(qe(v, 0), ok("", -4940));

    EXPECT_EQ(qe(LDBL_TRUE_MIN, 3, 5), ok("365", -4950));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 3, 4), failed(0));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 1, 2), ok("4", -4950));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 1, 1), failed(0));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 0, 0), failed(0));
}

class Locales : public testing::TestWithParam<const char*> {};

// The radix's length decides whether a text fits; the digits never change.
TEST_P(Locales, RadixLengthDecidesTheFit) {
    ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.ok()) << GetParam() << " is missing: generate it with localedef";
    const size_t radix = std::string(localeconv()->decimal_point).size();
    EXPECT_EQ(radix, std::string(GetParam()) == "ps_AF.UTF-8" ? 2u : 1u);

    EXPECT_EQ(qf(12.0L, 1, 4 + radix), ok("120", 2));  // "12", radix, "0", NUL
    EXPECT_EQ(qf(12.0L, 1, 3 + radix), failed(0));
    EXPECT_EQ(qf(0.0001L, 2), ok("", -2));
    EXPECT_EQ(qf(-2.5L, 1), ok("25", 1, 1));
    EXPECT_EQ(qf(567.0L, -2, 3), ok("60", 3));       // no radix at precision 0
    EXPECT_EQ(qe(347.0L, 3, 4 + radix), ok("347", 3));
    EXPECT_EQ(qe(347.0L, 3, 3 + radix), failed(0));
    EXPECT_EQ(qe(347.0L, 1, 2), ok("3", 3));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 3, 4 + radix), ok("365", -4950));
    EXPECT_EQ(qe(LDBL_TRUE_MIN, 3, 3 + radix), failed(0));
}
// The size macros hold the longest texts at each count in every locale: the most integer
// digits, carries to a new digit, the non-finite.
TEST_P(Locales, SizeMacrosHoldTheLongestTexts) {
    ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.ok()) << GetParam() << " is missing: generate it with localedef";
    const long double values[] = {-LDBL_MAX, 9.999999999999999999e4931L, 9.5L, 99.99L,
                                  -LDBL_TRUE_MIN, 0.0L, -HUGE_VALL, -NAN};
    for (const long double v : values) {
        for (const int n : {INT_MIN, -4933, -1, 0, 1, 2, 3, 17, 100, 5000}) {
            EXPECT_TRUE(well_formed(qf(v, n, QEFGCVT_QFCVT_R_SIZE(n))) &&
                        qf(v, n, QEFGCVT_QFCVT_R_SIZE(n)).status == 0) << v << " at " << n;
            EXPECT_EQ(qe(v, n, QEFGCVT_QECVT_R_SIZE(n)).status, 0) << v << " at " << n;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(All, Locales, testing::ValuesIn(kLocales),
                         [](const auto& param_info) { return std::string(param_info.param).substr(0, 5); });

}  // namespace
