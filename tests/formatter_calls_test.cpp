// What the conversions ask of each formatter the build holds: one call at most, no work for a
// text that cannot fit (the platform formatter would build all 2^31 - 1 places of it before
// saying so), and loops that end at both ends of the range in every rounding mode.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>

#include "differential.h"
#include "support.h"

namespace {

template <class F>
struct CountingFormatter {
    static inline thread_local int calls = 0;
    static int fixed_digits(qefgcvt::Magnitude v, qefgcvt::Direction direction,
                            qefgcvt::TextRoom room, int* decpt, char* buf) noexcept {
        ++calls;
        return F::fixed_digits(v, direction, room, decpt, buf);
    }
    static int scientific_digits(qefgcvt::Magnitude v, int ndigit, qefgcvt::Direction direction,
                                 int* decpt, char* buf, size_t len) noexcept {
        ++calls;
        return F::scientific_digits(v, ndigit, direction, decpt, buf, len);
    }
    static const char* non_finite_text(const qefgcvt::Decoded& v, char* scratch) noexcept {
        ++calls;
        return F::non_finite_text(v, scratch);
    }
};

template <class F>
class FormatterCalls : public testing::Test {
protected:
    using Counting = CountingFormatter<F>;

    static int fixed_calls(long double value, int ndigit, size_t len, int* decpt = nullptr) {
        char buf[64];
        int sign, ignored;
        Counting::calls = 0;
        qefgcvt::fixed_digits<Counting>(value, ndigit, decpt ? decpt : &ignored, &sign, buf, len);
        return Counting::calls;
    }

    // Whether a call fails and leaves buf as it was: snprintf, which writes what fits, never ran.
    static bool fails_untouched(long double value, int ndigit, size_t len) {
        char buf[64];
        std::memset(buf, 'x', sizeof buf);
        int sign, decpt;
        return qefgcvt::fixed_digits<F>(value, ndigit, &decpt, &sign, buf, len) == -1 &&
               buf[0] == 'x';
    }

    static int exponent_calls(long double value, int ndigit, size_t len, int* decpt = nullptr) {
        char buf[64];
        int sign, ignored;
        Counting::calls = 0;
        qefgcvt::exponent_digits<Counting>(value, ndigit, decpt ? decpt : &ignored, &sign, buf,
                                           len);
        return Counting::calls;
    }
};

template <class List>
struct AsTypes;
template <class... F>
struct AsTypes<qefgcvt::FormatterList<F...>> {
    using type = testing::Types<F...>;
};
using Formatters = AsTypes<qefgcvt::AllFormatters>::type;
TYPED_TEST_SUITE(FormatterCalls, Formatters);

TYPED_TEST(FormatterCalls, NoWorkWhenTheShortestTextCannotFit) {
    EXPECT_TRUE(this->fails_untouched(1.0L, INT_MAX, 32));
    EXPECT_TRUE(this->fails_untouched(1.0L, 30, 32));  // "1.", 30 digits, NUL: 33 bytes
    EXPECT_FALSE(this->fails_untouched(1.0L, 29, 32));
    EXPECT_EQ(this->fixed_calls(1e300L, -3, 1), 0);  // before 300 steps of scaling
    EXPECT_TRUE(this->fails_untouched(1.0L, 0, 0));
    EXPECT_EQ(this->exponent_calls(1.0L, INT_MAX, 32), 1);
    EXPECT_EQ(this->exponent_calls(1e-4945L, INT_MAX, 32), 0);
    EXPECT_EQ(this->exponent_calls(1e-4945L, 3, 4), 0);
}

TYPED_TEST(FormatterCalls, OneCallPerConversion) {
    EXPECT_EQ(this->fixed_calls(567.0L, -2, 32), 1);
    EXPECT_EQ(this->exponent_calls(98.761L, 3, 32), 1);
    EXPECT_EQ(this->exponent_calls(1e-4945L, 3, 32), 1);
    EXPECT_EQ(this->exponent_calls(347.0L, 0, 32), 0);  // the empty result needs no text
}

// Scaling by tenths (fixed, any negative count) and by built powers of ten (exponent) must end
// with the right position even where directed rounding saturates instead of overflowing.
TYPED_TEST(FormatterCalls, LoopsEndInEveryModeAtBothEndsOfTheRange) {
    struct Extreme {
        long double magnitude;
        int integer_digits;  // decpt of fixed notation rounded far to the left
        int exponent_decpt;  // decpt of the empty exponent-notation result
    };
    const Extreme extremes[] = {
        {LDBL_MAX, 4933, 4933},       // 1.19e4932
        {LDBL_MIN, 1, -4931},         // 3.36e-4932
        {LDBL_TRUE_MIN, 1, -4950},    // 3.65e-4951
        {qtest::from_bits(0, 0x8000000000000001), 1, -4931},  // pseudo-denormal, 3.36e-4932
    };
    for (const qtest::RoundingMode& m : qtest::kRoundingModes) {
        qtest::ScopedRounding mode(m.mode);
        for (const Extreme& e : extremes) {
            for (long double v : {e.magnitude, -e.magnitude}) {
                char text[32];
                std::snprintf(text, sizeof text, "%.3Le", v);
                SCOPED_TRACE(testing::Message() << m.name << " " << text);
                for (int ndigit : {INT_MIN, -5000}) {
                    int decpt = 0;
                    EXPECT_EQ(this->fixed_calls(v, ndigit, 64, &decpt), 1);
                    EXPECT_EQ(decpt, e.integer_digits);
                    // Below 10^-4932 the position comes from the formatter.
                    EXPECT_LE(this->exponent_calls(v, ndigit, 64, &decpt), 1);
                    EXPECT_EQ(decpt, e.exponent_decpt);
                }
                for (int ndigit : {1, 17}) EXPECT_EQ(this->exponent_calls(v, ndigit, 64), 1);
                EXPECT_LE(this->exponent_calls(v, INT_MAX, 64), 1);
                EXPECT_TRUE(this->fails_untouched(v, INT_MAX, 64));
            }
        }
    }
}

}  // namespace
