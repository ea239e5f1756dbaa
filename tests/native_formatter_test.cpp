// The native formatter on its own: its digit writer, bounded work for texts that cannot fit, and
// the worst cases on a small thread stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "conversions.h"
#include "conversion/text_room.h"
#include "formatter_adapter.h"
#include "arithmetic/decimal.h"
#include "native/native_formatter.h"
#include "platform/platform_formatter.h"
#include "support.h"

namespace {

using qefgcvt::NativeFormatter;
using qefgcvt::PlatformFormatter;

// Both formatters' texts as snprintf("%.*Lf") writes them (formatter_adapter.h).
qtest::SeamText native_text(long double v, int precision, size_t len) {
    return qtest::seam_text<NativeFormatter>(v, precision, len);
}
qtest::SeamText platform_text(long double v, int precision, size_t len) {
    return qtest::seam_text<PlatformFormatter>(v, precision, len);
}

// The twenty digits written at once against snprintf's, on every target: numbers of every length,
// and each power of ten with its neighbours, where a lane's quotient by 10^4, 100 or 10 would
// first go wrong.
TEST(NativeFormatter, TwentyDigitsAtOnceAreSnprintfs) {
    std::vector<uint64_t> numbers = {0, UINT64_MAX};
    for (uint64_t power = 1; power <= UINT64_MAX / 10; power *= 10)
        for (uint64_t n : {power - 1, power, power + 1, 9 * power, 10 * power - 1})
            numbers.push_back(n);
    std::mt19937_64 random(20);
    for (int i = 0; i < 1000000; ++i) numbers.push_back(random() >> (random() % 64));
    for (uint64_t n : numbers) {
        char written[20], expected[21];
        qefgcvt::write_twenty_digits(n, written);
        std::snprintf(expected, sizeof expected, "%020llu", static_cast<unsigned long long>(n));
        ASSERT_EQ(std::string(written, 20), expected) << n;
    }
}

// A text that cannot fit fails before its digits are made, and writes nothing.
TEST(NativeFormatter, TextThatCannotFitFailsWithoutBeingBuilt) {
    const auto digits = [](long double v, int places, size_t len, char* buf) {
        int decpt = 0;
        return NativeFormatter::fixed_digits(qefgcvt::decode(v).magnitude(),
                                             qefgcvt::Direction::kNearestEven,
                                             qefgcvt::TextRoom(places, len), &decpt, buf);
    };
    char buf[32];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(digits(1.0L, INT_MAX - 2, sizeof buf, buf), -1);
    EXPECT_EQ(digits(LDBL_MAX, INT_MAX - 4934, sizeof buf, buf), -1);
    EXPECT_EQ(digits(LDBL_TRUE_MIN, 100000, sizeof buf, buf), -1);
    EXPECT_EQ(digits(99.999L, 2, 6, buf), -1);  // "100.00": the carry counts
    EXPECT_EQ(buf[0], 'x');                     // nothing written
    EXPECT_EQ(digits(99.999L, 2, 7, buf), 0);
    EXPECT_STREQ(buf, "10000");
}

// Cases on a seam of the algorithm, against the platform's text in every rounding mode.
TEST(NativeFormatter, RegressionRowsMatchThePlatformFormatter) {
    struct Row {
        long double value;
        int precision;
    };
    const Row rows[] = {
        {qtest::from_bits(0, 0x8000000000002517), 4960},  // pseudo-denormal: 2^-16382 + 0x2517 * 2^-16445
        {qtest::from_bits(0, 0x8000000000000000), 4940},  // pseudo-denormal: the smallest normal
        {-0xd.d4696deb40e2p+36L, 33},   // 12 integer digits from a 40-bit integer part
        {9.918549617L, 11},             // one integer digit from four bits
        {99.999L, 2},                   // carry through the point: 100.00
        {9.5L, 0},                      // a tie at the last integer digit
        {0.125L, 2},                    // a tie in the fraction
        {0x1p64L, 3},                   // the smallest integer beyond 64 bits
        {0x1p-64L, 19},                 // the deepest fraction the fast path reaches
        {0x1p-200L, 19},                // below bit 128 of the fast path's product
        {1e-4900L, 5000},               // zeros skipped at once
        {LDBL_TRUE_MIN, 20},            // all zeros, or one unit up
    };
    for (const qtest::RoundingMode& m : qtest::kRoundingModes) {
        qtest::ScopedRounding mode(m.mode);
        for (const Row& row : rows) {
            if (!qtest::platform_is_oracle_for(row.value)) continue;
            const qtest::SeamText native = native_text(row.value, row.precision, 20000);
            const qtest::SeamText platform = platform_text(row.value, row.precision, 20000);
            EXPECT_EQ(native.status, platform.status);
            EXPECT_EQ(native.text, platform.text)
                << std::hexfloat << row.value << " at " << row.precision << ", " << m.name;
        }
    }
}

// The longest texts and their conversions, each on a thread with a 64 KiB stack, against the
// platform formatter's.
struct WorstCase {
    long double value;
    int precision;
    qtest::SeamText text = {};
    qtest::Result digits = {};
};

void* format_worst_case(void* arg) {
    auto* c = static_cast<WorstCase*>(arg);
    c->text = native_text(c->value, c->precision, 20000);
    c->digits = qtest::call(qefgcvt::fixed_digits<NativeFormatter>, c->value, c->precision, 20000);
    return nullptr;
}

TEST(NativeFormatter, WorstCasesRunOnA64KiBStack) {
    for (WorstCase c : {WorstCase{LDBL_MAX, 5000}, WorstCase{LDBL_TRUE_MIN, 11000},
                        WorstCase{-LDBL_MIN, 16500}, WorstCase{std::nextafterl(1.0L, 0.0L), 16500}}) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attr, format_worst_case, &c), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attr);

        const qtest::SeamText expected = platform_text(c.value, c.precision, 20000);
        EXPECT_EQ(c.text.status, expected.status);
        EXPECT_EQ(c.text.text, expected.text);
        EXPECT_EQ(c.digits, qtest::call(qefgcvt::fixed_digits<PlatformFormatter>, c.value, c.precision, 20000));
    }
}

