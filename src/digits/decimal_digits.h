// The digits engine's one answer: `count` decimal digits d.ddd and the decimal exponent of the
// first, as the digits of one word where the fast path made them, else as text. The first n
// significant digits, the same less their trailing zeros and the shortest digits all come so.
//
// DecimalDigits::of_word(15, 2, 0) is 1.5 as the word 15; of_text("15", 2, 0) the same as text;
// DecimalDigits::none() says the text did not fit.
#pragma once

#include <cstdint>

#include "common/assert.h"

namespace qefgcvt {

struct DecimalDigits {
    const char* text;  // the digits at text[0 .. count), or nullptr where they are word's
    uint64_t word;     // with text nullptr: count <= 19 digits, in [10^(count - 1), 10^count)
    int count;         // of the digits, with any trailing zeros the question keeps; -1: none
    int exponent;      // of the first digit

    static DecimalDigits of_word(uint64_t word, int count, int exponent) noexcept {
        QEFGCVT_ASSERT(count >= 1 && count <= 19);
        return {nullptr, word, count, exponent};
    }
    static DecimalDigits of_text(const char* text, int count, int exponent) noexcept {
        QEFGCVT_ASSERT(text != nullptr && count >= 1);
        return {text, 0, count, exponent};
    }
    // No digits: the room the caller gave does not hold them.
    static DecimalDigits none() noexcept { return {nullptr, 0, -1, 0}; }

    bool in_word() const noexcept { return text == nullptr; }
    bool made() const noexcept { return count >= 0; }
};

}  // namespace qefgcvt
