// The one decimal layout of to_chars: digits (count of them, the decimal exponent of the first)
// as fixed or scientific text, written two ways. The exact layouts write no byte beyond the
// text. The roomy ones, for at most 21 digits where the buffer is roomy, move the digits in
// copies of 24 bytes and write the exponent in fixed stores: they may write past the text's end
// but never kRoomyBytes or more from its start, the one rule of every fast layout of to_chars
// (fixed_layout.h's too), checked by roomy(); they read up to 24 bytes from each digit on (the
// digits' buffer holds that much).
//
// exact_fixed(out, last, "15", 2, -3) and roomy_fixed(out, "15", 2, -3) write "0.0015";
// exact_scientific(out, last, "15", 2, true, 0) writes "1.5e+00";
// roomy_scientific(out, "15", 2, 0) writes "1.5e+00", and roomy_scientific_of(out, 15, 2, 2, 0)
// too; roomy_fixed(out, "12", 2, 4) writes "12000".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/assert.h"
#include "arithmetic/branchless.h"
#include "arithmetic/decimal.h"
#include "digits/digits.h"
#include "to_chars/exponent_text.h"

namespace qefgcvt::to_chars {

// The bytes from a text's start that a fast layout may write, and that a buffer must have for
// one: the rule, checked by roomy() alone.
inline constexpr size_t kRoomyBytes = 48;
inline constexpr size_t kDigitCopy = 24;
inline constexpr int kMostRoomyDigits = 21;
// 21 digits and a '.', then a copy; or "0." and 7 zeros, then a copy.
static_assert(kMostRoomyDigits + 1 + kDigitCopy <= kRoomyBytes &&
              2 + 7 + kDigitCopy <= kRoomyBytes);

inline bool roomy(const char* out, const char* last) noexcept {
    return static_cast<size_t>(last - out) >= kRoomyBytes;
}

// The answer's digits as text: its own, or its word's written at room[0 .. 19).
inline const char* text_of(const DecimalDigits& d, char* room) noexcept {
    QEFGCVT_ASSERT(d.made());
    if (!d.in_word()) return d.text;
    write_up_to_twenty_digits(d.word, d.count, room);
    return room;
}

// d.ddde+XX of `count` >= 1 digits at digits[0 .. count) (a '.' after the first where `point`),
// with exponent X; digits may lie within [out, last), at or above out.
inline char* exact_scientific(char* out, char* last, const char* digits, size_t count,
                               bool point, int exponent) noexcept {
    const size_t bytes = count + (point ? 1 : 0) + exponent_bytes(exponent);
    if (bytes > static_cast<size_t>(last - out)) return nullptr;
    const char first = digits[0];
    if (point) {
        std::memmove(out + 2, digits + 1, count - 1);
        out[1] = '.';
    }
    out[0] = first;
    char text[kExponentStoreBytes];  // the exponent's stores, of which its bytes are copied
    const size_t exponent_length = static_cast<size_t>(write_exponent(text, exponent) - text);
    std::memcpy(out + count + (point ? 1 : 0), text, exponent_length);
    return out + bytes;
}

// Fixed notation of `count` digits at digits[0 .. count) (within [out, last) at or above out,
// or elsewhere), the first at 10^X (with none, X is the place above the zeros): "0." zeros and
// the digits, the digits and zeros, or the digits with a '.' after X + 1 of them.
inline char* exact_fixed(char* out, char* last, const char* digits, size_t count,
                                  int exponent) noexcept {
    const size_t room = static_cast<size_t>(last - out);
    if (exponent < 0) {  // "0." zeros digits
        const size_t zeros = static_cast<size_t>(-exponent - 1);
        if (2 + zeros + count > room) return nullptr;
        std::memmove(out + 2 + zeros, digits, count);
        out[0] = '0';
        out[1] = '.';
        std::memset(out + 2, '0', zeros);
        return out + 2 + zeros + count;
    }
    const size_t integer = static_cast<size_t>(exponent) + 1;
    if (count <= integer) {  // an integer, its last digits zeros
        if (integer > room) return nullptr;
        std::memmove(out, digits, count);
        std::memset(out + count, '0', integer - count);
        return out + integer;
    }
    if (count + 1 > room) return nullptr;
    std::memmove(out + integer + 1, digits + integer, count - integer);  // the fraction first
    std::memmove(out, digits, integer);
    out[integer] = '.';
    return out + count + 1;
}


// d.ddde+XX of count <= 21 digits, with exponent X.
inline char* roomy_scientific(char* out, const char* digits, int count, int exponent) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= kMostRoomyDigits);
    out[0] = digits[0];
    char* end = out + 1;
    if (count > 1) {
        out[1] = '.';
        std::memcpy(out + 2, digits + 1, kDigitCopy);
        end = out + 1 + count;
    }
    return write_exponent(end, exponent);  // at most 22 bytes before it, 6 of its own
}

