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

int PlatformFormatter::fixed(const Decoded& v, int precision, Direction /*direction*/, char* buf,
                             size_t len) noexcept {
    const HeldEnvironment held;
    return QEFGCVT_SNPRINTF(buf, len, "%.*Lf", precision, encode(v));
}

namespace {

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

int PlatformFormatter::scientific_exponent(const Decoded& x, int ndigit, Direction /*direction*/,
                                           char* buf, size_t len) noexcept {
    const HeldEnvironment held;
    const long double v = encode(x);
    char leading_digit;
    const int exponent = truncated_exponent(v, &leading_digit);
    if (ndigit <= 0) return exponent;
    // "d<radix>ddd" fits (the caller saw to it); the "e-NNNN" after it may be cut off.
    QEFGCVT_SNPRINTF(buf, len, "%.*Le", ndigit - 1, v);
    if (ndigit > 1) {
        size_t from = 1;
        while (buf[from] < '0' || buf[from] > '9') ++from;  // the radix, one byte or several
        std::memmove(buf + 1, buf + from, static_cast<size_t>(ndigit - 1));
    }
    buf[ndigit] = '\0';
    // Rounding carries into the next power only from a leading 9: 9.96e-4940 -> 1.0e-4939.
    return exponent + (leading_digit == '9' && buf[0] == '1');
}

}  // namespace qefgcvt
