// The formatter seam: everything a formatter may provide to the conversions, which include this
// header and no formatter's internals.
//
// A formatter is a type with these static members, all on a decoded magnitude (decoded.h: a
// finite value >= 0 in canonical form, or an infinity or a NaN with its sign), rounding in
// `direction` (the caller's rounding mode applied to the magnitude), under the locale in force:
//
//   int fixed(const Decoded& v, int precision, Direction direction, char* buf, size_t len)
//       The "%.*Lf" text of v: for a finite v the integer digits, then (for precision > 0, the
//       only counts it is given for a finite v besides 0) the locale's radix character and
//       `precision` digits, correctly rounded; for an infinity or a NaN its usual text ("inf",
//       "-nan", ...). Writes at most len bytes, terminator included, and returns the length of the
//       whole text (so a result >= len means it did not fit), or a negative number on failure.
//       fixed(decode(2.5L), 2, kNearestEven, buf, 8) writes "2.50" and returns 4.
//
//   int scientific_exponent(const Decoded& v, int ndigit, Direction direction, char* buf, size_t len)
//       For 0 < v < 1 and ndigit >= 1: writes the first `ndigit` significant digits of v,
//       correctly rounded, and a terminator (needs len > ndigit), and returns the decimal
//       exponent of the rounded value. scientific_exponent(decode(9.96e-4940L), 2, ...) writes
//       "10" and returns -4939. With ndigit == 0 it writes nothing and returns floor(log10(v)).
//       Used only where scaling by built powers of ten cannot reach the value.
//
// and, optionally:
//
//   int direct_fixed(const Decoded& v, int places, Direction direction, int* decpt, char* buf,
//                    size_t len)
//       For a finite v and places >= 0: the fixed conversion's digit result itself (the digits
//       that rewriting fixed()'s text would leave, and *decpt), returning 0; -1 where that text
//       and its terminator do not fit in len bytes; or kDeclined. It may decline anything, and
//       writes nothing unless it returns 0. direct_fixed(decode(0.012L), 3, ...) writes "12"
//       with *decpt -1, as rewriting "0.012" does.
//
//   static constexpr bool kUsesNoHeap
//       true where neither member allocates, whatever the input.
//
// The formatters the build holds are listed once, in src/CMakeLists.txt (formatter_list.h).
#pragma once

#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "common/rounding.h"
#include "conversion/decoded.h"

namespace qefgcvt {

// direct_fixed's answer when it leaves the call to the text: neither 0 (success) nor -1 (failure).
inline constexpr int kDeclined = 1;

template <class F>
concept HasDirectFixed = requires(const Decoded& v, int places, Direction d, int* decpt, char* buf,
                                  size_t len) {
    { F::direct_fixed(v, places, d, decpt, buf, len) } -> std::same_as<int>;
};

template <class F>
inline constexpr bool kUsesNoHeap = requires { requires F::kUsesNoHeap; };

// Whether `digits` digits and, with_radix, the radix character fit with a terminator in len
// bytes whatever the locale, since a character takes at most MB_LEN_MAX bytes: where this holds
// the radix need not be looked up.
inline bool fits_any_radix(uint64_t digits, bool with_radix, size_t len) noexcept {
    return digits + (with_radix ? MB_LEN_MAX : 0) < len;
}

}  // namespace qefgcvt
