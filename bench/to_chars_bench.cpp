// ns per call of qefgcvt_to_chars against the platform's C++ library's std::to_chars, the
// platform's C library's snprintf and {fmt}, in one run, each class's peers converting the same
// inputs (inputs.h) at the same precision in the same order.
//
// Benchmark names read FORMAT.CLASS/PEER: fixed.typical/qefgcvt is qefgcvt_to_chars in fixed
// notation on typical magnitudes, hex.typical_all/fmt is {fmt}'s "{:a}" on them. A class's
// inputs hold the precision in Input::ndigit. The run's context names each class's inputs,
// e.g. "class fixed.typical": "1e-20..1e20, precision 0..17", for bench/report.py.
//
// A class is one row of kClasses: its name, its magnitudes and precisions, its peers and the
// calls a run makes. Beside Google Benchmark's flags, --inputs and --max_calls (options.h).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "class_runs.h"
#include "inputs.h"
#include "linked_in.h"
#include "options.h"
#include "qefgcvt_charconv.h"

namespace {

using bench::Input;
using bench::InputClass;
using bench::Inputs;
using Format = std::chars_format;

// A peer writes the text of value at precision into [first, last) and returns its end, or
// nullptr when it fails.
using Peer = char* (*)(char* first, char* last, long double value, int precision);

template <Format format>
char* qefgcvt_peer(char* first, char* last, long double value, int precision) {
    return qefgcvt_to_chars(first, last, value, static_cast<int>(format), precision);
}

template <Format format>
char* std_peer(char* first, char* last, long double value, int precision) {
    const auto [end, error] = std::to_chars(first, last, value, format, precision);
    return error == std::errc{} ? end : nullptr;
}

// The shortest forms, without a precision: kPlain for std::to_chars(first, last, value).
constexpr int kPlain = QEFGCVT_PLAIN;

template <int format>
char* qefgcvt_shortest_peer(char* first, char* last, long double value, int) {
    return qefgcvt_to_chars_shortest(first, last, value, format);
}

template <int format>
char* std_shortest_peer(char* first, char* last, long double value, int) {
    const auto [end, error] = format == kPlain
                                  ? std::to_chars(first, last, value)
                                  : std::to_chars(first, last, value, static_cast<Format>(format));
    return error == std::errc{} ? end : nullptr;
}

// {fmt}'s shortest text, "{}": the peer of the form without a format.
char* fmt_shortest_peer(char* first, char* last, long double value, int) {
    const size_t room = static_cast<size_t>(last - first);
    const auto text = fmt::format_to_n(first, room, "{}", value);
    return text.size <= room ? text.out : nullptr;
}

// Each format's conversion in printf and in {fmt}. printf takes a negative precision as none
// (every nibble in hex); {fmt} refuses one, and "{:a}" stands for it there.
struct Spelling {
    const char* printf;
    const char* fmt;
};
constexpr Spelling spelling(Format format) {
    switch (format) {
        case Format::fixed: return {"%.*Lf", "{:.{}f}"};
        case Format::scientific: return {"%.*Le", "{:.{}e}"};
        case Format::general: return {"%.*Lg", "{:.{}g}"};
        default: return {"%.*La", "{:.{}a}"};
    }
}

template <Format format>
char* snprintf_peer(char* first, char* last, long double value, int precision) {
    const size_t room = static_cast<size_t>(last - first);
    const int length = std::snprintf(first, room, spelling(format).printf, precision, value);
    return length >= 0 && static_cast<size_t>(length) < room ? first + length : nullptr;
}

template <Format format>
char* fmt_peer(char* first, char* last, long double value, int precision) try {
    const size_t room = static_cast<size_t>(last - first);
    const auto text = format == Format::hex && precision < 0
                          ? fmt::format_to_n(first, room, "{:a}", value)
                          : fmt::format_to_n(first, room, fmt::runtime(spelling(format).fmt),
                                             value, precision);
    return text.size <= room ? text.out : nullptr;
} catch (const fmt::format_error&) {
    return nullptr;
}

// A peer by name, and its run over a pool: a direct call a conversion.
struct PeerEntry {
    const char* name;
    void (*time)(benchmark::State&, const Inputs&);
};
template <Peer peer>
void time_peer(benchmark::State& state, const Inputs& inputs) {
    bench::time_calls(state, inputs, [](const Input& in, char* buf, size_t size) {
        return peer(buf, buf + size, in.value, in.ndigit) != nullptr;
    });
}
template <Peer peer>
constexpr PeerEntry entry(const char* name) {
    return {name, time_peer<peer>};
}

// The peers of a class, this library's first, then std::to_chars, which the report's ratios
// divide by it; and whether they convert at the inputs' precision.
struct PeerSet {
    std::span<const PeerEntry> entries;
    bool takes_precision;
};

template <Format format>
constexpr PeerEntry kAtPrecisionEntries[] = {
    entry<qefgcvt_peer<format>>("qefgcvt"), entry<std_peer<format>>("std"),
    entry<snprintf_peer<format>>("snprintf"), entry<fmt_peer<format>>("fmt")};
template <Format format>
constexpr PeerSet kAtPrecision = {kAtPrecisionEntries<format>, true};

constexpr PeerEntry kShortestPlainEntries[] = {entry<qefgcvt_shortest_peer<kPlain>>("qefgcvt"),
                                               entry<std_shortest_peer<kPlain>>("std"),
                                               entry<fmt_shortest_peer>("fmt")};
constexpr PeerSet kShortestPlain = {kShortestPlainEntries, false};
template <Format format>
constexpr PeerEntry kShortestEntries[] = {
    entry<qefgcvt_shortest_peer<static_cast<int>(format)>>("qefgcvt"),
    entry<std_shortest_peer<static_cast<int>(format)>>("std")};
template <Format format>
constexpr PeerSet kShortest = {kShortestEntries<format>, false};

struct ToCharsClass {
    const char* name;    // FORMAT.CLASS
    InputClass inputs;   // magnitudes 1e(min_exponent)..1e(max_exponent + 1); precisions
    PeerSet peers;
    int64_t calls;       // calls a run, the same for every peer
};

constexpr int64_t kPass = bench::kInputCount;

// Typical magnitudes 1e-20..1e20 in each format; large and small ones 1e+-300..1e+-4900. A run of
// fixed.large, whose peers write up to 4900 integer digits a call, converts a prefix of its pool,
// each input once, as conversion_bench's fixed.large does.
const ToCharsClass kClasses[] = {
    {"fixed.typical", {-20, 19, 0, 17}, kAtPrecision<Format::fixed>, 8 * kPass},
    {"scientific.typical", {-20, 19, 0, 18}, kAtPrecision<Format::scientific>, 8 * kPass},
    {"general.typical", {-20, 19, 17, 17}, kAtPrecision<Format::general>, 8 * kPass},
    {"hex.typical_all", {-20, 19, -1, -1}, kAtPrecision<Format::hex>, 8 * kPass},
    {"hex.typical_5", {-20, 19, 5, 5}, kAtPrecision<Format::hex>, 8 * kPass},
    {"fixed.large", {300, 4899, 0, 17}, kAtPrecision<Format::fixed>, 2048},
    {"fixed.small", {-4900, -301, 0, 17}, kAtPrecision<Format::fixed>, kPass},
    {"scientific.large", {300, 4899, 0, 18}, kAtPrecision<Format::scientific>, kPass},
    {"scientific.small", {-4900, -301, 0, 18}, kAtPrecision<Format::scientific>, kPass},
    // The shortest forms: without a format on typical magnitudes and on every binary exponent
    // alike (1e-4950..1e4932), and in each format on typical ones.
    {"shortest.typical", {-20, 19, 0, 0}, kShortestPlain, 8 * kPass},
    {"shortest.whole_range", {-4950, 4931, 0, 0}, kShortestPlain, 8 * kPass},
    {"shortest_scientific.typical", {-20, 19, 0, 0}, kShortest<Format::scientific>, 8 * kPass},
    {"shortest_fixed.typical", {-20, 19, 0, 0}, kShortest<Format::fixed>, 8 * kPass},
    {"shortest_general.typical", {-20, 19, 0, 0}, kShortest<Format::general>, 8 * kPass},
    {"shortest_hex.typical", {-20, 19, 0, 0}, kShortest<Format::hex>, 8 * kPass},
    // A precision drawn per input, so that no branch on it can be learnt: general at 1..19
    // significant digits, hexadecimal at 0..16 nibbles (16 beyond the significand's 15). Last,
    // so that the classes above keep their pools (a pool's seed is its place in this table).
    {"general.random_precision", {-20, 19, 1, 19}, kAtPrecision<Format::general>, 8 * kPass},
    {"hex.random_precision", {-20, 19, 0, 16}, kAtPrecision<Format::hex>, 8 * kPass},
};

std::string range(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + ".." + std::to_string(high);
}

// "1e-20..1e20, precision 0..17"; "1e-20..1e20, shortest" for peers without a precision.
std::string describe(const ToCharsClass& c) {
    const InputClass& in = c.inputs;
    return "1e" + std::to_string(in.min_exponent) + "..1e" + std::to_string(in.max_exponent + 1) +
           (c.peers.takes_precision ? ", precision " + range(in.min_ndigit, in.max_ndigit)
                                    : ", shortest");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Options options;
    if (!bench::parse_options(&argc, argv, &options) || options.doubled_pools) {
        std::fprintf(stderr, "--inputs takes a power of two, --max_calls a positive count\n");
        return 2;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (!bench::linked_in(reinterpret_cast<const void*>(&qefgcvt_to_chars))) {
        std::fprintf(stderr, "qefgcvt_to_chars does not come from this executable\n");
        return 1;
    }
    benchmark::AddCustomContext("build", QEFGCVT_BENCH_BUILD);
    benchmark::AddCustomContext("fmt", std::to_string(FMT_VERSION / 10000) + "." +
                                           std::to_string(FMT_VERSION / 100 % 100) + "." +
                                           std::to_string(FMT_VERSION % 100));
    benchmark::AddCustomContext("inputs", std::to_string(options.inputs));
    benchmark::AddCustomContext("branch_misses",
                                bench::branch_misses().available() ? "counted" : "unavailable");

    std::vector<Inputs> pools;  // one a class, made before any run, kept until the last
    pools.reserve(std::size(kClasses));
    for (const ToCharsClass& c : kClasses) {
        const uint64_t seed = 1 + pools.size();
        pools.push_back(bench::make_inputs(c.inputs, seed, options.inputs));
        const Inputs* inputs = &pools.back();
        benchmark::AddCustomContext(std::string("class ") + c.name, describe(c));
        const int64_t calls =
            options.max_calls > 0 ? std::min(c.calls, options.max_calls) : c.calls;
        for (const PeerEntry& peer : c.peers.entries) {
            const std::string name = std::string(c.name) + "/" + peer.name;
            auto* time = peer.time;
            benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
                name.c_str(), [time, inputs](benchmark::State& state) {
                    time(state, *inputs);
                    bench::record_distinct_inputs(state, *inputs);
                });
            b->ComputeStatistics("min", bench::fastest);
            b->Iterations(calls);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::any_failed ? 1 : 0;
}
