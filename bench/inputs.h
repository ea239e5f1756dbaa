// The inputs of the benchmarks: for each class a pool of random values and digit counts, made
// from a fixed seed, so that every peer converts the same numbers in the same order. A run
// cycles through its pool from the first input; the pools are large enough that the branch
// predictor cannot learn them (bench/report.sh shows that a pool twice as large gives the same
// figures).
//
// make_inputs({.min_exponent = -20, .max_exponent = 20, .min_ndigit = 0, .max_ndigit = 17}, 1,
// kInputCount) gives 65536 inputs such as {-3.0517...e-7, 12}: a value m x 10^e with m uniform
// in [1, 10), e uniform in [-20, 20] and a random sign, and a digit count uniform in [0, 17].
#pragma once

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace bench {

struct Input {
    long double value;
    int ndigit;     // places after the point, or significant digits
    uint32_t room;  // the buffer bytes the manual page asks for this input, 0 when not needed
};

using Inputs = std::vector<Input>;

// 65536 distinct inputs a class, 2^16: far more than a branch history reaches back (the report
// runs the classes once more on pools twice as large, to show that no figure moves), and 2 MiB
// at 32 bytes an input, which the last-level cache holds and a run reads in order.
inline constexpr size_t kInputCount = size_t{1} << 16;

constexpr bool is_power_of_two(size_t n) { return n != 0 && (n & (n - 1)) == 0; }
static_assert(is_power_of_two(kInputCount), "cycled through with a mask");

struct InputClass {
    int min_exponent;  // decimal exponents of the values, both ends included
    int max_exponent;
    int min_ndigit;    // digit counts, both ends included
    int max_ndigit;
    // Fixed notation of a tiny value: count the places from the value's first digit, so that
    // 1e-4000 with 3 asks for 4002 places and shows three significant digits.
    bool places_from_first_digit = false;
};

// count inputs; the first n of them are the same for any count of at least n.
inline Inputs make_inputs(const InputClass& c, uint64_t seed, size_t count) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(c.min_exponent, c.max_exponent);
    std::uniform_int_distribution<int> ndigit(c.min_ndigit, c.max_ndigit);
    std::uniform_real_distribution<long double> significand(1.0L, 10.0L);
    Inputs inputs(count);
    for (Input& in : inputs) {
        const int e = exponent(rng);
        in.value = significand(rng) * std::pow(10.0L, static_cast<long double>(e));
        if (rng() & 1) in.value = -in.value;
        in.ndigit = ndigit(rng);
        if (c.places_from_first_digit) in.ndigit += -e - 1;
        in.room = 0;
    }
    return inputs;
}

// The bytes qfcvt_r(3) asks for (BUFFER SIZE) when ndigit >= 0: the whole fixed-notation text
// of the magnitude at ndigit places, in the locale in force, and its terminator.
inline uint32_t fixed_room(const Input& in) {
    const int length = std::snprintf(nullptr, 0, "%.*Lf", in.ndigit, std::fabs(in.value));
    return length < 0 ? 0 : static_cast<uint32_t>(length) + 1;
}

// The bytes qecvt_r(3) asks for (BUFFER SIZE): ndigit + r + 2 for ndigit >= 2, with r the
// bytes of the locale's radix character (ndigit + 3 in the "C" locale), 3 for one digit and
// 1 for none.
inline uint32_t exponent_room(const Input& in) {
    if (in.ndigit <= 0) return 1;
    if (in.ndigit == 1) return 3;
    const size_t radix = std::strlen(std::localeconv()->decimal_point);
    return static_cast<uint32_t>(static_cast<size_t>(in.ndigit) + radix + 2);
}

}  // namespace bench
