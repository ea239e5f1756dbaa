// ns per call of qfcvt_r and qecvt_r against the same conversions on the platform formatter
// (peers.h) and against the platform's own formatters, all over the same inputs (inputs.h).
//
// Benchmark names read FORM.CLASS/PEER, or FORM.by_exponent/PEER/E for the family that sweeps
// the decimal exponent E at a fixed digit count: fixed.typical/public is qfcvt_r on typical
// inputs, exponent.large/platform is bench::platform_exponent on large magnitudes, and
// fixed.typical_exact/public is qfcvt_r on the typical inputs, each call given exactly the
// buffer its manual page asks for. room.radix/lookup times the locale's radix lookup alone,
// which a call whose buffer leaves fewer spare bytes than a radix character may take makes to
// decide whether its text fits. fixed.typical/bare and exponent.typical/bare time those
// classes' bare steps (bare_steps.h), which bound what tuning could give them. bench/report.sh
// runs them and writes doc/benchmarks.md and doc/benchmarks.png.
//
// Beside Google Benchmark's flags, those of options.h: --doubled_pools adds FORM.CLASS_x2/PEER.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "bare_steps.h"
#include "class_runs.h"
#include "conversion/locale_radix.h"
#include "inputs.h"
#include "linked_in.h"
#include "options.h"
#include "peers.h"
#include "qefgcvt_r.h"

namespace {

using bench::Input;
using bench::InputClass;
using bench::Inputs;
using bench::kBufferBytes;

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
    return bench::platform_fixed(value, ndigit, &decpt, &sign, buf, len);
}
int snprintf_fixed(long double value, int ndigit, char* buf, size_t len) {
    return fits(std::snprintf(buf, len, "%.*Lf", ndigit, value), len);
}
int to_chars_fixed(long double value, int ndigit, char* buf, size_t len) {
    return to_chars_text(value, std::chars_format::fixed, ndigit, buf, len);
}

// The bare steps called as the public functions are: out of line, by the standard calling
// convention, the value passed as the caller's copy of its bytes (no clone of their own that
// takes it otherwise; doc/performance-notes.md).
[[gnu::noipa]] int bare_fixed(long double value, int places, char* buf, size_t len) {
    return bench::bare_steps_fixed(value, places, buf, len);
}
[[gnu::noipa]] int bare_exponent(long double value, int ndigit, char* buf, size_t len) {
    return bench::bare_steps_exponent(value, ndigit, buf, len);
}

// The exponent-notation peers give ndigit significant digits: ndigit - 1 after the point.
int public_exponent(long double value, int ndigit, char* buf, size_t len) {
    int decpt, sign;
    return qecvt_r(value, ndigit, &decpt, &sign, buf, len);
}
int platform_exponent(long double value, int ndigit, char* buf, size_t len) {
    int decpt, sign;
    return bench::platform_exponent(value, ndigit, &decpt, &sign, buf, len);
}
int snprintf_exponent(long double value, int ndigit, char* buf, size_t len) {
    return fits(std::snprintf(buf, len, "%.*Le", ndigit - 1, value), len);
}
int to_chars_exponent(long double value, int ndigit, char* buf, size_t len) {
    return to_chars_text(value, std::chars_format::scientific, ndigit - 1, buf, len);
}

// Times state.max_iterations calls over the inputs (class_runs.h), each given the whole buffer
// or, when `exact`, the bytes its manual page asks for.
template <Peer peer, bool exact>
void time_calls(benchmark::State& state, const Inputs& inputs) {
    bench::time_calls(state, inputs, [](const Input& in, char* buf, size_t size) {
        return peer(in.value, in.ndigit, buf, exact ? in.room : size) == 0;
    });
}

struct PeerEntry {
    const char* name;
    void (*time)(benchmark::State&, const Inputs&);
    void (*time_exact)(benchmark::State&, const Inputs&);
};
template <Peer peer>
constexpr PeerEntry entry(const char* name) {
    return {name, time_calls<peer, false>, time_calls<peer, true>};
}

// One notation: its peers, the public function first, then the same conversion on the platform
// formatter, then the platform's own formatters; the buffer its manual page asks for; and the
// bare steps of its typical class (bare_steps.h), timed on that class alone.
struct Form {
    const char* name;
    Peer public_peer;
    std::array<PeerEntry, 4> peers;
    uint32_t (*room)(const Input&);
    PeerEntry typical_bare;
};
// The peers run with the documented buffers and on the pools twice as large: the public
// function and the platform path. (The platform's formatters write a sign and an exponent
// besides the digits, and need more than the documented buffer.)
constexpr size_t kRatioPeerCount = 2;

const Form kFixed = {"fixed",
                     public_fixed,
                     {entry<public_fixed>("public"), entry<platform_fixed>("platform"),
                      entry<snprintf_fixed>("snprintf"), entry<to_chars_fixed>("to_chars")},
                     bench::fixed_room, entry<bare_fixed>("bare")};
