#include "native_formatter.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstring>

#include "bignum.h"
#include "decimal.h"
#include "extended.h"
#include "fast_fixed.h"
#include "formatter.h"
#include "rounding.h"

namespace qefgcvt {

namespace {

inline constexpr int kDefaultPrecision = 6;  // "%.*Lf" with a negative precision, as "%Lf"

// Where the parts of a "%.*Lf" text go: [-]integer digits[radix fraction digits].
struct Layout {
    bool negative;
    int integer_digits;
    int precision;
    const char* radix;
    size_t radix_length;

    uint64_t length() const noexcept {
        return uint64_t{negative} + static_cast<uint64_t>(integer_digits) +
               (precision > 0 ? radix_length + static_cast<uint64_t>(precision) : 0);
    }
    char* integer(char* buf) const noexcept { return buf + negative; }
    char* fraction(char* buf) const noexcept {
        return integer(buf) + integer_digits + (precision > 0 ? radix_length : 0);
    }

    // The sign, the radix and the terminator; the digits go in between.
    void frame(char* buf) const noexcept {
        if (negative) buf[0] = '-';
        if (precision > 0) std::memcpy(integer(buf) + integer_digits, radix, radix_length);
        buf[length()] = '\0';
    }
};

// What snprintf returns for a text of `length` bytes.
int text_length(uint64_t length) noexcept {
    if (length > INT_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(length);
}

bool fits(uint64_t length, size_t len) noexcept { return length < len; }

int non_finite_text(const Extended& x, char* buf, size_t len) noexcept {
    const bool infinite = x.kind == Extended::Kind::kInfinity;
    const char* text = infinite ? (x.negative ? "-inf" : "inf") : (x.negative ? "-nan" : "nan");
    const size_t length = std::strlen(text);
    if (fits(length, len)) std::memcpy(buf, text, length + 1);
    return static_cast<int>(length);
}

int fast_text(const FixedDecimal& d, Layout layout, char* buf, size_t len) noexcept {
    layout.integer_digits = decimal_length(d.integer);
    const uint64_t length = layout.length();
    if (!fits(length, len)) return text_length(length);
    layout.frame(buf);
    write_digits(d.integer, layout.integer_digits, layout.integer(buf));
    write_digits(d.fraction, layout.precision, layout.fraction(buf));
    return text_length(length);
}

// --- The exact path -------------------------------------------------------------------------

// v is an integer of up to 4933 digits: its chunks first (bounded work), then the text.
int integer_text(const Extended& x, Layout layout, char* buf, size_t len) noexcept {
    Limb chunks[kMaxIntegerChunks];
    const int count = BigInteger(x.significand, x.exponent).to_chunks(chunks);
    layout.integer_digits = decimal_length(chunks[count - 1]) + (count - 1) * kChunkDigits;
    const uint64_t length = layout.length();
    if (!fits(length, len)) return text_length(length);
    layout.frame(buf);
    char* out = layout.integer(buf);
    const int top_digits = decimal_length(chunks[count - 1]);
    write_digits(chunks[count - 1], top_digits, out);
    out += top_digits;
    for (int i = count - 1; i-- > 0; out += kChunkDigits) write_digits(chunks[i], kChunkDigits, out);
    std::memset(layout.fraction(buf), '0', static_cast<size_t>(layout.precision));
    return text_length(length);
}

// How many leading digits of fraction / 2^bits are surely zero. The value lies below
// 2^(length - bits) with `length` the numerator's bit length, so its first digit comes at
// place -floor(log10) >= -floor((length - bits) * log10(2)); 78913 / 2^18 = 0.3010292 is just
// below log10(2), which keeps the bound safe for the negative product. Off by at most two.
int zero_digits(uint64_t fraction, int bits) noexcept {
    if (fraction == 0) return 0;
    const int below = 64 - __builtin_clzll(fraction) - bits;  // <= 0
    const int zeros = -((below * 78913) >> 18) - 1;  // >> floors: arithmetic shift
    return zeros > 0 ? zeros : 0;
}

// The next `count` digits of f at out[0 .. count), truncated; returns what lies beyond them.
Tail next_digits(BinaryFraction& f, int count, char* out) noexcept {
    int written = 0;
    while (written < count && !f.is_zero()) {
        const int n = count - written < kChunkDigits ? count - written : kChunkDigits;
        write_digits(f.next_digits(static_cast<Limb>(kPowersOfTen[n])), n, out + written);
        written += n;
    }
    if (written < count) std::memset(out + written, '0', static_cast<size_t>(count - written));
    return f.tail();
}

// Adds one unit of the last digit to digits[0 .. count); returns whether it carried out of
// them (all nines: they read 0...0).
bool increment(char* digits, int count) noexcept {
    for (int i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Whether the first `count` digits of fraction / 2^bits are all nines and round up: the carry
// that adds an integer digit to 9...9. Stops at the first other digit.
bool rounds_to_one(uint64_t fraction, int bits, int count, Direction direction) noexcept {
    BinaryFraction f(fraction, bits);
    for (; count > 0; count -= kChunkDigits) {
        const int n = count < kChunkDigits ? count : kChunkDigits;
        const Limb all_nines = static_cast<Limb>(kPowersOfTen[n] - 1);
        if (f.next_digits(all_nines + 1) != all_nines) return false;
    }
    return rounds_up(f.tail(), direction, true);
}

// v = integer + fraction / 2^bits with a 64-bit integer part; the length is settled, carry
// included, before any digit is made.
int fraction_text(const Extended& x, Layout layout, Direction direction, char* buf,
                  size_t len) noexcept {
    const int bits = -x.exponent;
    const uint64_t integer = bits < 64 ? x.significand >> bits : 0;
    const uint64_t fraction = bits < 64 ? x.significand & ((uint64_t{1} << bits) - 1) : x.significand;
    layout.integer_digits = decimal_length(integer);
    if (decimal_length(integer + 1) > layout.integer_digits &&
        rounds_to_one(fraction, bits, layout.precision, direction))
        ++layout.integer_digits;
    const uint64_t length = layout.length();
    if (!fits(length, len)) return text_length(length);
    layout.frame(buf);
    const int precision = layout.precision;
    char* digits = layout.fraction(buf);
    const int zeros = std::min(zero_digits(fraction, bits), precision);
    if (zeros > 0) std::memset(digits, '0', static_cast<size_t>(zeros));
    BinaryFraction f(fraction, bits, zeros);
    const Tail tail = next_digits(f, precision - zeros, digits + zeros);
    const bool odd = ((precision > 0 ? digits[precision - 1] - '0' : integer) & 1) != 0;
    const bool carry = rounds_up(tail, direction, odd) && increment(digits, precision);
    write_digits(integer + carry, layout.integer_digits, layout.integer(buf));
    return text_length(length);
}

}  // namespace

int NativeFormatter::fixed(long double v, int precision, char* buf, size_t len) noexcept {
    const Extended x = decode(v);
    if (x.kind != Extended::Kind::kFinite) return non_finite_text(x, buf, len);
    if (precision < 0) precision = kDefaultPrecision;
    const Direction direction = direction_of(current_rounding_mode(), x.negative);
    const char* radix = radix_text();
    const Layout layout{x.negative, 0, precision, radix, radix[1] == '\0' ? 1 : std::strlen(radix)};

    FixedDecimal fast;
    if (fast_fixed(x.significand, x.exponent, precision, direction, &fast))
        return fast_text(fast, layout, buf, len);
    // ---- declined: the exact path answers everything ----
    if (x.exponent >= 0) return integer_text(x, layout, buf, len);
    return fraction_text(x, layout, direction, buf, len);
}

int NativeFormatter::scientific_exponent(long double v, int ndigit, char* buf,
                                         size_t /*len*/) noexcept {
    // 0 < v < 1: the whole significand is fraction.
    const Extended x = decode(v);
    const int bits = -x.exponent;
    int zeros = zero_digits(x.significand, bits);
    BinaryFraction f(x.significand, bits, zeros);
    Limb first;
    while ((first = f.next_digits(10)) == 0) ++zeros;
    int exponent = -zeros - 1;
    if (ndigit <= 0) return exponent;

    buf[0] = static_cast<char>('0' + first);
    const Tail tail = next_digits(f, ndigit - 1, buf + 1);
    const Direction direction = direction_of(current_rounding_mode(), false);
    if (rounds_up(tail, direction, ((buf[ndigit - 1] - '0') & 1) != 0) && increment(buf, ndigit)) {
        buf[0] = '1';  // 9.99 -> 10.0
        ++exponent;
    }
    buf[ndigit] = '\0';
    return exponent;
}

}  // namespace qefgcvt
