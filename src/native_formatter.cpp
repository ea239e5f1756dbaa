#include "native_formatter.h"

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

// Skips `count` digits of f that are known to be zero.
void skip_digits(BinaryFraction& f, int count) noexcept {
    for (; count >= kChunkDigits; count -= kChunkDigits) f.next_digits(kChunkBase);
    if (count > 0) f.next_digits(static_cast<Limb>(kPowersOfTen[count]));
}

// The next `count` digits of f at out[0 .. count), rounded; returns whether rounding carried
// out of them (all nines, rounded up: they read 0...0). `odd_before` is the parity of the digit
// before them, which decides a tie when count is 0.
bool rounded_digits(BinaryFraction& f, int count, Direction direction, bool odd_before,
                    char* out) noexcept {
    int written = 0;
    while (written < count && !f.is_zero()) {
        const int n = count - written < kChunkDigits ? count - written : kChunkDigits;
        write_digits(f.next_digits(static_cast<Limb>(kPowersOfTen[n])), n, out + written);
        written += n;
    }
    if (written < count) std::memset(out + written, '0', static_cast<size_t>(count - written));
    const bool odd = count > 0 ? ((out[count - 1] - '0') & 1) != 0 : odd_before;
    if (!rounds_up(f.tail(), direction, odd)) return false;
    for (int i = count; i-- > 0;) {
        if (out[i] != '9') {
            ++out[i];
            return false;
        }
        out[i] = '0';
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
    BinaryFraction f(fraction, bits);
    const bool carry = rounded_digits(f, layout.precision, direction, (integer & 1) != 0,
                                      layout.fraction(buf));
    write_digits(integer + carry, layout.integer_digits, layout.integer(buf));
    return text_length(length);
}

}  // namespace

int NativeFormatter::fixed(long double v, int precision, char* buf, size_t len) noexcept {
    const Extended x = decode(v);
    if (x.kind != Extended::Kind::kFinite) return non_finite_text(x, buf, len);
    if (precision < 0) precision = kDefaultPrecision;
    const Direction direction = direction_of(std::fegetround(), x.negative);
    const char* radix = radix_text();
    const Layout layout{x.negative, 0, precision, radix, std::strlen(radix)};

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
    BinaryFraction probe(x.significand, bits);
    int zeros = 0;  // fraction digits before the first nonzero one
    Limb chunk;
    while ((chunk = probe.next_digits(kChunkBase)) == 0) zeros += kChunkDigits;
    zeros += kChunkDigits - decimal_length(chunk);
    int exponent = -zeros - 1;
    if (ndigit <= 0) return exponent;

    BinaryFraction f(x.significand, bits);
    skip_digits(f, zeros);
    const Direction direction = direction_of(std::fegetround(), false);
    if (rounded_digits(f, ndigit, direction, false, buf)) {  // 9.99 -> 10.0
        buf[0] = '1';
        ++exponent;
    }
    buf[ndigit] = '\0';
    return exponent;
}

}  // namespace qefgcvt
