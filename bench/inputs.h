// The inputs every benchmark cycles over: fixed arrays of random values and digit counts, made
// once from a fixed seed, so every peer converts the same numbers in the same order and the
// branch predictor cannot learn the sequence.
//
// make_inputs({.min_exponent = -20, .max_exponent = 20, .min_ndigit = 0, .max_ndigit = 17}, 1)
// gives 1024 inputs such as {-3.0517...e-7, 12}: a value m x 10^e with m uniform in [1, 10),
// e uniform in [-20, 20] and a random sign, and a digit count uniform in [0, 17].
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

struct Input {
    long double value;
    int ndigit;  // places after the point, or significant digits
};

using Inputs = std::vector<Input>;

// 1024 inputs: many more than a branch history reaches back, and 32 KiB at 32 bytes an input,
// small beside the cost of a conversion when it misses the first-level cache.
inline constexpr size_t kInputCount = 1024;
static_assert((kInputCount & (kInputCount - 1)) == 0, "cycled through with a mask");

struct InputClass {
    int min_exponent;  // decimal exponents of the values, both ends included
    int max_exponent;
    int min_ndigit;    // digit counts, both ends included
    int max_ndigit;
    // Fixed notation of a tiny value: count the places from the value's first digit, so that
    // 1e-4000 with 3 asks for 4002 places and shows three significant digits.
    bool places_from_first_digit = false;
};

inline Inputs make_inputs(const InputClass& c, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(c.min_exponent, c.max_exponent);
    std::uniform_int_distribution<int> ndigit(c.min_ndigit, c.max_ndigit);
    std::uniform_real_distribution<long double> significand(1.0L, 10.0L);
    Inputs inputs(kInputCount);
    for (Input& in : inputs) {
        const int e = exponent(rng);
        in.value = significand(rng) * std::pow(10.0L, static_cast<long double>(e));
        if (rng() & 1) in.value = -in.value;
        in.ndigit = ndigit(rng);
        if (c.places_from_first_digit) in.ndigit += -e - 1;
    }
    return inputs;
}

}  // namespace bench