const Form kExponent = {"exponent",
                        public_exponent,
                        {entry<public_exponent>("public"), entry<platform_exponent>("platform"),
                         entry<snprintf_exponent>("snprintf"),
                         entry<to_chars_exponent>("to_chars")},
                        bench::exponent_room, entry<bare_exponent>("bare")};

struct NamedClass {
    const char* name;
    InputClass inputs;
    // Calls a run makes, the same for every peer: at least one pass over the 65536 inputs
    // where the slowest peer allows it; for the large fixed class a prefix of 2048 inputs, each
    // once (doc/performance-notes.md gives the run times these counts make).
    int64_t calls;
    bool exact = false;   // also run with the documented buffers
    bool digits = false;  // report ns per output digit
};

constexpr int64_t kPass = bench::kInputCount;

// Typical magnitudes 1e-20..1e20; large and small ones 1e+-300..1e+-4900; long precisions.
constexpr NamedClass kFixedClasses[] = {
    {"typical", {-20, 19, 0, 17}, 8 * kPass, true},
    {"large", {300, 4899, 0, 17}, 2048, false, true},
    {"small", {-4900, -301, 1, 18, true}, kPass},  // 1 to 18 significant digits shown
    {"long100", {-20, 19, 100, 100}, 2 * kPass, false, true},
    {"long5000", {-20, 19, 5000, 5000}, kPass, false, true},
};
constexpr NamedClass kExponentClasses[] = {
    {"typical", {-20, 19, 1, 19}, 8 * kPass, true},
    {"large", {300, 4899, 1, 19}, kPass},
    {"small", {-4900, -301, 1, 19}, kPass},
    {"long100", {-20, 19, 100, 100}, 2 * kPass, false, true},
    {"long5000", {-20, 19, 5000, 5000}, kPass, false, true},
};

// The sweep for the plot: decimal exponents -4900..4900 in steps of 100, at 6 places for
// fixed notation and 17 significant digits for exponent notation, each point run for the
// minimum time Google Benchmark is given.
constexpr int kSweepLimit = 4900;
constexpr int kSweepStep = 100;
constexpr int kSweepPlaces = 6;
constexpr int kSweepDigits = 17;

// The inputs of one class, made on first use.
class Pool {
public:
    Pool(InputClass c, uint64_t seed, size_t count, const Form& form, bool room, bool keep)
        : class_(c), seed_(seed), count_(count), form_(form), room_(room), keep_(keep) {}

    // Of the pools not kept only the last one made stays: the sweep runs its points in order.
    const Inputs& inputs() {
        static Pool* last_unkept = nullptr;
        if (!made_) {
            if (!keep_) {
                if (last_unkept != nullptr) last_unkept->made_.reset();
                last_unkept = this;
            }
            made_ = std::make_unique<Inputs>(bench::make_inputs(class_, seed_, count_));
            if (room_)
                for (Input& in : *made_) in.room = form_.room(in);
        }
        return *made_;
    }

    // The mean count of digits the public function writes over the first `calls` inputs.
    double mean_digits(int64_t calls) {
        if (digits_ < 0) {
            const Inputs& in = inputs();
            std::vector<char> buf(kBufferBytes);
            double sum = 0;
            for (int64_t i = 0; i < calls; ++i) {
                const Input& x = in[static_cast<size_t>(i) & (in.size() - 1)];
                if (form_.public_peer(x.value, x.ndigit, buf.data(), buf.size()) == 0)
                    sum += static_cast<double>(std::strlen(buf.data()));
            }
            digits_ = calls > 0 ? sum / static_cast<double>(calls) : 0.0;
        }
        return digits_;
    }

private:
    InputClass class_;
    uint64_t seed_;
    size_t count_;
    const Form& form_;
    bool room_;
    bool keep_;
    std::unique_ptr<Inputs> made_;
    double digits_ = -1;
};

struct Suite {
    std::string name;  // FORM.CLASS, or FORM.by_exponent with the exponent as suffix
    std::string suffix;
    Pool* pool;
    const Form* form;
    int64_t calls;  // calls a run makes; 0: as many as the minimum time takes
    bool exact;
    bool digits;
    bool doubled;  // on a pool twice as large
};

// The suites of one class on a pool of `count` inputs, named FORM.CLASS, and FORM.CLASS_exact
// for the documented buffers, each followed by _x2 when `doubled`.
void add_class(std::vector<Suite>& suites, std::vector<std::unique_ptr<Pool>>& pools,
               const Form& form, const NamedClass& c, int64_t calls, uint64_t seed,
               size_t count, bool doubled) {
    pools.push_back(std::make_unique<Pool>(c.inputs, seed, count, form, c.exact, true));
    const std::string name = std::string(form.name) + "." + c.name;
    const char* suffix = doubled ? "_x2" : "";
    suites.push_back(
        {name + suffix, "", pools.back().get(), &form, calls, false, c.digits, doubled});
    if (c.exact)
        suites.push_back({name + "_exact" + suffix, "", pools.back().get(), &form, calls, true,
                          false, doubled});
}

