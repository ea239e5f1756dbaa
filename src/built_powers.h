// The powers of ten that exponent notation's normalising loops build, as long doubles for the
// loops that run on the x87 itself: P_0 = 1 and P_k = P_(k - 1) * 10, each product rounded in
// the caller's mode, up to P_4932 (powers_of_ten.h builds them in integers). The loops look for
// the greatest k with P_k <= v (v >= 10) or the least k with v * P_k >= 1 (v < 1); what is here
// lets them start next to that k instead of at P_0:
// - for 10^-27 < v < 10^27 the k itself, since P_0 .. P_27 are exact (exact_range_exponent);
// - elsewhere a checkpoint: powers_of_ten.h's P_k at every 16th k, so that at most 15 products
//   remain where the plain loops take up to 4932.
// Both hold only while long double arithmetic keeps all 64 bits; a caller may narrow it.
//
// checkpoint_chain(FE_UPWARD)[4] is P_64 away from zero, 0xc.2781f49ffcfa6e8p+209.
#pragma once

#include <array>
#include <cfenv>
#include <cstdint>

#include "extended.h"
#include "powers_of_ten.h"
#include "rounding.h"

namespace qefgcvt {

// 10^0 .. 10^27 as long doubles, the very values that the loops build in any mode.
inline constexpr std::array<long double, kMaxExactPowerOfTen + 1> kExactPowersOfTen = [] {
    std::array<long double, kMaxExactPowerOfTen + 1> powers{};
    long double power = 1.0L;
    for (long double& p : powers) {
        p = power;
        power *= 10.0L;  // exact
    }
    return powers;
}();

// P_k from P_(k - 1): from the table while it holds, by the loops' own product beyond.
inline long double next_power_of_ten(long double previous, int k, bool full_precision) noexcept {
    return full_precision && k <= kMaxExactPowerOfTen ? kExactPowersOfTen[k] : previous * 10.0L;
}

// The loops' result for 10^-27 < magnitude < 10^27 in full precision, found from the binary
// exponent instead of by stepping: a first guess about |e| * log10(2) is at most one step off.
// Declines (returns false) outside that range.
inline bool exact_range_exponent(long double magnitude, int* exponent, long double* power) noexcept {
    // The loop below one stops by 10^27 exactly when this product, its own test, reaches 1.
    if (!(magnitude * kExactPowersOfTen[kMaxExactPowerOfTen] >= 1.0L &&
          magnitude < kExactPowersOfTen[kMaxExactPowerOfTen]))
        return false;
    const int binary = decode(magnitude).exponent + (kSignificandBits - 1);  // normal: as ilogb
    int k = floor_log10_of_power_of_two(binary < 0 ? -binary : binary);
    if (magnitude < 1.0L) {
        // The least k >= 1 with magnitude * 10^k >= 1 (rounded as the loop rounds it).
        if (k < 1) k = 1;
        while (k > 1 && !(magnitude * kExactPowersOfTen[k - 1] < 1.0L)) --k;
        while (magnitude * kExactPowersOfTen[k] < 1.0L) ++k;
        *exponent = -k;
    } else {
        // The greatest k >= 1 with 10^k <= magnitude, for magnitude >= 10.
        if (k < 1) k = 1;
        while (k > 1 && kExactPowersOfTen[k] > magnitude) --k;
        while (kExactPowersOfTen[k + 1] <= magnitude) ++k;
        *exponent = k;
    }
    *power = kExactPowersOfTen[k];
    return true;
}

// ---- checkpoints ----

inline constexpr int kCheckpointSpacing = 1 << kFullSpacingLog2;
inline constexpr int kCheckpoints = (kMaxDecimalExponent >> kFullSpacingLog2) + 1;  // to P_4928

// significand * 2^exponent, exactly, by products with powers of two (which round nothing).
constexpr long double to_long_double(Normalised p) {
    long double v = static_cast<long double>(p.significand);
    long double scale = 2.0L;
    for (int n = p.exponent < 0 ? -p.exponent : p.exponent; n != 0;) {
        if ((n & 1) != 0) v = p.exponent < 0 ? v / scale : v * scale;
        n >>= 1;
        if (n != 0) scale *= scale;
    }
    return v;
}

using Checkpoints = std::array<long double, kCheckpoints>;

constexpr Checkpoints long_double_checkpoints(const PowerCheckpoints<kFullSpacingLog2>& chain) {
    Checkpoints table{};
    for (int j = 0; j < kCheckpoints; ++j) table[j] = to_long_double(chain[j]);
    return table;
}

inline constexpr std::array<Checkpoints, 3> kCheckpointChains = {
    long_double_checkpoints(kFullChains[0]), long_double_checkpoints(kFullChains[1]),
    long_double_checkpoints(kFullChains[2])};

// The chain that the loops build under `mode`, a rounding mode as fegetround() gives it.
inline const Checkpoints& checkpoint_chain(int mode) noexcept {
    return kCheckpointChains[mode == FE_TONEAREST ? 0 : mode == FE_UPWARD ? 1 : 2];
}

// The checkpoint index where a magnitude sits, give or take one, from its binary exponent.
inline int checkpoint_guess(long double magnitude) noexcept {
    const int binary = decode(magnitude).exponent + (kSignificandBits - 1);
    const int j = floor_log10_of_power_of_two(binary < 0 ? -binary : binary) / kCheckpointSpacing;
    return j < kCheckpoints ? j : kCheckpoints - 1;
}

// Where the loop from ten may start for magnitude >= 10: the greatest checkpoint k with
// P_k <= magnitude, and P_k; k = 1 and P_1 = 10 below the first.
inline void start_from_ten(long double magnitude, int mode, int* k, long double* power) noexcept {
    const Checkpoints& chain = checkpoint_chain(mode);
    int j = checkpoint_guess(magnitude);
    while (j + 1 < kCheckpoints && chain[j + 1] <= magnitude) ++j;
    while (j > 0 && chain[j] > magnitude) --j;
    *k = j > 0 ? j * kCheckpointSpacing : 1;
    *power = j > 0 ? chain[j] : 10.0L;
}

// Where the loop below one may start for magnitude < 1: the greatest checkpoint k with
// magnitude * P_k < 1 once rounded, and P_k; the loop goes on from P_(k + 1).
inline void start_below_one(long double magnitude, int mode, int* k, long double* power) noexcept {
    const Checkpoints& chain = checkpoint_chain(mode);
    int j = checkpoint_guess(magnitude);
    while (j + 1 < kCheckpoints && magnitude * chain[j + 1] < 1.0L) ++j;
    while (j > 0 && !(magnitude * chain[j] < 1.0L)) --j;
    *k = j * kCheckpointSpacing;
    *power = chain[j];
}

}  // namespace qefgcvt
