// The library's own exact formatter: the digit result (conversion/formatter.h) from the decoded
// 80-bit value itself, with no heap and bounded work, by the digits engine (digits/digits.h)
// under the conversions' room rule (conversion/text_room.h). Exponent notation's normalised
// values take a path of their own (fast_unit_digits.h).
//
// NativeFormatter::fixed_digits({0x8000000000000000, -66} (0.125), kNearestEven, TextRoom(2, 8),
// &decpt, buf) writes "12" (ties to even) with decpt 0; 1.0 at 1000000 places into 8 bytes
// returns -1 at once and writes nothing.
#pragma once

#include <cstddef>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "conversion/formatter.h"
#include "conversion/text_room.h"
#include "digits/digits.h"
#include "native/fast_unit_digits.h"

namespace qefgcvt {

struct NativeFormatter {
    static constexpr bool kUsesNoHeap = true;

    // Inlined into both conversions: their fast path runs through it.
    [[gnu::always_inline]] static int fixed_digits(Magnitude v, Direction direction, TextRoom room,
                                                   int* decpt, char* buf) noexcept {
        return digits_at_places(v, direction, room, decpt, buf);
    }

    // Inlined into exponent notation's conversion: its fast path.
    [[gnu::always_inline]] static int unit_digits(Magnitude v, Direction direction, TextRoom room,
                                                  int* decpt, char* buf) noexcept {
        return fast_unit_digits(v, direction, room, decpt, buf);
    }

    static int scientific_digits(Magnitude v, int ndigit, Direction direction, int* decpt,
                                 char* buf, size_t /*len*/) noexcept {
        *decpt = exact_scientific_digits(v, ndigit, direction, buf) + 1;
        return 0;
    }

    static const char* non_finite_text(const Decoded& v, char* /*scratch*/) noexcept {
        return non_finite_name(v);
    }
};

}  // namespace qefgcvt
