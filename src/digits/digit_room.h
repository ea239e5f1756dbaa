// Whether a fixed-notation text of a magnitude fits its buffer, the one rule of room the fixed
// digits ask before they make any: the text at `places` places is its integer digits and, where
// places > 0, a point (counted where the room has a lookup for its bytes) and the places;
// the buffer holds it and a terminator. The digit result, never longer, then fits as well.
//
// DigitRoom::bare(2, 4).fits(1) is true ("150" and NUL); DigitRoom::bare(0, 3).fits(3) is
// false; DigitRoom::unbounded(30, 8).fits(5) is true, for a caller that knows the digit result
// takes at most 7 bytes there. The fast path may fill the len bytes past the terminator. A room
// that counts a point looks its bytes up only where they decide, as a point takes at most
// MB_LEN_MAX bytes: conversion/text_room.h counts the locale's radix character so.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "common/assert.h"

namespace qefgcvt {

struct DigitRoom {
    using PointBytes = size_t (*)() noexcept;

    // 24 bytes, as a call passes them: a wider room, built by narrower stores just before the
    // call, was copied to the call's stack by 16-byte loads that waited for those stores.
    int places;                       // >= 0
    bool every_text_fits;             // the caller's buffer holds any digit result at `places`
    size_t len;                       // the buffer's bytes, terminator included
    PointBytes point_bytes;           // nullptr: no point counted (a bare room)

    // The digits and a terminator alone, in `buffer_bytes`.
    static DigitRoom bare(int places_after_point, size_t buffer_bytes) noexcept {
        QEFGCVT_ASSERT(places_after_point >= 0);
        return {places_after_point, false, buffer_bytes, nullptr};
    }

    // Every text fits: for a caller whose `buffer_bytes` hold the digit result at these places
    // whatever it is (its leading zeros are not shown, so it may be far shorter than the text).
    static DigitRoom unbounded(int places_after_point, size_t buffer_bytes) noexcept {
        QEFGCVT_ASSERT(places_after_point >= 0);
        return {places_after_point, true, buffer_bytes, nullptr};
    }

    // Whether the text with `integer_digits` integer digits fits with its terminator.
    bool fits(uint64_t integer_digits) const noexcept {
        if (every_text_fits) return true;
        const bool with_point = places > 0 && point_bytes != nullptr;
        const uint64_t digits = integer_digits + static_cast<uint64_t>(places);
        if (digits + (with_point ? MB_LEN_MAX : 0) < len) [[likely]]
            return true;
        return digits + (with_point ? point_bytes() : 0) < len;
    }
};

}  // namespace qefgcvt