// The conversion's digits where the fast path does not reach and the exact path answers: long
// integer parts at any places, and deep fractions at places that show 0 to 20 of their digits;
// against the platform formatter's, in every rounding mode, at the fit boundary too.
TEST(NativeFormatter, ExactDigitsMatchThePlatformFormatter) {
    std::mt19937_64 rng(4933);
    for (int i = 0; i < 1200; ++i) {
        const qtest::RoundingMode& m = qtest::kRoundingModes[i % 4];
        qtest::ScopedRounding mode(m.mode);
        const bool integer = i % 2 == 0;
        const long double v = integer ? qtest::random_finite(rng, 16383 + 64, 0x7FFE)
                                      : qtest::random_finite(rng, 0, 16383 - 64);
        if (!qtest::platform_is_oracle_for(v)) continue;
        // Fractions: about the places of the first digit, less 2 to plus 20.
        const int first = integer ? 0 : -static_cast<int>(std::floor(std::log10(std::fabs(v))));
        const int places = integer ? static_cast<int>(rng() % 40) : first - 2 + static_cast<int>(rng() % 23);
        const qtest::Result large = qtest::call(qefgcvt::fixed_digits<PlatformFormatter>, v, places, 12000);
        ASSERT_EQ(large.status, 0);
        const size_t text = static_cast<size_t>(std::max(large.decpt, 1) + (places > 0 ? 1 + places : 0));
        for (const size_t len : {size_t{12000}, text, text + 1}) {
            EXPECT_EQ(qtest::call(qefgcvt::fixed_digits<NativeFormatter>, v, places, len),
                      len == 12000 ? large : qtest::call(qefgcvt::fixed_digits<PlatformFormatter>, v, places, len))
                << std::hexfloat << v << " at " << places << " places, len " << len << ", " << m.name;
        }
    }
}

}  // namespace
