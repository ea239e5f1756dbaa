// The native formatter on its own: bounded work for texts that cannot fit, and the worst cases
// on a small thread stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "native_formatter.h"
#include "platform_formatter.h"

namespace {

using qefgcvt::NativeFormatter;

TEST(NativeFormatter, TextThatCannotFitIsMeasuredWithoutBeingBuilt) {
    char buf[32];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(NativeFormatter::fixed(1.0L, INT_MAX - 2, buf, sizeof buf), INT_MAX);
    EXPECT_EQ(NativeFormatter::fixed(LDBL_MAX, INT_MAX - 4934, buf, sizeof buf), INT_MAX);
    EXPECT_EQ(NativeFormatter::fixed(LDBL_TRUE_MIN, 100000, buf, sizeof buf), 100002);
    EXPECT_EQ(NativeFormatter::fixed(99.999L, 2, buf, 6), 6);  // "100.00": the carry counts
    EXPECT_EQ(buf[0], 'x');  // nothing written
    errno = 0;
    EXPECT_EQ(NativeFormatter::fixed(1.0L, INT_MAX, buf, sizeof buf), -1);
    EXPECT_EQ(errno, EOVERFLOW);
}

// The longest texts, each on a thread with a 64 KiB stack, against the platform's text.
struct WorstCase {
    long double value;
    int precision;
    std::vector<char> text = std::vector<char>(20000);
    int length = 0;
};

void* format_worst_case(void* arg) {
    auto* c = static_cast<WorstCase*>(arg);
    c->length = NativeFormatter::fixed(c->value, c->precision, c->text.data(), c->text.size());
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

        std::vector<char> expected(c.text.size());
        const int n = qefgcvt::PlatformFormatter::fixed(c.value, c.precision, expected.data(),
                                                        expected.size());
        EXPECT_EQ(c.length, n);
        EXPECT_EQ(std::string(c.text.data()), std::string(expected.data()));
    }
}

}  // namespace
