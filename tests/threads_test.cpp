// Many threads at once, each under its own locale and rounding mode, give what the same calls
// give one after another on one thread: the conversions share nothing between calls, and the
// radix and the mode they follow are the calling thread's own.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <latch>
#include <random>
#include <thread>
#include <vector>

#include "support.h"

namespace {

using namespace qtest;

struct Call {
    Convert fn;
    long double value;
    int ndigit;
    size_t len;
};

struct Setting {
    const char* locale;
    RoundingMode mode;
};

// A mix of any 80 bits, values of every size and moderate ones, digit counts mostly near the
// buffer's capacity and sometimes extreme, and buffers around the room the texts need.
std::vector<Call> random_calls(uint64_t seed, int count) {
    std::mt19937_64 rng(seed);
    std::vector<Call> calls;
    for (int i = 0; i < count; ++i) {
        Call c;
        c.fn = rng() & 1 ? Convert{qfcvt_r} : Convert{qecvt_r};
        const auto sign = static_cast<uint16_t>(rng() & 0x8000);
        const uint64_t normal_significand = rng() | (uint64_t{1} << 63);
        switch (rng() % 3) {
            case 0:  // any encoding at all
                c.value = from_bits(static_cast<uint16_t>(rng()), rng());
                break;
            case 1:  // any finite magnitude
                c.value =
                    from_bits(sign | static_cast<uint16_t>(rng() % 0x7FFF), normal_significand);
                break;
            default:  // 2^-70 to 2^70, where most digits fit the buffers
                c.value = from_bits(sign | static_cast<uint16_t>(16383 - 70 + rng() % 140),
                                    normal_significand);
                break;
        }
        const int extremes[] = {INT_MIN, -5000, 5000, INT_MAX};
        c.ndigit = rng() % 16 == 0 ? extremes[rng() % 4] : static_cast<int>(rng() % 70) - 30;
        c.len = rng() % 16 == 0 ? 8192 : rng() % 80;
        calls.push_back(c);
    }
    return calls;
}

std::vector<Result> run(const Setting& setting, const std::vector<Call>& calls, bool* locale_ok) {
    ScopedLocale locale(setting.locale);
    ScopedRounding mode(setting.mode.mode);
    *locale_ok = locale.ok();
    std::vector<Result> results;
    for (const Call& c : calls) results.push_back(call(c.fn, c.value, c.ndigit, c.len));
    return results;
}

TEST(Threads, AgreeWithTheSameCallsOnOneThread) {
    constexpr int kThreads = 24;       // every locale and mode pair, twice
    constexpr int kCallsPerThread = 1000;
    std::vector<Setting> settings;
    std::vector<std::vector<Call>> calls;
    std::vector<std::vector<Result>> expected;
    for (int t = 0; t < kThreads; ++t) {
        // Where the locale is the whole process's, every thread stays in "C".
        settings.push_back({kLocalePerThread ? kLocales[t % std::size(kLocales)] : "C",
                            kRoundingModes[t % std::size(kRoundingModes)]});
        calls.push_back(random_calls(20261230 + t, kCallsPerThread));
        bool locale_ok = false;
        expected.push_back(run(settings[t], calls[t], &locale_ok));
        ASSERT_TRUE(locale_ok) << settings[t].locale << " is missing: generate it with localedef";
    }

    std::vector<std::vector<Result>> actual(kThreads);
    std::vector<char> locale_ok(kThreads, 0);
    {
        std::latch start(kThreads);  // all threads convert at once
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                bool ok = false;
                actual[t] = run(settings[t], calls[t], &ok);
                locale_ok[t] = ok;
            });
        }
        for (std::thread& thread : threads) thread.join();
    }

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_TRUE(locale_ok[t]);
        int mismatches = 0;
        for (int i = 0; i < kCallsPerThread; ++i) {
            if (actual[t][i] == expected[t][i]) continue;
            if (++mismatches <= 3)
                ADD_FAILURE() << "thread " << t << " (" << settings[t].locale << ", "
                              << settings[t].mode.name << ") call " << i << ": " << actual[t][i]
                              << " among the threads, " << expected[t][i] << " on one thread";
        }
        EXPECT_EQ(mismatches, 0) << "thread " << t;
    }
}

}  // namespace