// Writes the last 18 of the 19 digits of n in [10^18, 10^19) at out[2 .. 20) and returns the
// first three, n / 10^16: all twenty digits of n at out[0 .. 20) (a zero, then the 19).
inline uint32_t write_last_eighteen_by_twenty(uint64_t n, char* out) noexcept {
    write_twenty_digits(n, out);
    return static_cast<uint32_t>(quotient_by(n, kOver10To16));
}

// As write_last_eighteen_by_twenty, in two eights and a pair from split_last_eight, out[0 .. 2)
// untouched.
inline uint32_t write_last_eighteen_by_eights(uint64_t n, char* out) noexcept {
    const EightDigitSplit low = split_last_eight(n);
    const EightDigitSplit middle = split_last_eight(low.quotient);
    const uint32_t top = static_cast<uint32_t>(middle.quotient);
    std::memcpy(out + 2, &kDigitPairs[2 * (top % 100)], 2);
    write_eight_digits(middle.last_eight, out + 4);
    write_eight_digits(low.last_eight, out + 12);
    return top;
}

// The 19 digits of n in [10^18, 10^19) with a '.' after the first, "d.ddd...", at out[0 .. 20).
inline void write_point_after_first(uint64_t n, char* out) noexcept {
    QEFGCVT_ASSERT(n >= kPowersOfTen[kMaxPowerOfTen64 - 1]);
    // i686: without 128-bit products, which the quotient by 10^16 takes.
    const uint32_t top = kWordsOf64Bits ? write_last_eighteen_by_twenty(n, out)
                                        : write_last_eighteen_by_eights(n, out);
    const char head[2] = {static_cast<char>('0' + top / 100), '.'};
    std::memcpy(out, head, 2);
}

// d.ddde+XX of the first `shown` of the count <= 19 digits of `digits`, in [10^(count - 1),
// 10^count), the digits after them zeros, with exponent X, in stores of fixed sizes with no
// branch on the counts: the digits left aligned by a power of ten as 19, the exponent over the
// zeros after the shown ones, or over the '.' where one is shown. Up to 26 bytes from out.
inline char* roomy_scientific_of(char* out, uint64_t digits, int count, int shown,
                                 int exponent) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= kMaxPowerOfTen64 && digits < kPowersOfTen[count] &&
                   digits >= kPowersOfTen[count - 1] && shown >= 1 && shown <= count);
    write_point_after_first(digits * kPowersOfTen[kMaxPowerOfTen64 - count], out);
    return write_exponent(out + shown + (shown > 1), exponent);
}

// The n digits of `digits` less their trailing zeros: how many are left, at least 1. Counted on
// the integer, which is ready before its text.
inline int count_without_trailing_zeros(uint64_t digits, int n) noexcept {
    while (n > 1 && digits % 10 == 0) {
        digits /= 10;
        --n;
    }
    return n;
}

