// The answer to the digits at places (digits/digits.h): round(v * 10^places) = D as its decimal
// digits from the first nonzero one, none where D is 0, for the value 0.ddd x 10^decpt with
// decpt = count - places. The zeros before the first digit (a zero integer part and the
// places' leading zeros of a value below 1) are counted by decpt, never written; the digits
// lie at buf[start .. start + count), with no terminator. What a caller shows of D = 0, and
// whether it moves the digits to buf[0], is its own rule.
//
// 0.012 at 3 places is {0, start, 2, -1} with "12" at buf + start; 1.5 at 2 places
// {0, 0, 3, 1} with "150"; 0 at 2 places {0, 0, 0, -2}; a text that does not fit {-1, 0, 0, 0}.
// terminated_at_front({0, 3, 2, -1}, buf) moves "12" from buf + 3 to buf and ends it with a NUL.
#pragma once

#include <cstddef>
#include <cstring>

namespace qefgcvt {

struct PlacedDigits {
    int status;  // 0, or -1 where the room says the text does not fit: nothing written
    int start;   // where the digits begin in the caller's buffer
    int count;   // of D's digits, 0 for D = 0
    int decpt;   // count - places

    static constexpr PlacedDigits no_room() noexcept { return {-1, 0, 0, 0}; }
};

// For a caller whose text begins with the digits: they move to buf[0] where they start
// elsewhere, and a terminator follows them. For an answer with status 0.
inline void terminated_at_front(const PlacedDigits& placed, char* buf) noexcept {
    if (placed.start != 0) [[unlikely]]
        std::memmove(buf, buf + placed.start, static_cast<size_t>(placed.count));
    buf[placed.count] = '\0';
}

}  // namespace qefgcvt
