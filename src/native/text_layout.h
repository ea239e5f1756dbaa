// Where the parts of a "%.*Lf" text of a magnitude go: integer digits[radix fraction digits],
// and what snprintf returns for it.
//
// Layout{3, 2, {",", 1}} is the text "ddd,dd": length() 6, fraction(buf) at buf + 4.
#pragma once

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/locale_radix.h"
#include "conversion/formatter.h"

namespace qefgcvt {

struct Layout {
    int integer_digits;
    int precision;
    Radix radix;

    uint64_t length() const noexcept {
        return static_cast<uint64_t>(integer_digits) +
               (precision > 0 ? radix.length + static_cast<uint64_t>(precision) : 0);
    }
    char* fraction(char* buf) const noexcept {
        return buf + integer_digits + (precision > 0 ? radix.length : 0);
    }

    // The radix and the terminator; the digits go around them.
    void frame(char* buf) const noexcept {
        if (precision > 0) std::memcpy(buf + integer_digits, radix.text, radix.length);
        buf[length()] = '\0';
    }
};

// What snprintf returns for a text of `length` bytes: the length, or -1 with EOVERFLOW where it
// exceeds INT_MAX.
inline int text_length(uint64_t length) noexcept {
    if (length > INT_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(length);
}

inline bool fits(uint64_t length, size_t len) noexcept { return length < len; }

// Whether a text of these digits and, with_radix, the radix fits with its terminator in len
// bytes; the radix is looked up only where its length decides.
inline bool text_fits(uint64_t digits, bool with_radix, size_t len) noexcept {
    return fits_any_radix(digits, with_radix, len) ||
           digits + (with_radix ? locale_radix().length : 0) < len;
}

}  // namespace qefgcvt
