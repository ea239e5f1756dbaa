// The room rule of the conversions: a fixed-notation text counts the locale's radix character
// (conversion/locale_radix.h) between its integer digits and its places, looked up only where
// its length decides (digits/digit_room.h).
//
// TextRoom(2, 5).fits(1) is true in the C locale ("1.50" and NUL take 5 bytes) and false in a
// locale whose radix takes two bytes; TextRoom(0, 3).fits(3) is false.
#pragma once

#include <cstddef>

#include "common/assert.h"
#include "conversion/locale_radix.h"
#include "digits/digit_room.h"

namespace qefgcvt {

// The bytes of the locale's radix character.
inline size_t locale_radix_bytes() noexcept { return locale_radix().length; }

struct TextRoom : DigitRoom {
    TextRoom(int places_after_point, size_t buffer_bytes) noexcept
        : DigitRoom{places_after_point, false, buffer_bytes, &locale_radix_bytes} {
        QEFGCVT_ASSERT(places_after_point >= 0);
    }
};

}  // namespace qefgcvt
