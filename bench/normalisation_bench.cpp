// ns per scaling: normalisation.h's integer normalisation and rounding to the left against the
// same loops on the x87, over the same inputs.
//
// Names read SCALING.CLASS/PEER: normalise.large/integer is normalise() on magnitudes
// 1e300..1e4900, normalise.large/x87 the x87 loops from the built powers' checkpoints
// (built_powers.h) on the same values; tenths.CLASS/PEER rounds to the left by up to 40 places.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "built_powers.h"
#include "conversion.h"
#include "normalisation.h"

namespace {

// 65536 values per class: m * 10^e, m uniform in [1, 10), e uniform in the class, either sign,
// and for rounding to the left a count of places in -40..-1.
constexpr size_t kValues = 65536;
static_assert((kValues & (kValues - 1)) == 0, "cycled through with a mask");

struct Input {
    long double value;
    int ndigit;
    qefgcvt::Magnitude magnitude;  // of value, decoded before the timing as callers decode once
};

std::vector<Input> make_values(int min_exponent, int max_exponent, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(min_exponent, max_exponent);
    std::uniform_real_distribution<long double> significand(1.0L, 10.0L);
    std::vector<Input> values(kValues);
    for (Input& in : values) {
        in.value = significand(rng) * std::pow(10.0L, static_cast<long double>(exponent(rng)));
        if (rng() & 1) in.value = -in.value;
        in.ndigit = -1 - static_cast<int>(rng() % 40);
        const qefgcvt::Extended x = qefgcvt::decode(in.value);
        in.magnitude = {x.significand, x.exponent};
    }
    return values;
}

// The normalising loops of exponent_digits, in full precision: the exact range, else the
// checkpoints and the x87's products from there.
struct X87Scaled {
    long double value;
    int exponent;
};
X87Scaled x87_normalise(long double value) {
    const long double magnitude = std::fabs(value);
    int exponent = 0;
    long double power = 1.0L;
    if ((magnitude < 1.0L || magnitude >= 10.0L) &&
        qefgcvt::exact_range_exponent(magnitude, &exponent, &power))
        return {magnitude < 1.0L ? value * power : value / power, exponent};
    const int mode = qefgcvt::current_rounding_mode();
    int k = 0;
    if (magnitude < 1.0L) {
        qefgcvt::start_below_one(magnitude, mode, &k, &power);
        bool below_one;
        do {
            ++k;
            power = qefgcvt::next_power_of_ten(power, k, true);
            below_one = magnitude * power < 1.0L;
        } while (below_one && k < qefgcvt::kMaxDecimalExponent);
        return {value * power, -k};
    }
    if (magnitude < 10.0L) return {value, 0};
    qefgcvt::start_from_ten(magnitude, mode, &k, &power);
    while (k < qefgcvt::kMaxDecimalExponent) {
        const long double next = qefgcvt::next_power_of_ten(power, k + 1, true);
        if (!(next <= magnitude)) break;
        power = next;
        ++k;
    }
    return {value / power, k};
}

void normalise_integer(benchmark::State& state, const std::vector<Input>& values) {
    const qefgcvt::X87Arithmetic a = qefgcvt::x87_arithmetic(qefgcvt::x87_control_word());
    size_t i = 0;
    for (auto _ : state) {
        const Input& in = values[i];
        i = (i + 1) & (kValues - 1);
        benchmark::DoNotOptimize(qefgcvt::normalise(in.magnitude, in.value < 0.0L, a));
    }
}
void normalise_x87(benchmark::State& state, const std::vector<Input>& values) {
    size_t i = 0;
    for (auto _ : state) {
        const long double v = values[i].value;
        i = (i + 1) & (kValues - 1);
        benchmark::DoNotOptimize(x87_normalise(v));
    }
}

void tenths_integer(benchmark::State& state, const std::vector<Input>& values) {
    const qefgcvt::X87Arithmetic a = qefgcvt::x87_arithmetic(qefgcvt::x87_control_word());
    size_t i = 0;
    for (auto _ : state) {
        const Input& in = values[i];
        i = (i + 1) & (kValues - 1);
        benchmark::DoNotOptimize(qefgcvt::scale_by_tenths(in.magnitude, in.ndigit, a));
    }
}
void tenths_x87(benchmark::State& state, const std::vector<Input>& values) {
    size_t i = 0;
    for (auto _ : state) {
        const Input& in = values[i];
        i = (i + 1) & (kValues - 1);
        long double v = std::fabs(in.value);
        for (int ndigit = in.ndigit; ndigit < 0; ++ndigit) {
            const long double scaled = v * qefgcvt::kTenth;
            if (scaled < 1.0L) break;
            v = scaled;
        }
        benchmark::DoNotOptimize(v);
    }
}

struct Class {
    const char* name;
    int min_exponent, max_exponent;
};
constexpr Class kClasses[] = {{"typical", -20, 19}, {"large", 300, 4899}, {"small", -4900, -301}};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Input> inputs[std::size(kClasses)];  // alive while the benchmarks run
    for (size_t c = 0; c < std::size(kClasses); ++c) {
        inputs[c] = make_values(kClasses[c].min_exponent, kClasses[c].max_exponent, c + 1);
        const std::string name = kClasses[c].name;
        benchmark::RegisterBenchmark(("normalise." + name + "/integer").c_str(), normalise_integer, inputs[c]);
        benchmark::RegisterBenchmark(("normalise." + name + "/x87").c_str(), normalise_x87, inputs[c]);
        benchmark::RegisterBenchmark(("tenths." + name + "/integer").c_str(), tenths_integer, inputs[c]);
        benchmark::RegisterBenchmark(("tenths." + name + "/x87").c_str(), tenths_x87, inputs[c]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
