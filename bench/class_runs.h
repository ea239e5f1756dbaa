// One run of a class under Google Benchmark, as every benchmark program here times it: the calls
// cycle through the class's pool (inputs.h) from its first input, each given one buffer, and a
// failed call stops the run with an error and makes the program fail. The fastest repetition is
// the figure the report reads.
//
// time_calls(state, inputs, [](const Input& in, char* buf, size_t size) { return convert(in,
// buf, size); }) makes state.max_iterations calls; record_distinct_inputs(state, inputs) then
// tells how many inputs of the pool they met.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "branch_misses.h"
#include "inputs.h"

namespace bench {

// The longest text of any input of the benchmarks, 4900 integer digits or 20 integer digits, a
// two-byte radix and 5000 places, with a sign and the terminator, rounded up to a power of two.
inline constexpr size_t kBufferBytes = 8192;

// Set when a conversion fails: its run stops with an error, and the program returns 1.
inline bool any_failed = false;

// The processor's branch-miss counter, when this machine offers one (branch_misses.h).
inline EventCounter& branch_misses() {
    static EventCounter counter;
    return counter;
}

// Makes state.max_iterations calls convert(input, buf, kBufferBytes) over the inputs in turn,
// cycling, which return false when the conversion fails; counts the branch misses a call where
// the counter is available.
template <typename Convert>
void time_calls(benchmark::State& state, const Inputs& inputs, Convert convert) {
    std::array<char, kBufferBytes> buf;
    const size_t mask = inputs.size() - 1;
    EventCounter& misses = branch_misses();
    if (misses.available()) misses.start();
    size_t i = 0;
    for (auto _ : state) {
        const Input& in = inputs[i];
        i = (i + 1) & mask;
        if (!convert(in, buf.data(), buf.size())) [[unlikely]] {
            std::fprintf(stderr, "fails on %La with %d\n", in.value, in.ndigit);
            state.SkipWithError("a conversion failed");
            any_failed = true;
            break;
        }
        benchmark::ClobberMemory();  // the text counts as used
    }
    if (misses.available()) {
        const int64_t count = misses.stop();
        if (count >= 0)
            state.counters["branch_misses"] = benchmark::Counter(
                static_cast<double>(count), benchmark::Counter::kAvgIterations);
    }
}

// The count of the pool's inputs that the run's calls met, as the counter distinct_inputs.
inline void record_distinct_inputs(benchmark::State& state, const Inputs& inputs) {
    const int64_t met =
        std::min<int64_t>(state.iterations(), static_cast<int64_t>(inputs.size()));
    state.counters["distinct_inputs"] = static_cast<double>(met);
}

// The fastest of the repetitions: on a shared machine the noise only ever adds time.
inline double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

}  // namespace bench
