#include "platform/platform_formatter.h"

#include <cfenv>
#include <cstdio>
#include <cstring>

#include "platform/held_environment.h"

// On MinGW-w64 the toolchain's own C99 printf family: the system's cannot print long double.
#ifdef __MINGW32__
#define QEFGCVT_SNPRINTF __mingw_snprintf
#else
#define QEFGCVT_SNPRINTF std::snprintf
#endif

namespace qefgcvt {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The text of n bytes at buf, a magnitude's "%.*Lf" with a digit first, rewritten in place into
// the digit result: the separator, however many bytes, squeezed out, and where the integer part
// is the single digit 0 of a nonzero value and a fraction follows, the zeros up to the first
// nonzero digit too, each lowering decpt. "0.012" becomes "12" with decpt -1.
void rewrite_into_digits(char* buf, int n, bool zero, int* decpt) noexcept {
    int i = 0;
    while (i < n && is_digit(buf[i])) ++i;
    *decpt = i;
    if (i == n) return;  // no fraction part
    ++i;
    while (i < n && !is_digit(buf[i])) ++i;  // the radix, however many bytes
    if (*decpt == 1 && buf[0] == '0' && !zero) {
        *decpt = 0;
        for (; i < n && buf[i] == '0'; ++i) --*decpt;
    }
    const int to = *decpt > 0 ? *decpt : 0;
    std::memmove(buf + to, buf + i, static_cast<size_t>(n - i));
    buf[to + (n - i)] = '\0';
}

// floor(log10(v)) for a finite v > 0: the exponent of "%.0Le" under truncation, which never
// carries into the next power of ten. Also hands back the true leading digit.
int truncated_exponent(long double v, char* leading_digit) noexcept {
    char text[32];  // "9e-4951" at most, for any long double
    const int mode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    QEFGCVT_SNPRINTF(text, sizeof text, "%.0Le", v);
    std::fesetround(mode);
    *leading_digit = text[0];
    const char* e = std::strchr(text, 'e');
    if (e == nullptr) return 0;
    const bool negative = e[1] == '-';
    int exponent = 0;
    for (const char* c = e + 2; *c >= '0' && *c <= '9'; ++c) exponent = exponent * 10 + (*c - '0');
    return negative ? -exponent : exponent;
}

}  // namespace

int PlatformFormatter::fixed_digits(Magnitude v, Direction /*direction*/, TextRoom room,
                                    int* decpt, char* buf) noexcept {
    if (!room.fits(1)) return -1;  // snprintf would build all of a text too long to keep
    int n;
    {
        const HeldEnvironment held;
        n = QEFGCVT_SNPRINTF(buf, room.len, "%.*Lf", room.places, encode(finite_value(false, v)));
    }
    if (n < 0 || static_cast<size_t>(n) >= room.len) return -1;
    rewrite_into_digits(buf, n, v.significand == 0, decpt);
    return 0;
}

int PlatformFormatter::scientific_digits(Magnitude v, int ndigit, Direction /*direction*/,
                                         int* decpt, char* buf, size_t len) noexcept {
    const HeldEnvironment held;
    const long double x = encode(finite_value(false, v));
    char leading_digit;
    const int exponent = truncated_exponent(x, &leading_digit);
    if (ndigit <= 0) {
        *decpt = exponent + 1;
        return 0;
    }
    // "d<radix>ddd" fits (the caller saw to it); the "e-NNNN" after it may be cut off.
    QEFGCVT_SNPRINTF(buf, len, "%.*Le", ndigit - 1, x);
    if (ndigit > 1) {
        size_t from = 1;
        while (!is_digit(buf[from])) ++from;  // the radix, one byte or several
        std::memmove(buf + 1, buf + from, static_cast<size_t>(ndigit - 1));
    }
    buf[ndigit] = '\0';
    // Rounding carries into the next power only from a leading 9: 9.96e-4940 -> 1.0e-4939.
    *decpt = exponent + (leading_digit == '9' && buf[0] == '1') + 1;
    return 0;
}

const char* PlatformFormatter::non_finite_text(const Decoded& v, char* scratch) noexcept {
    const HeldEnvironment held;
    QEFGCVT_SNPRINTF(scratch, kNonFiniteTextBytes, "%Lf", encode(v));
    return scratch;
}

}  // namespace qefgcvt
