// Conversions interrupted by timer signals whose handlers convert too give what the same calls
// give undisturbed, in the interrupted code and in the handlers alike: a conversion keeps nothing
// between calls that a handler converting in the middle of it could disturb, and runs in a
// handler on an alternate stack, nested in another handler too.
//
// Its own executable: it arms the process's interval timers and takes SIGALRM and SIGPROF.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <ios>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support.h"

namespace {

using namespace qtest;

constexpr size_t kBuffer = 5600;  // the longest text below: LDBL_MAX at 300 places

struct Case {
    Convert fn;
    long double value;
    int ndigit;
    size_t len;
    Result expected;  // the call's result undisturbed
};

// Calls of both conversions on values of every size, subnormal and huge ones included, and the
// non-finite, at -5 to 300 places or digits, each with a buffer that holds its text, of exactly
// its size or one byte short, and the results they give undisturbed.
std::vector<Case> cases() {
    std::mt19937_64 rng(20260311);
    const long double specials[] = {0.0L, -LDBL_TRUE_MIN, LDBL_MIN, LDBL_MAX, -LDBL_MAX, 0.5L,
                                    9.5L, HUGE_VALL, from_bits(0xFFFF, 0xC000000000000000)};
    std::vector<Case> table;
    for (int i = 0; i < 500; ++i) {
        Case c{rng() & 1 ? Convert{qfcvt_r} : Convert{qecvt_r}, 0.0L,
               static_cast<int>(rng() % 306) - 5, kBuffer, {}};
        switch (rng() % 4) {
            case 0: c.value = random_finite(rng, 0, 0x7FFE); break;
            case 1: c.value = random_finite(rng, 0, 0); break;
            case 2: c.value = random_finite(rng, 16383 - 70, 16383 + 70); break;
            default: c.value = specials[rng() % std::size(specials)]; break;
        }
        const Result whole = call(c.fn, c.value, c.ndigit, kBuffer);
        if (whole.status == 0 && rng() % 3 != 0) c.len = whole.digits.size() + 1 - rng() % 2;
        c.expected = call(c.fn, c.value, c.ndigit, c.len);
        table.push_back(c);
    }
    return table;
}

// Whether c, converted into a buffer on the stack at hand, gives its undisturbed result: no heap
// and no stdio, as a handler may call it.
bool converts_as_undisturbed(const Case& c) {
    char buf[kBuffer + kGuardBytes];
    std::memset(buf + c.len, kGuard, kGuardBytes);
    int decpt = kUntouched, sign = kUntouched;
    const int status = c.fn(c.value, c.ndigit, &decpt, &sign, buf, c.len);
    for (size_t i = c.len; i < c.len + kGuardBytes; ++i)
        if (static_cast<unsigned char>(buf[i]) != kGuard) return false;
    const Result& e = c.expected;
    return status == e.status && decpt == e.decpt && sign == e.sign &&
           (status != 0 || std::memcmp(buf, e.digits.c_str(), e.digits.size() + 1) == 0);
}

const std::vector<Case>* g_cases = nullptr;
std::atomic<unsigned> g_next{0}, g_depth{0}, g_entries{0}, g_nested{0}, g_wrong{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);
// Handlers nested deeper return at once: three conversions and four signal frames fit the stack.
constexpr unsigned kMaxConvertingDepth = 3;

void convert_in_handler(int) {
    const int saved_errno = errno;
    const unsigned depth = g_depth.fetch_add(1) + 1;
    g_entries.fetch_add(1);
    if (depth > 1) g_nested.fetch_add(1);
    if (depth <= kMaxConvertingDepth) {
        const Case& c = (*g_cases)[g_next.fetch_add(1) % g_cases->size()];
        if (!converts_as_undisturbed(c)) g_wrong.fetch_add(1);
    }
    g_depth.fetch_sub(1);
    errno = saved_errno;
}

double monotonic_seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST(Signals, InterruptedConversionsAndConversionsInHandlersGiveTheirUndisturbedResults) {
    const std::vector<Case> table = cases();
    g_cases = &table;
    alignas(16) static unsigned char stack[64 * 1024];
    stack_t alternate{}, saved_stack{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ASSERT_EQ(sigaltstack(&alternate, &saved_stack), 0);
    struct sigaction action {}, saved_alarm{}, saved_prof{};
    action.sa_handler = convert_in_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESTART;
    ASSERT_EQ(sigaction(SIGALRM, &action, &saved_alarm), 0);
    action.sa_flags |= SA_NODEFER;  // SIGPROF interrupts its own handler too
    ASSERT_EQ(sigaction(SIGPROF, &action, &saved_prof), 0);
    const itimerval real{{0, 70}, {0, 70}}, prof{{0, 90}, {0, 90}}, off{};
    ASSERT_EQ(setitimer(ITIMER_REAL, &real, nullptr), 0);
    ASSERT_EQ(setitimer(ITIMER_PROF, &prof, nullptr), 0);

    unsigned calls = 0, wrong = 0;
    for (const double end = monotonic_seconds() + 2.0; monotonic_seconds() < end; ++calls) {
        const Case& c = table[calls % table.size()];
        if (!converts_as_undisturbed(c) && ++wrong <= 3)
            ADD_FAILURE() << (c.fn == Convert{qfcvt_r} ? "qfcvt_r(" : "qecvt_r(")
                          << std::hexfloat << c.value << ", " << c.ndigit << ", len " << c.len
                          << ") interrupted: not " << c.expected;
    }

    setitimer(ITIMER_REAL, &off, nullptr);
    setitimer(ITIMER_PROF, &off, nullptr);
    sigaction(SIGALRM, &saved_alarm, nullptr);
    sigaction(SIGPROF, &saved_prof, nullptr);
    sigaltstack(&saved_stack, nullptr);
    std::printf("%u calls in the loop, %u handler entries, %u of them nested\n", calls,
                g_entries.load(), g_nested.load());
    RecordProperty("calls", static_cast<int>(calls));
    RecordProperty("handler_entries", static_cast<int>(g_entries.load()));
    RecordProperty("nested_entries", static_cast<int>(g_nested.load()));
    EXPECT_EQ(wrong, 0u) << "in the interrupted code";
    EXPECT_EQ(g_wrong.load(), 0u) << "in the handlers";
    EXPECT_GE(g_entries.load(), 100u);
}

}  // namespace
