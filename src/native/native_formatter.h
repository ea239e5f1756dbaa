// The library's own exact formatter: the digit result (conversion/formatter.h) from the decoded
// 80-bit value itself, with no heap and bounded work, by the digits engine (digits/digits.h)
// under the conversions' room rule (conversion/text_room.h), shown as the digit result shows
// them: from buf[0], and zero, or any value at 0 places, by its integer digit. Exponent
// notation's normalised values take a path of their own (fast_unit_digits.h).
//
// NativeFormatter::fixed_digits({0x8000000000000000, -66} (0.125), kNearestEven, TextRoom(2, 8),
// &decpt, buf) writes "12" (ties to even) with decpt 0; 1.0 at 1000000 places into 8 bytes
// returns -1 at once and writes nothing.
#pragma once

#include <cstddef>
#include <cstring>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "conversion/formatter.h"
#include "conversion/text_room.h"
#include "digits/digits.h"
#include "native/fast_unit_digits.h"

namespace qefgcvt {

struct NativeFormatter {
    static constexpr bool kUsesNoHeap = true;

    // Inlined into both conversions: their fast path runs through it. The engine's digits of
    // D = round(v * 10^places) start at D's first nonzero digit, as the digit result's do
    // below 1; where D is 0, the digit result shows the integer digit of zero and of a value
    // at 0 places, and nothing of a value below 1 at places > 0. Zero is asked apart, so that
    // past the engine the answer's count alone decides the rest.
    [[gnu::always_inline]] static int fixed_digits(Magnitude v, Direction direction, TextRoom room,
                                                   int* decpt, char* buf) noexcept {
        if (v.significand == 0) [[unlikely]]
            return digits_of_zero(v, direction, room, decpt, buf);
        return digits_at_places(v, direction, room, buf, [&](const PlacedDigits& placed) noexcept {
            if (placed.status != 0) return -1;
            if (placed.count == 0 && room.places == 0) [[unlikely]]
                return zero_with_places(room.places, decpt, buf);
            terminated_at_front(placed, buf);
            *decpt = placed.decpt;
            return 0;
        });
    }

    // Zero: the engine's answer (no digits, where the text fits), shown as "0" and the places'
    // zeros.
    [[gnu::noinline]] static int digits_of_zero(Magnitude zero, Direction direction, TextRoom room,
                                                int* decpt, char* buf) noexcept {
        if (digits_at_places(zero, direction, room, buf).status != 0) return -1;
        return zero_with_places(room.places, decpt, buf);
    }

    // "0" and the places' zeros, at decpt 1.
    static int zero_with_places(int places, int* decpt, char* buf) noexcept {
        std::memset(buf, '0', static_cast<size_t>(places) + 1);
        buf[places + 1] = '\0';
        *decpt = 1;
        return 0;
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
