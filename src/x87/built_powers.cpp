// The built powers' tables (built_powers.h), each built and proved here, once.
#include "x87/built_powers.h"

namespace qefgcvt {

namespace {

constexpr bool times_ten_exact_holds(uint64_t s) {
    const Unrounded a = times_ten_exact({s, 0}), b = times({s, 0}, kTen);
    return a.significand == b.significand && a.exponent == b.exponent && a.beyond == b.beyond;
}
static_assert(times_ten_exact_holds(kIntegerBit) && times_ten_exact_holds(UINT64_MAX) &&
              times_ten_exact_holds(0xCCCCCCCCCCCCCCCC) && times_ten_exact_holds(0xCCCCCCCCCCCCCCCD) &&
              times_ten_exact_holds(0xCCCCCCCCCCCCCCCB) && times_ten_exact_holds(0xFA00000000000003) &&
              times_ten_exact_holds(0x8000000000000001));

template <int kSpacingLog2>
constexpr PowerCheckpoints<kSpacingLog2> checkpoints_of(Direction direction, int bits) {
    PowerCheckpoints<kSpacingLog2> table{};
    Normalised p = kExactScales[0].value;
    const auto round = [=](Unrounded u) { return rounded(u, direction, bits); };
    for (int k = 0; k <= kMaxDecimalExponent; ++k, p = times_ten(p, round)) {
        if (k % (1 << kSpacingLog2) != 0) continue;
        table.significands[k >> kSpacingLog2] = p.significand;
        table.exponents[k >> kSpacingLog2] = static_cast<int16_t>(p.exponent);
    }
    return table;
}

// The checkpoints, then one walk along the chain for each P_k's difference from lead_k, and
// the corrections from those.
constexpr FullChain full_chain_of(Direction direction) {
    FullChain chain{checkpoints_of<kFullSpacingLog2>(direction, 64), {}, 0};
    const auto round = [=](Unrounded u) { return rounded(u, direction, 64); };
    std::array<int, kMaxDecimalExponent + 1> errors{};  // P_k - lead_k, in units of the last bit
    Normalised p = kExactScales[0].value;
    for (int k = 0; k <= kMaxDecimalExponent; ++k, p = times_ten(p, round)) {
        const uint64_t lead = lead_of_power(chain.checkpoints, k).significand;
        errors[k] = static_cast<int>(static_cast<int64_t>(p.significand - lead));
        if (-errors[k] > chain.bias) chain.bias = -errors[k];
    }
    for (int k = 0; k <= kMaxDecimalExponent; ++k)
        chain.corrections[k >> 1] |=
            static_cast<uint8_t>(((errors[k] + chain.bias) & 15) << (4 * (k & 1)));
    return chain;
}

// A constant for each direction, each within a compiler's budget for evaluating one.
template <Direction kDirection>
constexpr FullChain kFullChainOf = full_chain_of(kDirection);

}  // namespace

constexpr std::array<FullChain, 3> kFullChains = {kFullChainOf<Direction::kNearestEven>,
                                                  kFullChainOf<Direction::kAwayFromZero>,
                                                  kFullChainOf<Direction::kTowardZero>};

// By precision (24, 53 bits), then direction.
constexpr std::array<std::array<PowerCheckpoints<kNarrowSpacingLog2>, 3>, 2> kNarrowChains = {{
    {checkpoints_of<kNarrowSpacingLog2>(Direction::kNearestEven, 24),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kAwayFromZero, 24),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kTowardZero, 24)},
    {checkpoints_of<kNarrowSpacingLog2>(Direction::kNearestEven, 53),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kAwayFromZero, 53),
     checkpoints_of<kNarrowSpacingLog2>(Direction::kTowardZero, 53)},
}};


// ---- reaching one ----

