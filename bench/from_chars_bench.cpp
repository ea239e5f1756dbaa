// ns per call of the readers, qefgcvt_strtold and qefgcvt::from_chars, against the platform's
// C library's strtold, the platform's C++ library's std::from_chars<long double> and fast_float
// reading the same texts as double, in one run, each class's peers reading the same texts in the
// same order.
//
// Benchmark names read CLASS/PEER: shortest/qefgcvt_from_chars is qefgcvt::from_chars on the
// shortest texts of 1e-20..1e20. A class is a pool of distinct texts (--inputs, 65,536 by
// default); million_digits is one text of 10^6 significant digits, read whole (the time a
// call of a text that long takes, not a ratio). Every peer of a class makes the same number of
// calls a run; "min" is the fastest repetition, the figure to read. Before a run every peer's
// value is checked against strtold's (fast_float's against strtod's): a program whose readers
// disagree fails.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "class_runs.h"
#include "long_double_bits.h"
#include "options.h"
#include "qefgcvt_charconv.hpp"

namespace {

bench::Options g_options;

// A finite positive value with an exponent field in [low, high], its significand random.
long double random_value(std::mt19937_64& rng, int low, int high) {
    const uint64_t significand = rng() | (uint64_t{1} << 63);
    return qtest::from_bits(static_cast<uint16_t>(low + static_cast<int>(rng() % static_cast<uint64_t>(high - low + 1))),
                            significand);
}

struct TextClass {
    const char* name;
    const char* description;
    std::string (*make)(std::mt19937_64&);
    bool doubles;  // fast_float reads it as double (in double's range)
};

constexpr int kOne = 16383;  // the exponent field of 1
const TextClass kClasses[] = {
    {"shortest", "shortest texts of 1e-20..1e20 (std::to_chars)",
     [](std::mt19937_64& rng) {
         char buf[64];
         const auto r = std::to_chars(buf, buf + sizeof buf, random_value(rng, kOne - 66, kOne + 66));
         return std::string(buf, r.ptr);
     },
     true},
    {"scientific20", "%.20Le of 1e-20..1e20",
     [](std::mt19937_64& rng) {
         char buf[64];
         std::snprintf(buf, sizeof buf, "%.20Le", random_value(rng, kOne - 66, kOne + 66));
         return std::string(buf);
     },
     true},
    {"short_decimals", "%.2Lf of 0..1e6",
     [](std::mt19937_64& rng) {
         char buf[64];
         std::snprintf(buf, sizeof buf, "%.2Lf", static_cast<long double>(rng() % 100000000) / 100);
         return std::string(buf);
     },
     true},
    {"any_exponent", "%.20Le of any exponent",
     [](std::mt19937_64& rng) {
         char buf[64];
         std::snprintf(buf, sizeof buf, "%.20Le", random_value(rng, 1, 0x7FFE));
         return std::string(buf);
     },
     false},
};

std::vector<std::string> texts_of(const TextClass& c) {
    std::mt19937_64 rng(20270105);
    std::vector<std::string> texts;
    texts.reserve(g_options.inputs);
    for (size_t i = 0; i < g_options.inputs; ++i) texts.push_back(c.make(rng));
    return texts;
}

// The peers: each reads a NUL-terminated text whose end is known.
long double qefgcvt_strtold_peer(const std::string& t) { return qefgcvt_strtold(t.c_str(), nullptr); }
long double strtold_peer(const std::string& t) { return std::strtold(t.c_str(), nullptr); }
long double qefgcvt_from_chars_peer(const std::string& t) {
    long double v = 0;
    qefgcvt::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}
long double std_from_chars_peer(const std::string& t) {
    long double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}
double fast_float_peer(const std::string& t) {
    double v = 0;
    fast_float::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

template <class Peer>
void run(benchmark::State& state, const std::vector<std::string>& texts, Peer peer) {
    const size_t mask = texts.size() - 1;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(peer(texts[i]));
        i = (i + 1) & mask;
    }
}

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Calls a run: eight passes through a class's pool, the same for every peer of the class;
// each long text, 64 times. At most --max_calls where that is set.
constexpr int64_t kPasses = 8;
constexpr int64_t kMillionDigitsCalls = 64;

// A benchmark of a peer on a pool, `calls` calls a run, the fastest of its repetitions reported
// as "min".
template <class Peer>
benchmark::internal::Benchmark* add(const std::string& name, const std::vector<std::string>& texts, Peer peer,
                                    int64_t calls) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [&texts, peer](benchmark::State& s) { run(s, texts, peer); });
    b->ComputeStatistics("min", bench::fastest);
    b->Iterations(g_options.max_calls != 0 && g_options.max_calls < calls ? g_options.max_calls : calls);
    return b;
}

