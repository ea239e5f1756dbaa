// The formatter seam: the decimal text that the conversions rewrite into bare digits.
//
// A formatter is a type with two static members, both under the caller's rounding mode and
// the locale in force:
//
//   int fixed(long double v, int precision, char* buf, size_t len)
//       The "%.*Lf" text of v: for a finite v >= 0 the integer digits, then (for precision > 0)
//       the locale's radix character and `precision` digits, correctly rounded; for an infinity
//       or a NaN its usual text. Writes at most len bytes, terminator included, and returns the
//       length of the whole text (so a result >= len means it did not fit), or a negative
//       number on failure. fixed(2.5L, 2, buf, 8) writes "2.50" and returns 4.
//
//   int scientific_exponent(long double v, int ndigit, char* buf, size_t len)
//       For a finite v > 0 and ndigit >= 1: writes the first `ndigit` significant digits of v,
//       correctly rounded, and a terminator (needs len > ndigit), and returns the decimal
//       exponent of the rounded value. scientific_exponent(9.96e-4940L, 2, ...) writes "10"
//       and returns -4939. With ndigit == 0 it writes nothing and returns floor(log10(v)).
//       Used only where scaling by built powers of ten cannot reach the value.
//
// The conversions hand a formatter canonical encodings only (encoding.h): never a
// pseudo-denormal, an unnormal, a pseudo-infinity or a pseudo-NaN.
//
// The platform formatter lives in platform_formatter.h; the library uses the one that the
// build selects as `Formatter`.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#ifdef _WIN32
#include <clocale>  // no nl_langinfo: the radix comes from localeconv
#else
#include <langinfo.h>
#endif

namespace qefgcvt {

// The locale's radix character, "." where the locale gives none.
inline const char* radix_text() noexcept {
#ifdef _WIN32
    const char* radix = std::localeconv()->decimal_point;
#else
    const char* radix = nl_langinfo(RADIXCHAR);
#endif
    return radix != nullptr && radix[0] != '\0' ? radix : ".";
}

// Bytes of the locale's radix character: one for ".", two for U+066B, and so on.
inline size_t radix_length() noexcept { return std::strlen(radix_text()); }

// Whether `digits` digits and, with_radix, the radix character fit with a terminator in len
// bytes whatever the locale, since a character takes at most MB_LEN_MAX bytes: where this holds
// the radix need not be looked up.
inline bool fits_any_radix(uint64_t digits, bool with_radix, size_t len) noexcept {
    return digits + (with_radix ? MB_LEN_MAX : 0) < len;
}

}  // namespace qefgcvt