namespace {

// For k <= 27 and each direction, the least m with m * 10^k rounding to 1 or more at 64 bits,
// so that one comparison tells whether a power reaches one: bisected over the significands of
// 10^-k's binade, 2^(-a - 1) < 10^-k < 2^-a for 2^a < 10^k < 2^(a + 1), whose largest reaches
// one (it exceeds 10^-k) and whose least does not (2^-a-1 * 10^k < 1 - 2^-64 for k >= 1), as
// the table's proof below checks.
constexpr Normalised least_reaching_one(int k, Direction direction) {
    const Normalised power = kExactScales[k].value;
    const int exponent = -power.exponent - 127;  // a = power.exponent + 63, less 1 and 63
    const auto reaches = [&](uint64_t s) {
        return at_least_one(rounded(times({s, exponent}, power), direction, 64));
    };
    uint64_t below = kIntegerBit, at = UINT64_MAX;  // !reaches(below), reaches(at)
    if (reaches(below) || !reaches(at)) return {0, 0};  // no significand: the proof fails
    while (at - below > 1) {
        const uint64_t middle = below + (at - below) / 2;
        (reaches(middle) ? at : below) = middle;
    }
    return {at, exponent};
}
constexpr ReachThresholds reach_thresholds(Direction direction) {
    ReachThresholds table{};
    for (int k = 1; k <= kMaxExactPowerOfTen; ++k) table[k] = least_reaching_one(k, direction);
    return table;
}
}  // namespace

// By direction: to nearest, away from zero, toward zero; 3 x 28 entries.
constexpr std::array<ReachThresholds, 3> kReachThresholds = {
    reach_thresholds(Direction::kNearestEven), reach_thresholds(Direction::kAwayFromZero),
    reach_thresholds(Direction::kTowardZero)};

namespace {

// ---- the proofs ----

// Each reciprocal r of d has (2^64 + r) * d <= 2^128 - 1 < (2^64 + r + 1) * d.
constexpr bool reciprocals_hold() {
    for (const ExactPowerOfTen& p : kExactScales) {
        const uint64_t d = p.value.significand;
        const Uint128 product = multiply(p.reciprocal, d);
        const uint64_t high = product.high + d;  // of (2^64 + r) * d
        if (high < d) return false;              // past 2^128
        const bool carry = product.low + d < d;  // adding one more d
        if (!(carry && high == UINT64_MAX)) return false;
    }
    return true;
}
static_assert(reciprocals_hold());

// The chains' exact beginnings, as narrowed_chain states them: P_0 .. P_exact keep every bit in
// every direction (so each chain starts with kExactScales' values), and P_(exact + 1) does not.
constexpr bool exact_below(int bits, int exact) {
    for (int k = 0; k <= kMaxExactPowerOfTen; ++k) {
        const uint64_t significand = kExactScales[k].value.significand;
        const bool fits = bits == 64 || (significand << bits) == 0;
        if (fits != (k <= exact)) return false;
    }
    return true;
}
static_assert(exact_below(64, 27) && exact_below(53, 22) && exact_below(24, 10));

// Every P_k of the full-precision chains is the chain's own, from each chain walked product by
// product; and the values for k = 64 above.
template <Direction kDirection>
constexpr bool full_chain_holds() {
    constexpr Rounding<64, kDirection> round{};
    Normalised p = kExactScales[0].value;
    for (int k = 0; k <= kMaxDecimalExponent; ++k, p = times_ten(p, round)) {
        const Normalised q = full_chain_power(kFullChainOf<kDirection>, k);
        if (q.significand != p.significand || q.exponent != p.exponent) return false;
    }
    return true;
}
static_assert(full_chain_holds<Direction::kNearestEven>());
static_assert(full_chain_holds<Direction::kAwayFromZero>());
static_assert(full_chain_holds<Direction::kTowardZero>());
static_assert(full_chain_power(kFullChainOf<Direction::kNearestEven>, 64).significand ==
                  0xC2781F49FFCFA6D6 &&
              full_chain_power(kFullChainOf<Direction::kNearestEven>, 64).exponent == 149);
static_assert(full_chain_power(kFullChainOf<Direction::kAwayFromZero>, 64).significand ==
              0xC2781F49FFCFA6E8);
static_assert(full_chain_power(kFullChainOf<Direction::kTowardZero>, 64).significand ==
              0xC2781F49FFCFA6C5);


constexpr bool reach_thresholds_hold() {
    for (const ReachThresholds& table : kReachThresholds)
        for (int k = 1; k <= kMaxExactPowerOfTen; ++k)
            if (table[k].significand == 0 || (k > 1 && !less(table[k], table[k - 1]))) return false;
    return true;
}
static_assert(reach_thresholds_hold());

}  // namespace

}  // namespace qefgcvt