// The fixed text of the n <= 19 digits of `digits`, in [10^(n - 1), 10^n), less their trailing
// zeros, with exponent X, into a roomy buffer: the digits are written as the 19 of
// digits x 10^(19 - n), the first n then zeros, so that no branch follows n (the scientific
// text of them is roomy_scientific_of's). For -4 <= X < 19, with no branch on X: the 19 on the
// stack, then copied after a lead ("0.000" for X < 0, where the digits start -X places after
// the point; none else), then the digits after the integer part's X + 1 (after all of them for
// X < 0) copied one place on and a point before them, whether or not any are kept: the zeros
// after the n digits fill an integer part longer than them. The end chosen by masks. Up to 43
// bytes from out.
inline char* roomy_trimmed_fixed_of(char* out, uint64_t digits, int n, int exponent) noexcept {
    QEFGCVT_ASSERT(n >= 1 && n <= kMaxPowerOfTen64 && digits >= kPowersOfTen[n - 1] &&
                   digits < kPowersOfTen[n] && exponent >= -4 && exponent < kMaxPowerOfTen64);
    constexpr int kFraction = kMaxPowerOfTen64 - 1;  // the digits after a point: at most 18
    static_assert(5 + kMaxPowerOfTen64 + 1 + kFraction <= kRoomyBytes);  // "0.000", 19, '.'
    char scratch[kMaxPowerOfTen64 + kDigitCopy];  // what the copies read past the 19 too
    write_up_to_twenty_digits(digits * kPowersOfTen[kMaxPowerOfTen64 - n], kMaxPowerOfTen64,
                              scratch);
    const int count = count_without_trailing_zeros(digits, n);
    const bool small = exponent < 0;
    const int lead = choose(small, 1 - exponent, 0);
    const int integer = choose(small, count, exponent + 1);
    std::memcpy(out, "0.000000", 8);
    char* const first = out + lead;
    std::memcpy(first, scratch, kDigitCopy);
    first[integer] = '.';
    std::memcpy(first + integer + 1, scratch + integer, 16);
    std::memcpy(first + integer + 1 + kFraction - 8, scratch + integer + kFraction - 8, 8);
    return first + choose(count > integer, count + 1, integer);
}

// The places at which roomy_fixed lays out: exponents -8 .. 20.
inline bool roomy_fixed_reach(int exponent) noexcept { return exponent >= -8 && exponent <= 20; }

// Fixed notation of count <= 21 digits without trailing zeros, with exponent X in reach.
inline char* roomy_fixed(char* out, const char* digits, int count, int exponent) noexcept {
    QEFGCVT_ASSERT(count >= 1 && count <= kMostRoomyDigits && roomy_fixed_reach(exponent));
    const size_t n = static_cast<size_t>(count);
    if (exponent < 0) {  // "0." zeros digits
        const size_t zeros = static_cast<size_t>(-exponent - 1);
        std::memcpy(out, "0.0000000", 9);
        std::memcpy(out + 2 + zeros, digits, kDigitCopy);
        return out + 2 + zeros + n;
    }
    const size_t integer = static_cast<size_t>(exponent) + 1;
    std::memcpy(out, digits, kDigitCopy);
    if (n <= integer) {  // an integer, its last digits zeros
        std::memset(out + n, '0', kDigitCopy);
        return out + integer;
    }
    out[integer] = '.';
    std::memcpy(out + integer + 1, digits + integer, kDigitCopy);
    return out + n + 1;
}

// d.ddde+XX of the answer's digits, every one of them: from the word in fixed stores where the
// buffer is roomy, from text of up to 21 digits in copies, else exactly; `room` holds
// kMaxPowerOfTen64 bytes for the word's text.
inline char* scientific_of(char* out, char* last, const DecimalDigits& d, char* room) noexcept {
    QEFGCVT_ASSERT(d.made());
    if (roomy(out, last)) {
        if (d.in_word()) return roomy_scientific_of(out, d.word, d.count, d.count, d.exponent);
        if (d.count <= kMostRoomyDigits) return roomy_scientific(out, d.text, d.count, d.exponent);
    }
    const size_t count = static_cast<size_t>(d.count);
    return exact_scientific(out, last, text_of(d, room), count, count > 1, d.exponent);
}

}  // namespace qefgcvt::to_chars
