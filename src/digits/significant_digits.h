// The leading significant digits of a magnitude, correctly rounded in a direction, and the
// decimal exponent of the rounded value: d.ddd x 10^e. A fast path to nearest, then the exact
// path: its exponent comes settled from decimal_exponent.h, its digits from the native
// formatter's fixed digits at the places that leave n of them, or, for values of 10^n and more,
// from the integer part rounded at its n-th digit (in a word below 2^64, else on its big
// decimal integer).
//
// significant_digits({0xC000000000000000, -63} (1.5), 1, kNearestEven, buf, 8) is the word 2
// with exponent 0; 9.96 with 2 digits 10, exponent 1; 2^64 with 3 digits 184, exponent 19;
// 2^-16445 with 4 digits 3645, exponent -4951; toward zero, 1.5 with 1 digit the text "1".
#pragma once

#include <cstddef>

#include "common/assert.h"
#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "digits/decimal_digits.h"
#include "digits/fast_significant_digits.h"

namespace qefgcvt {

// The most significant digits any magnitude has: (2^63 - 1) * 2^-16445, the largest denormal,
// from its first digit at 10^-4932 down to its last at 10^-16445. Beyond them all are zeros.
inline constexpr int kMaxSignificantDigits = 16445 - 4932 + 1;
static_assert(kMaxSignificantDigits == 11514);

// The bytes the digits' buffer holds for n digits: they are made there as the digits at the
// places that leave n of them, which may come one too many where the exponent is the lower
// one of two, and one more where they carry, with a terminator.
constexpr size_t significant_digits_room(int n) noexcept { return static_cast<size_t>(n) + 4; }

// The exact path of significant_digits below, for any n and direction.
int exact_significant_digits(Magnitude v, int n, Direction direction, char* buf,
                             size_t bytes) noexcept;

// The engine's one choice for the first n significant digits, for v > 0 and
// 1 <= n <= kMaxSignificantDigits rounded in `direction`: the fast path answers to nearest at up
// to 19 digits, where the 128-bit scaling decides them (fast_significant_digits.h), with the
// digits as a word in *d; false where it does not, and the exact path answers.
[[gnu::always_inline]] inline bool fast_answer(Magnitude v, int n, Direction direction,
                                               DecimalDigits* d) noexcept {
    uint64_t word;
    int exponent;
    if (direction != Direction::kNearestEven || n > kMaxFastSignificantDigits ||
        !fast_significant_integer(v, n, &word, &exponent))
        return false;
    *d = DecimalDigits::of_word(word, n, exponent);
    return true;
}

// The first n significant digits: the fast answer, else the exact one as text at buf[0 .. n),
// buf holding `bytes` >= significant_digits_room(n) (the digits are made there and may take all
// of them). Inline: the callers keep the answer in registers.
[[gnu::always_inline]] inline DecimalDigits significant_digits(Magnitude v, int n,
                                                               Direction direction, char* buf,
                                                               size_t bytes) noexcept {
    DecimalDigits d;
    if (fast_answer(v, n, direction, &d)) [[likely]] return d;
    return DecimalDigits::of_text(buf, n, exact_significant_digits(v, n, direction, buf, bytes));
}

namespace significant_detail {
// The exact answer of n <= kMost digits, made on this function's stack, laid out.
template <int kMost, class LayOut>
[[gnu::noinline]] auto laid_out_exactly(Magnitude v, int n, Direction direction,
                                        LayOut lay_out) noexcept {
    QEFGCVT_ASSERT(n <= kMost);
    char text[significant_digits_room(kMost)];
    const int exponent = exact_significant_digits(v, n, direction, text, sizeof text);
    return lay_out(DecimalDigits::of_text(text, n, exponent));
}
}  // namespace significant_detail

// lay_out(the first n <= kMost significant digits), as significant_digits answers: the fast
// answer inline, the exact one and its layout out of line, on a stack of its own that holds
// significant_digits_room(kMost) bytes of text, so that the fast path makes no call.
template <int kMost, class LayOut>
[[gnu::always_inline]] inline auto laid_out_significant_digits(Magnitude v, int n,
                                                               Direction direction,
                                                               LayOut lay_out) noexcept {
    DecimalDigits d;
    if (fast_answer(v, n, direction, &d)) [[likely]] return lay_out(d);
    return significant_detail::laid_out_exactly<kMost>(v, n, direction, lay_out);
}

}  // namespace qefgcvt