// Every peer's value is the platform's.
bool check(const std::vector<std::string>& texts, bool doubles) {
    for (const std::string& t : texts) {
        const long double want = strtold_peer(t);
        if (!same_bits(qefgcvt_strtold_peer(t), want) || !same_bits(qefgcvt_from_chars_peer(t), want)) {
            std::fprintf(stderr, "the readers disagree with strtold on %.80s\n", t.c_str());
            return false;
        }
        if (doubles && fast_float_peer(t) != std::strtod(t.c_str(), nullptr)) {
            std::fprintf(stderr, "fast_float disagrees with strtod on %.80s\n", t.c_str());
            return false;
        }
    }
    return true;
}

// A long text a class of its own, each peer reading it whole, timed in microseconds; false where
// a peer disagrees on it.
bool add_long_text(const std::string& name, const char* description, const std::string& text,
                   std::vector<std::vector<std::string>>& pools) {
    pools.push_back({text});
    const auto& one = pools.back();
    if (!check(one, false)) return false;
    benchmark::AddCustomContext("class " + name, description);
    add(name + "/qefgcvt_strtold", one, qefgcvt_strtold_peer, kMillionDigitsCalls)->Unit(benchmark::kMicrosecond);
    add(name + "/strtold", one, strtold_peer, kMillionDigitsCalls)->Unit(benchmark::kMicrosecond);
    add(name + "/qefgcvt_from_chars", one, qefgcvt_from_chars_peer, kMillionDigitsCalls)->Unit(benchmark::kMicrosecond);
    add(name + "/std_from_chars", one, std_from_chars_peer, kMillionDigitsCalls)->Unit(benchmark::kMicrosecond);
    return true;
}

// The text whose decision reads the most digits, as 10^6 significant ones: 3 * 2^-16446, the
// midpoint of the two least denormals (2^-16445's exact digits times 1.5, 11,496 of them), then
// 0s and a final 1 just above it.
std::string midpoint_twin() {
    std::vector<char> buf(12000);
    char* end = qefgcvt_to_chars(buf.data(), buf.data() + buf.size(), LDBL_TRUE_MIN, QEFGCVT_SCIENTIFIC, 11600);
    std::string least(buf.data(), end);  // d.ddd..e-4951
    least = least.substr(0, least.find('e'));
    least.erase(1, 1);
    least.erase(least.find_last_not_of('0') + 1);
    std::string mid(least.size() + 1, '0');  // least * 15, a digit longer
    int carry = 0;
    for (size_t i = least.size(); i-- > 0;) {
        const int d = (least[i] - '0') * 15 + carry;
        mid[i + 1] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    mid[0] = static_cast<char>('0' + carry);  // 5: 3.6 * 15 = 54.7
    const std::string text = "0." + std::string(4950, '0') + mid;
    return text + std::string(1000000 - mid.size() - 1, '0') + "1";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!bench::parse_options(&argc, argv, &g_options)) {
        std::fprintf(stderr, "bad option: --inputs=N (a power of two), --max_calls=N\n");
        return 2;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::AddCustomContext("build", QEFGCVT_BENCH_BUILD);
    benchmark::AddCustomContext("inputs", std::to_string(g_options.inputs));
    static std::vector<std::vector<std::string>> pools;
    pools.reserve(std::size(kClasses) + 2);
    for (const TextClass& c : kClasses) {
        pools.push_back(texts_of(c));
        const auto& texts = pools.back();
        if (!check(texts, c.doubles)) return 1;
        benchmark::AddCustomContext(std::string("class ") + c.name, c.description);
        const std::string name = c.name;
        const int64_t calls = kPasses * static_cast<int64_t>(texts.size());
        add(name + "/qefgcvt_strtold", texts, qefgcvt_strtold_peer, calls);
        add(name + "/strtold", texts, strtold_peer, calls);
        add(name + "/qefgcvt_from_chars", texts, qefgcvt_from_chars_peer, calls);
        add(name + "/std_from_chars", texts, std_from_chars_peer, calls);
        if (c.doubles)
            add(name + "/fast_float_double", texts, fast_float_peer, calls);
    }
    // Texts of 10^6 significant digits, read whole: random digits, and the deepest decision.
    std::mt19937_64 rng(1000000);
    std::string million = "0.";
    for (int i = 0; i < 1000000; ++i) million += static_cast<char>('0' + rng() % 10);
    if (!add_long_text("million_digits", "one text of 10^6 random significant digits", million, pools)) return 1;
    if (!add_long_text("million_digits_twin",
                       "one text of 10^6 significant digits: the 11,496 of the midpoint of the two "
                       "least denormals, then 0s and a 1",
                       midpoint_twin(), pools))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
