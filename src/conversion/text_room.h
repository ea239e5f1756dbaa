// Whether the fixed-notation text of a magnitude fits the caller's buffer: the one rule of room
// that every conversion and formatter asks. The text at `places` places is its integer digits,
// and where places > 0 the locale's radix character and `places` fraction digits; the buffer
// must hold it and its terminator. The digit result, never longer, then fits as well.
//
// TextRoom(2, 5).fits(1) is true in the C locale ("1.50" and NUL take 5 bytes) and false in a
// locale whose radix takes two bytes; TextRoom(0, 3).fits(3) is false.
//
// A bare room counts no radix, so never asks the locale: the digit result and its terminator
// alone. TextRoom::bare(2, 4).fits(1) is true ("150" and NUL).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "common/assert.h"
#include "conversion/locale_radix.h"

namespace qefgcvt {

struct TextRoom {
    int places;                // >= 0
    bool counts_radix = true;  // false in a bare room
    size_t len;                // the buffer's bytes, terminator included

    TextRoom(int places_after_point, size_t buffer_bytes) noexcept
        : places(places_after_point), len(buffer_bytes) {
        QEFGCVT_ASSERT(places_after_point >= 0);
    }

    static TextRoom bare(int places_after_point, size_t buffer_bytes) noexcept {
        TextRoom room(places_after_point, buffer_bytes);
        room.counts_radix = false;
        return room;
    }

    // Whether the text with `integer_digits` integer digits fits with its terminator. The radix
    // is looked up only where its length decides, as a character takes at most MB_LEN_MAX bytes.
    bool fits(uint64_t integer_digits) const noexcept {
        const bool with_radix = places > 0 && counts_radix;
        const uint64_t digits = integer_digits + static_cast<uint64_t>(places);
        if (digits + (with_radix ? MB_LEN_MAX : 0) < len) [[likely]]
            return true;
        return digits + (with_radix ? locale_radix().length : 0) < len;
    }

    // The bytes to count for the radix of a text of at most `most_integer_digits` integer digits:
    // MB_LEN_MAX where such a text fits whatever the radix, else the locale's radix's; 0 without
    // a radix. TextRoom(2, 64).radix_bytes(20) is MB_LEN_MAX, with no lookup.
    size_t radix_bytes(uint64_t most_integer_digits) const noexcept {
        if (places == 0 || !counts_radix) return 0;
        if (most_integer_digits + static_cast<uint64_t>(places) + MB_LEN_MAX < len) [[likely]]
            return MB_LEN_MAX;
        return locale_radix().length;
    }

    // fits, given radix_bytes of at most so many integer digits: the same answer, with the
    // lookup made ahead.
    bool fits(uint64_t integer_digits, size_t radix) const noexcept {
        return integer_digits + static_cast<uint64_t>(places) + radix < len;
    }
};

}  // namespace qefgcvt
