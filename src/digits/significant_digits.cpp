#include "digits/significant_digits.h"

#include <cstdint>

#include "common/assert.h"
#include "arithmetic/binary_point.h"
#include "arithmetic/decimal.h"
#include "arithmetic/decimal_bignum.h"
#include "digits/decimal_exponent.h"
#include "digits/digits.h"

namespace qefgcvt {

namespace {

// An integer part in a word with more than n digits, and whether a fraction follows it, rounded
// at its n-th digit: n digits at buf, and the exponent.
int rounded_word(uint64_t integer, bool fraction, int n, Direction direction, char* buf) noexcept {
    const int digits = decimal_length(integer);
    QEFGCVT_ASSERT(n >= 1 && digits > n);
    const uint64_t unit = kPowersOfTen[digits - n];
    uint64_t leading = integer / unit;
    const Tail tail = tail_of(integer % unit, unit, fraction);
    leading += rounds_up(tail, direction, (leading & 1) != 0);
    int exponent = digits - 1;
    if (leading == kPowersOfTen[n]) {  // 99.9 -> 100
        leading /= 10;
        ++exponent;
    }
    write_digits(leading, n, buf);
    return exponent;
}

// An integer of 2^64 or more, with more than n digits, rounded at its n-th digit.
[[gnu::noinline]] int rounded_long_integer(Magnitude v, int n, Direction direction,
                                           char* buf) noexcept {
    const DecimalInteger integer(v.significand, v.exponent);
    const int digits = integer.digits();
    QEFGCVT_ASSERT(digits > n);
    integer.write_leading(n, buf);
    int exponent = digits - 1;
    if (rounds_up(integer.tail_after(n), direction, ((buf[n - 1] - '0') & 1) != 0))
        round_up(buf, n, &exponent);
    return exponent;
}

// v >= 10^n: its integer part rounded at its n-th digit.
int rounded_integer_part(Magnitude v, int n, Direction direction, char* buf) noexcept {
    if (v.exponent < 0) {
        const IntegerAndFraction parts = split_at_point(v.significand, -v.exponent);
        return rounded_word(parts.integer, parts.fraction != 0, n, direction, buf);
    }
    if (integer_fits_word(v.significand, v.exponent))
        return rounded_word(v.significand << v.exponent, false, n, direction, buf);
    return rounded_long_integer(v, n, direction, buf);
}

// Whether digits[0 .. count) are all '0'.
bool only_zeros(const char* digits, int count) noexcept {
    for (int i = 0; i < count; ++i)
        if (digits[i] != '0') return false;
    return true;
}

}  // namespace

int exact_significant_digits(Magnitude v, int n, Direction direction, char* buf,
                             size_t bytes) noexcept {
    QEFGCVT_ASSERT(v.significand != 0 && n >= 1 && n <= kMaxSignificantDigits &&
                   bytes >= significant_digits_room(n));
    // The exponent is floor(log10 v) or, unsettled, one less: then the fixed digits come one
    // too many (two where they carry) and the next exponent is the answer. n + 1 digits 10...0
    // are a carry to the next power of ten, whichever: v rounded at n digits is that power too.
    for (int exponent = decimal_exponent(v).value;; ++exponent) {
        const int places = n - 1 - exponent;
        if (places < 0) return rounded_integer_part(v, n, direction, buf);
        // At most n + 2 digits (one more for the lower exponent, one for a carry) and the
        // terminator: within the room, so that the digits always come.
        const PlacedDigits placed =
            digits_at_places(v, direction, DigitRoom::unbounded(places, bytes), buf);
        QEFGCVT_ASSERT(placed.status == 0);
        terminated_at_front(placed, buf);
        const int count = placed.count;
        if (count == n) return exponent;
        if (count == n + 1 && buf[0] == '1' && only_zeros(buf + 1, n)) return exponent + 1;
    }
}

}  // namespace qefgcvt
