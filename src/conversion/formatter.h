// The formatter seam: everything a formatter provides to the conversions, which include this
// header and no formatter's internals. Every member answers in the same shape, the digit result:
// bare digits and a terminator at buf, and *decpt, the digits D standing for 0.D x 10^decpt.
//
// A formatter is a type with these static members, rounding a magnitude (a finite value >= 0 in
// canonical form, common/decoded.h) in `direction` (the caller's rounding mode applied to it):
//
//   int fixed_digits(Magnitude v, Direction direction, TextRoom room, int* decpt, char* buf)
//       v rounded at room.places >= 0 places, as the "%.*Lf" text shows it with its separator
//       gone, and, where its integer part is 0 and places > 0, every zero up to the first nonzero
//       digit too, each lowering decpt: returns 0. Returns -1, writing nothing at or beyond
//       room.len, where room.fits says the text does not fit, or where the formatter fails.
//       fixed_digits({0xC000000000000000, -63} (1.5), kNearestEven, TextRoom(2, 8), ...) writes
//       "150" with *decpt 1; 0.012 at 3 places gives "12" with *decpt -1; 0.0001 at 2 places ""
//       with *decpt -2; 0 at 2 places "000" with *decpt 1; 0.4 at 0 places "0" with *decpt 1.
//
//   int scientific_digits(Magnitude v, int ndigit, Direction direction, int* decpt, char* buf,
//                         size_t len)
//       For 0 < v < 1 and ndigit >= 0, where scaling by built powers of ten cannot reach v: its
//       first ndigit significant digits, correctly rounded, and a terminator (the caller saw
//       that len > ndigit), or with ndigit 0 nothing written; *decpt is the decimal exponent of
//       the rounded value plus one (of v itself for ndigit 0). Returns 0.
//       scientific_digits(9.96e-4940, 2, ...) writes "10" with *decpt -4938.
//
//   const char* non_finite_text(const Decoded& v, char* scratch)
//       The formatter's text of an infinity or a NaN with its sign ("inf", "-nan", ...), which
//       it may write into scratch, kNonFiniteTextBytes bytes.
//
// and, optionally,
//
//   static constexpr bool kUsesNoHeap
//       true where no member allocates, whatever the input.
//
//   int unit_digits(Magnitude v, Direction direction, TextRoom room, int* decpt, char* buf)
//       fixed_digits' result for v within_unit_reach at room.places (below), the magnitudes
//       exponent notation has normalised; unit_digits_of calls fixed_digits where it is absent.
//
// The formatters the build holds are listed once, in src/CMakeLists.txt (formatter_list.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "conversion/text_room.h"

namespace qefgcvt {

inline constexpr size_t kNonFiniteTextBytes = 16;

template <class F>
inline constexpr bool kUsesNoHeap = requires { requires F::kUsesNoHeap; };

// The most places of unit_digits: 10^18 times a magnitude below 16 stays below 2^64.
inline constexpr int kMostUnitPlaces = 18;

// Whether v lies in [1, 16) with its significand's top bit set, and places in [0, 18].
inline bool within_unit_reach(Magnitude v, int places) noexcept {
    return static_cast<unsigned>(v.exponent + 63) < 4 && (v.significand >> 63) != 0 &&
           static_cast<unsigned>(places) <= kMostUnitPlaces;
}

// F::unit_digits where F has it, else F::fixed_digits: the same digit result.
template <class F>
[[gnu::always_inline]] inline int unit_digits_of(Magnitude v, Direction direction, TextRoom room,
                                                 int* decpt, char* buf) noexcept {
    if constexpr (requires { F::unit_digits(v, direction, room, decpt, buf); })
        return F::unit_digits(v, direction, room, decpt, buf);
    else
        return F::fixed_digits(v, direction, room, decpt, buf);
}

}  // namespace qefgcvt
