// ns per call of qfcvt_r and qecvt_r against the same conversions on the platform formatter and
// against the platform's own formatters, all over the same inputs (see inputs.h).
//
// Benchmark names read FORM.CLASS/PEER, or FORM.by_exponent/PEER/E for the family that sweeps
// the decimal exponent E at a fixed digit count: fixed.typical/public is qfcvt_r on typical
// inputs, exponent.large/platform is exponent_digits<PlatformFormatter> on large magnitudes.
// bench/report.sh runs them and writes doc/benchmarks.md and doc/benchmarks.png.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "conversion/exponent_digits.h"
#include "conversion/fixed_digits.h"
#include "inputs.h"
#include "platform/platform_formatter.h"
#include "qefgcvt_r.h"

namespace {

using bench::Input;
using bench::InputClass;
using bench::Inputs;

// The longest text of any input, 20 integer digits, a two-byte radix, 5000 places and the
// terminator (the longest integer part has 4901 digits), rounded up to a power of two.
constexpr size_t kBufferBytes = 8192;

// A peer converts one value into buf and returns 0, or -1 when it fails.
using Peer = int (*)(long double value, int ndigit, char* buf, size_t len);

int fits(int length, size_t len) {
    return length >= 0 && static_cast<size_t>(length) < len ? 0 : -1;
}
int to_chars_text(long double value, std::chars_format format, int places, char* buf,
                  size_t len) {
    const auto [end, error] = std::to_chars(buf, buf + len - 1, value, format, places);
    if (error != std::errc{}) return -1;
    *end = '\0';
    return 0;
}

int public_fixed(long double value, int ndigit, char* buf, size_t len) {
    int decpt, sign;
    return qfcvt_r(value, ndigit, &decpt, &sign, buf, len);
}
int platform_fixed(long double value, int ndigit, char* buf, size_t len) {
    int decpt, sign;
    return qefgcvt::fixed_digits<qefgcvt::PlatformFormatter>(value, ndigit, &decpt, &sign, buf,
                                                             len);
}
int snprintf_fixed(long double value, int ndigit, char* buf, size_t len) {
    return fits(std::snprintf(buf, len, "%.*Lf", ndigit, value), len);
}
int to_chars_fixed(long double value, int ndigit, char* buf, size_t len) {
    return to_chars_text(value, std::chars_format::fixed, ndigit, buf, len);
}

// The exponent-notation peers give ndigit significant digits: ndigit - 1 after the point.
int public_exponent(long double value, int ndigit, char* buf, size_t len) {
    int decpt, sign;
    return qecvt_r(value, ndigit, &decpt, &sign, buf, len);
}
int platform_exponent(long double value, int ndigit, char* buf, size_t len) {
    int decpt, sign;
    return qefgcvt::exponent_digits<qefgcvt::PlatformFormatter>(value, ndigit, &decpt, &sign,
                                                                buf, len);
}
int snprintf_exponent(long double value, int ndigit, char* buf, size_t len) {
    return fits(std::snprintf(buf, len, "%.*Le", ndigit - 1, value), len);
}
int to_chars_exponent(long double value, int ndigit, char* buf, size_t len) {
    return to_chars_text(value, std::chars_format::scientific, ndigit - 1, buf, len);
}

// Set when a conversion fails: its benchmark stops with an error and main returns 1.
bool any_failed = false;

template <Peer peer>
void time_calls(benchmark::State& state, const Inputs& inputs) {
    std::array<char, kBufferBytes> buf;
    size_t i = 0;
    for (auto _ : state) {
        const Input& in = inputs[i];
        i = (i + 1) & (bench::kInputCount - 1);
        if (peer(in.value, in.ndigit, buf.data(), buf.size()) != 0) [[unlikely]] {
            std::fprintf(stderr, "fails on %La with %d\n", in.value, in.ndigit);
            state.SkipWithError("a conversion failed");
            any_failed = true;
            break;
        }
        benchmark::ClobberMemory();  // the digits count as used
    }
}

struct PeerEntry {
    const char* name;
    void (*time)(benchmark::State&, const Inputs&);
};
template <Peer peer>
constexpr PeerEntry entry(const char* name) {
    return {name, time_calls<peer>};
}

// The public function first, then the same conversion on the platform formatter, then the
// platform's own formatters.
constexpr PeerEntry kFixedPeers[] = {entry<public_fixed>("public"),
                                     entry<platform_fixed>("platform"),
                                     entry<snprintf_fixed>("snprintf"),
                                     entry<to_chars_fixed>("to_chars")};
constexpr PeerEntry kExponentPeers[] = {entry<public_exponent>("public"),
                                        entry<platform_exponent>("platform"),
                                        entry<snprintf_exponent>("snprintf"),
                                        entry<to_chars_exponent>("to_chars")};

struct NamedClass {
    const char* name;
    InputClass inputs;
};

// Typical magnitudes 1e-20..1e20; large and small ones 1e+-300..1e+-4900; long precisions.
constexpr NamedClass kFixedClasses[] = {
    {"typical", {-20, 19, 0, 17}},
    {"large", {300, 4899, 0, 17}},
    {"small", {-4900, -301, 1, 18, true}},  // 1 to 18 significant digits shown
    {"long100", {-20, 19, 100, 100}},
    {"long5000", {-20, 19, 5000, 5000}},
};
constexpr NamedClass kExponentClasses[] = {
    {"typical", {-20, 19, 1, 19}},
    {"large", {300, 4899, 1, 19}},
    {"small", {-4900, -301, 1, 19}},
    {"long100", {-20, 19, 100, 100}},
    {"long5000", {-20, 19, 5000, 5000}},
};

// The sweep for the plot: decimal exponents -4900..4900 in steps of 100, at 6 places for
// fixed notation and 17 significant digits for exponent notation.
constexpr int kSweepLimit = 4900;
constexpr int kSweepStep = 100;
constexpr int kSweepPlaces = 6;
constexpr int kSweepDigits = 17;

struct Suite {
    std::string name;  // FORM.CLASS, or FORM.by_exponent with the exponent as suffix
    std::string suffix;
    Inputs inputs;
    const PeerEntry* peers;
};

std::vector<Suite> make_suites() {
    std::vector<Suite> suites;
    uint64_t seed = 1;
    for (const NamedClass& c : kFixedClasses)
        suites.push_back({std::string("fixed.") + c.name, "", bench::make_inputs(c.inputs, seed++),
                          kFixedPeers});
    for (const NamedClass& c : kExponentClasses)
        suites.push_back({std::string("exponent.") + c.name, "",
                          bench::make_inputs(c.inputs, seed++), kExponentPeers});
    for (int e = -kSweepLimit; e <= kSweepLimit; e += kSweepStep) {
        std::string suffix = std::to_string(e);
        suffix.insert(suffix.begin(), '/');
        suites.push_back({"fixed.by_exponent", suffix,
                          bench::make_inputs({e, e, kSweepPlaces, kSweepPlaces}, seed++),
                          kFixedPeers});
        suites.push_back({"exponent.by_exponent", suffix,
                          bench::make_inputs({e, e, kSweepDigits, kSweepDigits}, seed++),
                          kExponentPeers});
    }
    return suites;
}

constexpr size_t kPeerCount = std::size(kFixedPeers);
static_assert(std::size(kExponentPeers) == kPeerCount);

// The fastest of the repetitions: on a shared machine the noise only ever adds time.
double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

// The public functions must be this library's own, linked into this executable, and never
// the same-named functions of the platform's C library.
bool linked_in(const void* function) {
    Dl_info found{}, self{};
    return dladdr(function, &found) != 0 &&
           dladdr(reinterpret_cast<const void*>(&linked_in), &self) != 0 &&
           found.dli_fbase == self.dli_fbase;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (!linked_in(reinterpret_cast<const void*>(&qfcvt_r)) ||
        !linked_in(reinterpret_cast<const void*>(&qecvt_r))) {
        std::fprintf(stderr, "qfcvt_r and qecvt_r do not come from this executable\n");
        return 1;
    }
    benchmark::AddCustomContext("public_formatter", QEFGCVT_PUBLIC_FORMATTER);
    benchmark::AddCustomContext("build", QEFGCVT_BENCH_BUILD);

    const std::vector<Suite> suites = make_suites();
    for (const Suite& suite : suites) {
        for (const PeerEntry* peer = suite.peers; peer != suite.peers + kPeerCount; ++peer) {
            const std::string name = suite.name + "/" + peer->name + suite.suffix;
            const Inputs* inputs = &suite.inputs;
            benchmark::RegisterBenchmark(name.c_str(), [time = peer->time, inputs](
                                                           benchmark::State& state) {
                time(state, *inputs);
            })->ComputeStatistics("min", fastest);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return any_failed ? 1 : 0;
}
