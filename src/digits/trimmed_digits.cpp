#include "digits/trimmed_digits.h"

#include <cstdint>

#include "common/assert.h"
#include "arithmetic/bignum.h"
#include "arithmetic/binary_point.h"
#include "arithmetic/decimal.h"
#include "arithmetic/decimal_bignum.h"

namespace qefgcvt {

namespace {

// Takes the digits in order: those within the room into the buffer, and of all n the last that
// is not a zero and the last that is not a nine, which is all the rounding needs of the others.
class TrimmedDigits {
public:
    TrimmedDigits(int n, char* buf, size_t room) noexcept : buf_(buf), room_(room), n_(n) {}

    // How many of the next `most` digits are still wanted: none once n are taken, or once the
    // kept digits are sure to overflow the room (a zero and a nine beyond it).
    int wanted(int most) const noexcept {
        if (overflows()) return 0;
        return n_ - taken_ < most ? n_ - taken_ : most;
    }

    // The `count` <= 20 digits of `digits`, zero padded.
    void take(uint64_t digits, int count) noexcept {
        char text[20];
        QEFGCVT_ASSERT(count >= 1 && count <= 20 && taken_ + count <= n_);
        write_digits(digits, count, text);
        for (int i = 0; i < count; ++i, ++taken_) {
            const char digit = text[i];
            if (static_cast<size_t>(taken_) < room_) buf_[taken_] = digit;
            if (digit != '0') last_nonzero_ = taken_;
            if (digit != '9') last_nonnine_ = taken_;
            last_digit_ = digit - '0';
        }
    }

    // The count kept, or -1, once the source is done: it gave all n digits and `tail` lies
    // beyond them, or it ran out (all it has are taken, zeros follow).
    int finish(Tail tail, Direction direction, int* exponent) noexcept {
        if (overflows()) return -1;
        if (taken_ < n_) {  // zeros to the n-th digit, and nothing beyond
            last_nonnine_ = n_ - 1;
            last_digit_ = 0;
            tail = Tail::kZero;
        }
        int count;
        if (!rounds_up(tail, direction, (last_digit_ & 1) != 0)) {
            count = last_nonzero_ + 1;
        } else if (last_nonnine_ < 0) {  // 9...9 -> 10...0
            count = 1;
            ++*exponent;
            buf_[0] = '1';
            return 1;
        } else {
            count = last_nonnine_ + 1;
            if (static_cast<size_t>(count) <= room_) ++buf_[count - 1];
        }
        return static_cast<size_t>(count) <= room_ ? count : -1;
    }

private:
    bool overflows() const noexcept {
        return static_cast<size_t>(last_nonzero_ + 1) > room_ &&
               static_cast<size_t>(last_nonnine_ + 1) > room_;
    }

    char* buf_;
    size_t room_;
    int n_;
    int taken_ = 0;
    int last_nonzero_ = -1;
    int last_nonnine_ = -1;
    int last_digit_ = 0;
};

// The fraction's digits after those taken, nine at a time, then what lies beyond them.
Tail take_fraction(BinaryFraction& f, TrimmedDigits& digits) noexcept {
    for (int count; !f.is_zero() && (count = digits.wanted(kChunkDigits)) > 0;)
        digits.take(f.next_digits(static_cast<Limb>(kPowersOfTen[count])), count);
    return f.tail();
}

// An integer of 2^64 or more, digit by digit from its decimal words.
[[gnu::noinline]] int trimmed_long_integer(Magnitude v, int n, Direction direction, char* buf,
                                           size_t room, int* exponent) noexcept {
    const DecimalInteger integer(v.significand, v.exponent);
    const int length = integer.digits();
    TrimmedDigits digits(n, buf, room);
    for (int i = 0; i < length && digits.wanted(1) > 0; ++i)
        digits.take(static_cast<uint64_t>(integer.digit(i)), 1);
    *exponent = length - 1;
    return digits.finish(n < length ? integer.tail_after(n) : Tail::kZero, direction, exponent);
}

// A value below 2^64: the integer part's digits from a word, the fraction's from a big number.
[[gnu::noinline]] int trimmed_word_and_fraction(uint64_t integer, uint64_t fraction, int bits,
                                                int n, Direction direction, char* buf,
                                                size_t room, int* exponent) noexcept {
    TrimmedDigits digits(n, buf, room);
    if (integer != 0) {
        const int length = decimal_length(integer);
        *exponent = length - 1;
        const int count = digits.wanted(length);
        const uint64_t unit = kPowersOfTen[length - count];
        digits.take(integer / unit, count);
        if (count < length || fraction == 0) {
            const Tail tail =
                count == length ? Tail::kZero : tail_of(integer % unit, unit, fraction != 0);
            return digits.finish(tail, direction, exponent);
        }
        BinaryFraction f(fraction, bits);
        return digits.finish(take_fraction(f, digits), direction, exponent);
    }
    int zeros = surely_zero_places(fraction, bits);
    BinaryFraction f(fraction, bits, zeros);
    Limb first;
    while ((first = f.next_digits(10)) == 0) ++zeros;
    *exponent = -zeros - 1;
    digits.take(first, 1);
    return digits.finish(take_fraction(f, digits), direction, exponent);
}

// The count of the digits kept, -1 where they do not fit, and *exponent.
int trimmed_digits_at(Magnitude v, int n, Direction direction, char* buf, size_t room,
                      int* exponent) noexcept {
    if (v.exponent < 0) {
        const IntegerAndFraction parts = split_at_point(v.significand, -v.exponent);
        return trimmed_word_and_fraction(parts.integer, parts.fraction, parts.bits, n, direction,
                                         buf, room, exponent);
    }
    if (integer_fits_word(v.significand, v.exponent))
        return trimmed_word_and_fraction(v.significand << v.exponent, 0, 1, n, direction, buf,
                                         room, exponent);
    return trimmed_long_integer(v, n, direction, buf, room, exponent);
}

}  // namespace

DecimalDigits trimmed_significant_digits(Magnitude v, int n, Direction direction, char* buf,
                                         size_t room) noexcept {
    QEFGCVT_ASSERT(v.significand != 0 && n >= 1);
    int exponent = 0;
    const int count = trimmed_digits_at(v, n, direction, buf, room, &exponent);
    if (count < 0) return DecimalDigits::none();
    return DecimalDigits::of_text(buf, count, exponent);
}

}  // namespace qefgcvt
