// ab_bench: times qfcvt_r and qecvt_r of two builds of this library, loaded side by side
// (dlopen), on the main benchmark's input classes (bench/inputs.h, the same pools of 65536
// inputs bench/conversion_bench.cpp converts), so that both run in one process and the ratio
// of their times is read off.
//
//   ab_bench OLD.so NEW.so [--calls=N] [Google Benchmark flags]
//
// e.g. ab_bench old/libqefgcvt_r.so new/libqefgcvt_r.so --benchmark_repetitions=10
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// Benchmarks are named FORM.CLASS/LIB: fixed.typical/old is OLD's qfcvt_r on typical inputs,
// exponent.long100/new NEW's qecvt_r at 100 digits; FORM.typical_exact/LIB gives each call
// exactly the buffer its manual page asks for. A run cycles through its pool from the first
// input, as many calls as --benchmark_min_time takes or, with --calls=N, exactly N calls, so that
// OLD and NEW convert the very same inputs.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "loaded_library.h"

#include "inputs.h"

namespace {

using tools::Convert;
using tools::Library;

[[noreturn]] void die(const std::string& why) { tools::die("ab_bench", why); }
Library load(const char* path) { return tools::load_library(path, "ab_bench"); }

// Room for the longest text of any input: 4900 integer digits, or 20 and 5000 places, a radix.
constexpr size_t kBufferBytes = 8192;

struct NamedClass {
    const char* name;
    bench::InputClass inputs;
    bool exact;  // also run with the documented buffers
};

// The classes of bench/conversion_bench.cpp, with its seeds: 1 + i for the fixed classes, then
// on for the exponent ones.
constexpr NamedClass kFixedClasses[] = {
    {"typical", {-20, 19, 0, 17}, true},
    {"large", {300, 4899, 0, 17}, false},
    {"small", {-4900, -301, 1, 18, true}, false},
    {"long100", {-20, 19, 100, 100}, false},
    {"long5000", {-20, 19, 5000, 5000}, false},
};
constexpr NamedClass kExponentClasses[] = {
    {"typical", {-20, 19, 1, 19}, true},
    {"large", {300, 4899, 1, 19}, false},
    {"small", {-4900, -301, 1, 19}, false},
    {"long100", {-20, 19, 100, 100}, false},
    {"long5000", {-20, 19, 5000, 5000}, false},
};

// The bytes qfcvt_r(3) asks for at ndigit >= 0: the fixed-notation text of the magnitude, its
// integer digits (max(decpt, 1), decpt from OLD's own result), the radix and ndigit places, and
// the terminator. 1.5 at 2 places in the C locale: "1.50", 5 bytes.
uint32_t fixed_room(const Library& old_lib, const bench::Input& in) {
    std::array<char, kBufferBytes> buf;
    int decpt, sign;
    if (old_lib.fixed(in.value, in.ndigit, &decpt, &sign, buf.data(), buf.size()) != 0) return 0;
    const size_t radix = std::strlen(nl_langinfo(RADIXCHAR));
    return static_cast<uint32_t>(std::max(decpt, 1) +
                                 (in.ndigit > 0 ? radix + static_cast<size_t>(in.ndigit) : 0) + 1);
}

bool any_failed = false;

// Times the calls, from the first input on, each given the whole buffer or, when `exact`, the
// bytes its manual page asks for.
void time_calls(benchmark::State& state, Convert fn, const bench::Inputs& inputs, bool exact) {
    std::array<char, kBufferBytes> buf;
    const size_t mask = inputs.size() - 1;
    size_t i = 0;
    for (auto _ : state) {
        const bench::Input& in = inputs[i];
        i = (i + 1) & mask;
        int decpt, sign;
        if (fn(in.value, in.ndigit, &decpt, &sign, buf.data(), exact ? in.room : buf.size()) != 0)
            [[unlikely]] {
            uint64_t significand;
            uint16_t sign_exponent;
            std::memcpy(&significand, &in.value, 8);
            std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&in.value) + 8, 2);
            std::fprintf(stderr, "fails on %04x:%016llx with %d\n", sign_exponent,
                         static_cast<unsigned long long>(significand), in.ndigit);
            state.SkipWithError("a conversion failed");
            any_failed = true;
            break;
        }
        benchmark::ClobberMemory();  // the digits count as used
    }
}

// The fastest of the repetitions: on a shared machine the noise only ever adds time.
double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* paths[2] = {nullptr, nullptr};
    int given = 0;
    long long calls = 0;  // 0: as many as the minimum time takes
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--calls=")) {
            char* end = nullptr;
            errno = 0;
            calls = std::strtoll(argv[i] + 8, &end, 10);
            if (errno != 0 || *end != '\0' || calls <= 0) die("--calls takes a positive count");
        } else if (!arg.starts_with("--") && given < 2) {
            paths[given++] = argv[i];
        } else {
            die("usage: ab_bench OLD.so NEW.so [--calls=N] [benchmark flags]; not " +
                std::string(arg));
        }
    }
    if (given != 2) die("usage: ab_bench OLD.so NEW.so [--calls=N] [benchmark flags]");
    const Library libs[2] = {load(paths[0]), load(paths[1])};
    if (libs[0].handle == libs[1].handle)
        die("OLD and NEW are one file, loaded once: compare with a copy of it");
    benchmark::AddCustomContext("old", paths[0]);
    benchmark::AddCustomContext("new", paths[1]);

    struct Form {
        const char* name;
        std::vector<NamedClass> classes;
        uint64_t first_seed;
        bool fixed;
    };
    const Form forms[] = {
        {"fixed", {std::begin(kFixedClasses), std::end(kFixedClasses)}, 1, true},
        {"exponent", {std::begin(kExponentClasses), std::end(kExponentClasses)},
         1 + std::size(kFixedClasses), false},
    };
    std::vector<bench::Inputs> pools;  // kept until the benchmarks have run
    pools.reserve(std::size(kFixedClasses) + std::size(kExponentClasses));
    for (const Form& form : forms) {
        for (size_t c = 0; c < form.classes.size(); ++c) {
            const NamedClass& named = form.classes[c];
            pools.push_back(bench::make_inputs(named.inputs, form.first_seed + c, bench::kInputCount));
            bench::Inputs* inputs = &pools.back();
            if (named.exact)
                for (bench::Input& in : *inputs)
                    in.room = form.fixed ? fixed_room(libs[0], in) : bench::exponent_room(in);
            for (bool exact : {false, true}) {
                if (exact && !named.exact) continue;
                for (int l = 0; l < 2; ++l) {
                    const std::string name = std::string(form.name) + "." + named.name +
                                             (exact ? "_exact" : "") + (l == 0 ? "/old" : "/new");
                    const Convert fn = form.fixed ? libs[l].fixed : libs[l].exponent;
                    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
                        name.c_str(), [fn, inputs, exact](benchmark::State& state) {
                            time_calls(state, fn, *inputs, exact);
                        });
                    b->ComputeStatistics("min", fastest);
                    if (calls > 0) b->Iterations(calls);
                }
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return any_failed ? 1 : 0;
}