// The classes of one form, with the seeds from `seed` on. The pools twice as large, when
// asked for, take the same seeds and so begin with the same inputs: only a run that goes
// through its pool more than once converts other inputs on them.
void add_classes(std::vector<Suite>& suites, std::vector<std::unique_ptr<Pool>>& pools,
                 const Form& form, std::span<const NamedClass> classes, uint64_t seed,
                 const bench::Options& options) {
    for (size_t i = 0; i < classes.size(); ++i) {
        const NamedClass& c = classes[i];
        const int64_t calls =
            options.max_calls > 0 ? std::min(c.calls, options.max_calls) : c.calls;
        add_class(suites, pools, form, c, calls, seed + i, options.inputs, false);
        if (options.doubled_pools && calls > static_cast<int64_t>(options.inputs))
            add_class(suites, pools, form, c, calls, seed + i, 2 * options.inputs, true);
    }
}

std::vector<Suite> make_suites(std::vector<std::unique_ptr<Pool>>& pools,
                               const bench::Options& options) {
    std::vector<Suite> suites;
    add_classes(suites, pools, kFixed, kFixedClasses, 1, options);
    add_classes(suites, pools, kExponent, kExponentClasses, 1 + std::size(kFixedClasses),
                options);
    uint64_t seed = 1 + std::size(kFixedClasses) + std::size(kExponentClasses);
    for (int e = -kSweepLimit; e <= kSweepLimit; e += kSweepStep) {
        std::string suffix = std::to_string(e);
        suffix.insert(suffix.begin(), '/');
        for (const auto& [form, ndigit] : {std::pair{&kFixed, kSweepPlaces},
                                           std::pair{&kExponent, kSweepDigits}}) {
            pools.push_back(
                std::make_unique<Pool>(InputClass{e, e, ndigit, ndigit}, seed++,
                                       options.inputs, *form, false, false));
            suites.push_back({std::string(form->name) + ".by_exponent", suffix,
                              pools.back().get(), form, 0, false, false, false});
        }
    }
    return suites;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Options options;
    if (!bench::parse_options(&argc, argv, &options)) {
        std::fprintf(stderr, "--inputs takes a power of two, --max_calls a positive count\n");
        return 2;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (!bench::linked_in(reinterpret_cast<const void*>(&qfcvt_r)) ||
        !bench::linked_in(reinterpret_cast<const void*>(&qecvt_r))) {
        std::fprintf(stderr, "qfcvt_r and qecvt_r do not come from this executable\n");
        return 1;
    }
    benchmark::AddCustomContext("public_formatter", QEFGCVT_PUBLIC_FORMATTER);
    benchmark::AddCustomContext("build", QEFGCVT_BENCH_BUILD);
    benchmark::AddCustomContext("inputs", std::to_string(options.inputs));
    benchmark::AddCustomContext("branch_misses",
                                bench::branch_misses().available() ? "counted" : "unavailable");

    std::vector<std::unique_ptr<Pool>> pools;
    const std::vector<Suite> suites = make_suites(pools, options);
    for (const Suite& suite : suites) {
        const size_t peer_count =
            suite.exact || suite.doubled ? kRatioPeerCount : suite.form->peers.size();
        const bool typical = suite.name == std::string(suite.form->name) + ".typical";
        for (size_t p = 0; p < peer_count + typical; ++p) {
            const PeerEntry& peer =
                p < peer_count ? suite.form->peers[p] : suite.form->typical_bare;
            const std::string name = suite.name + "/" + peer.name + suite.suffix;
            auto time = suite.exact ? peer.time_exact : peer.time;
            const Suite* s = &suite;
            benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
                name.c_str(), [time, s](benchmark::State& state) {
                    const Inputs& inputs = s->pool->inputs();
                    time(state, inputs);
                    bench::record_distinct_inputs(state, inputs);
                    if (s->digits)
                        state.counters["digits"] = s->pool->mean_digits(state.iterations());
                });
            b->ComputeStatistics("min", bench::fastest);
            if (suite.calls > 0) b->Iterations(suite.calls);
        }
    }
    benchmark::internal::Benchmark* lookup =
        benchmark::RegisterBenchmark("room.radix/lookup", [](benchmark::State& state) {
            for (auto _ : state) {
                const qefgcvt::Radix radix = qefgcvt::locale_radix();
                benchmark::DoNotOptimize(radix);
            }
        });
    lookup->ComputeStatistics("min", bench::fastest);
    lookup->Iterations(options.max_calls > 0 ? options.max_calls : int64_t{1} << 20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::any_failed ? 1 : 0;
}
