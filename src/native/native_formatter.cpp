/*
 * Writes the fixed-point text of a decoded value and, for exponent notation, its digits and
 * decimal exponent. Fixed text tries 64/128-bit arithmetic first and falls back to big-number
 * arithmetic where that declines. The length is settled before the buffer is touched, so a text
 * that does not fit leaves it unchanged and still reports its length as snprintf would.
 */
#include "native/native_formatter.h"

#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "common/locale_radix.h"
#include "native/decimal.h"
#include "native/exact_digits.h"
#include "native/fast_fixed.h"
#include "native/text_layout.h"

namespace qefgcvt {

namespace {

int non_finite_text(const Decoded& v, char* buf, size_t len) noexcept {
    const bool infinite = v.kind == Decoded::Kind::kInfinity;
    const char* text = infinite ? (v.negative ? "-inf" : "inf") : (v.negative ? "-nan" : "nan");
    const size_t length = std::strlen(text);
    // length + 1 takes the terminator along, so "-inf" needs len >= 5.
    if (fits(length, len)) std::memcpy(buf, text, length + 1);
    return static_cast<int>(length);
}

int fast_text(const FixedDecimal& d, Layout layout, char* buf, size_t len) noexcept {
    // d is already rounded, so its carry counts here: 9.99 at one place arrives as {10, 0} and
    // takes two integer digits.
    layout.integer_digits = decimal_length(d.integer);
    const uint64_t length = layout.length();
    if (!fits(length, len)) return text_length(length);
    layout.frame(buf);
    write_digits(d.integer, layout.integer_digits, buf);
    write_digits(d.fraction, layout.precision, layout.fraction(buf));
    return text_length(length);
}

}  // namespace

int NativeFormatter::fixed(const Decoded& v, int precision, Direction direction, char* buf,
                           size_t len) noexcept {
    if (!v.finite()) return non_finite_text(v, buf, len);
    QEFGCVT_ASSERT(!v.negative && precision >= 0);
    const Layout layout{0, precision, locale_radix()};

    FixedDecimal fast;
    if (fast_fixed(v.significand, v.exponent, precision, direction, &fast))
        return fast_text(fast, layout, buf, len);
    // ---- declined: the exact path answers everything ----
    if (v.exponent >= 0) return exact_integer_text(v.significand, v.exponent, layout, buf, len);
    // Only this branch needs direction: with exponent >= 0 the value is an integer and nothing is
    // rounded.
    return exact_fraction_text(v.significand, v.exponent, layout, direction, buf, len);
}

int NativeFormatter::scientific_exponent(const Decoded& v, int ndigit, Direction direction,
                                         char* buf, size_t /*len*/) noexcept {
    QEFGCVT_ASSERT(v.finite() && !v.negative && !v.zero());
    return exact_scientific_digits(v.significand, v.exponent, ndigit, direction, buf);
}

}  // namespace qefgcvt
