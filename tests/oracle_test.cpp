// Random values over the whole 80-bit range, every rounding mode, against the platform's own
// "%.*Lf" and "%.*Le" texts read as numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

extern "C" int recipe_significant_digits(long double value, int n, int* decpt, int* sign,
                                         char* buf, size_t len);  // significant_digits.c

// A value whose digits beyond the first n decide a correct rounding at n digits: a decimal
// integer of 2..18 digits (exact in 64 bits, with two bits left for the fraction) whose tail
// after n digits is a tie, one unit either side of it, zeros or nines, plus 0, 1/4 or 1/2.
long double decimal_tie(std::mt19937_64& rng, int* n) {
    static constexpr const char* kTails[] = {"5000000000000000", "4999999999999999",
                                             "5000000000000001", "0000000000000000",
                                             "9999999999999999"};
    const int length = 2 + static_cast<int>(rng() % 17);
    *n = 1 + static_cast<int>(rng() % static_cast<uint64_t>(length - 1));
    const bool nines = rng() % 4 == 0;  // leading nines: the rounding carries to a new digit
    std::string text;
    for (int i = 0; i < *n; ++i)
        text += nines ? '9' : static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
    const std::string tail = kTails[rng() % 5];
    text += tail.substr(0, 1) + std::string(tail.end() - (length - *n - 1), tail.end());
    const long double fractions[] = {0.0L, 0.25L, 0.5L};
    return std::strtold(text.c_str(), nullptr) + fractions[rng() % 3];
}

// qecvt_r(3)'s recipe (significant digits from qfcvt_r) against "%.*Le" of |v|, digit for digit,
// in the n + 5000 bytes it asks for: the extremes, the whole range in every mode, and decimal ties
// where the recipe rounds the exact digits itself.
TEST(Oracle, SignificantDigitsRecipeMatchesExponentNotation) {
    const auto check = [](long double v, int n, const char* mode) {
        if (!platform_is_oracle_for(v)) return;
        char text[320];  // up to 300 digits, the radix and the exponent
        std::snprintf(text, sizeof text, "%.*Le", n - 1, std::fabs(v));
        const char* e = std::strchr(text, 'e');
        std::vector<char> buf(static_cast<size_t>(n) + 5000);
        int decpt = 0, sign = 0;
        ASSERT_EQ(recipe_significant_digits(v, n, &decpt, &sign, buf.data(), buf.size()), 0);
        ASSERT_EQ(std::string(buf.data()), digits_of(text, e))
            << std::hexfloat << v << " with " << n << ", " << mode;
        ASSERT_EQ(decpt - 1, std::atoi(e + 1)) << text << " " << mode;
        ASSERT_EQ(sign, std::signbit(v) ? 1 : 0);
    };
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        for (const long double v : {0x1p-16445L, -LDBL_MIN, LDBL_MAX, 1.0L, 9.5L})
            for (const int n : {1, 21, 300}) check(v, n, m.name);
    }
    std::mt19937_64 rng(5000);
    for (int i = 0; i < 40000; ++i) {
        const RoundingMode& m = kRoundingModes[i % 4];
        ScopedRounding mode(m.mode);
        int n = 1 + static_cast<int>(rng() % (i % 16 == 0 ? 200 : 40));
        const long double v = rng() % 4 == 0 ? decimal_tie(rng, &n) : random_finite(rng, 0, 0x7FFE);
        if (v != 0.0L) check(v, n, m.name);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
