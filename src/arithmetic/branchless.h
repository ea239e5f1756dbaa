// A choice between two integers made with a mask, never a branch: for conditions that the data
// decide as often one way as the other, which no branch predictor guesses, and without the
// store and reload that indexing a pair in memory costs.
//
// choose(true, 3, 4) is 3; choose(false, uint64_t{3}, uint64_t{4}) is 4.
#pragma once

#include <type_traits>

namespace qefgcvt {

template <class T>
inline constexpr T choose(bool condition, T if_true, T if_false) noexcept {
    static_assert(std::is_integral_v<T>);
    using Bits = std::make_unsigned_t<T>;
    const Bits mask = Bits{0} - Bits{condition};
    const Bits a = static_cast<Bits>(if_true), b = static_cast<Bits>(if_false);
    return static_cast<T>(b ^ ((a ^ b) & mask));
}

}  // namespace qefgcvt
