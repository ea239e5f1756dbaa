// The significant digits of a scanned number as the text holds them: from its first nonzero
// digit to the end of its digits, with the radix (one or more bytes) perhaps among them. The
// exact decision reads the digits it needs itself; of what lies past them, only whether any is
// nonzero (any_nonzero_digit).
//
// For "012.50" (radix "."): first at "12.50", the radix at ".50", last at the end;
// any_nonzero_digit of it is true, and of the same text from its last "0" on false.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qefgcvt::from_chars {

struct SignificandText {
    const char* first = nullptr;  // the first nonzero digit
    const char* radix = nullptr;  // the radix where it lies within [first, last), else nullptr
    int radix_length = 0;
    const char* last = nullptr;   // past the last digit
};

// Whether any digit in [t.first, t.last) is nonzero, the radix skipped where it lies there.
inline bool any_nonzero_digit(const SignificandText& t) noexcept {
    const char* p = t.first;
    if (t.radix != nullptr && p <= t.radix) {
        for (; p < t.radix; ++p)
            if (*p != '0') return true;
        p = t.radix + t.radix_length;
    }
    for (; p + 8 <= t.last; p += 8) {
        uint64_t eight;
        __builtin_memcpy(&eight, p, 8);
        if (eight != 0x3030303030303030u) return true;
    }
    for (; p < t.last; ++p)
        if (*p != '0') return true;
    return false;
}

}  // namespace qefgcvt::from_chars
