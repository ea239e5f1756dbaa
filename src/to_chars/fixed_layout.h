// The fixed text of a magnitude at `places` places, as std::to_chars writes it: its integer
// digits, and where places > 0 a '.' and the places, correctly rounded in `direction`, in
// [out, last) with no terminator; the end of the text, or nullptr where it does not fit.
//
// The native formatter's digit result is made in the caller's buffer under a bare room (no
// radix, the terminator counted): at places > 0 that is the text's own size, so exact-size
// buffers take it, and the '.' or the leading "0.0" is laid in by moving the digits up. At
// 0 places the terminator would take one byte more: integer parts within a word are made in a
// few bytes of stack, longer integers written from their decimal words. Past the places that
// any value has (16,445, the fraction bits of a denormal) the digits are zeros.
//
// fixed_text(out, last, 0.012, 3, kNearestEven) writes "0.012"; 1.5 at 0 places "2";
// 2^64 at 2 places "18446744073709551616.00"; 1.5 at 3 places into 4 bytes returns nullptr.
#pragma once

#include <cstddef>
#include <cstring>

#include "common/assert.h"
#include "common/decoded.h"
#include "common/estimates.h"
#include "common/rounding.h"
#include "conversion/text_room.h"
#include "native/binary_point.h"
#include "native/bignum.h"
#include "native/decimal_bignum.h"
#include "native/native_formatter.h"

namespace qefgcvt::to_chars {

// The most places whose digits any value has: beyond them, zeros.
inline constexpr int kMostExactPlaces = kMaxFractionBits;

// An integer of 2^64 or more, all its digits; nullptr where they do not fit.
[[gnu::noinline]] inline char* long_integer_text(char* out, char* last, Magnitude v) noexcept {
    const size_t room = static_cast<size_t>(last - out);
    // At least floor(log10(v)) + 1 >= floor((length - 1 + exponent) * log10(2)) + 1 digits.
    const int fewest = floor_log10_pow2(bit_length(v.significand) - 1 + v.exponent) + 1;
    if (static_cast<size_t>(fewest) > room) return nullptr;
    const DecimalInteger integer(v.significand, v.exponent);
    const size_t digits = static_cast<size_t>(integer.digits());
    if (digits > room) return nullptr;
    integer.write(out);
    return out + digits;
}

// The text at 0 places: the rounded integer.
inline char* integer_text(char* out, char* last, Magnitude v, Direction direction) noexcept {
    const bool in_word = v.exponent < 0 || v.significand == 0 ||
                         integer_fits_word(v.significand, v.exponent);
    if (!in_word) return long_integer_text(out, last, v);
    // Rounded, at most 2^64: 20 digits and the terminator, in a buffer that takes the fast
    // path's one fixed copy.
    char digits[kCopyBytes];
    int decpt;
    const int status = NativeFormatter::fixed_digits(v, direction, TextRoom::bare(0, sizeof digits),
                                                     &decpt, digits);
    QEFGCVT_ASSERT(status == 0 && decpt >= 1);
    (void)status;
    const size_t count = static_cast<size_t>(decpt);
    if (count > static_cast<size_t>(last - out)) return nullptr;
    std::memcpy(out, digits, count);
    return out + count;
}

inline char* fixed_text(char* out, char* last, Magnitude v, int places,
                        Direction direction) noexcept {
    QEFGCVT_ASSERT(places >= 0 && out <= last);
    if (places == 0) return integer_text(out, last, v, direction);
    const size_t room = static_cast<size_t>(last - out);
    // The text is at least "0." and the places.
    if (room < static_cast<size_t>(places) + 2) return nullptr;
    const int made = places < kMostExactPlaces ? places : kMostExactPlaces;
    const size_t zeros = static_cast<size_t>(places - made);  // beyond the made places
    int decpt;
    // The digit result of `made` places and its terminator take the text's bytes less the '.'
    // and the zeros beyond.
    if (NativeFormatter::fixed_digits(v, direction, TextRoom::bare(made, room - zeros), &decpt,
                                      out) != 0)
        return nullptr;
    char* end;
    if (decpt > 0) {  // "ddd" "fff" -> "ddd.fff"
        char* point = out + decpt;
        std::memmove(point + 1, point, static_cast<size_t>(made));
        *point = '.';
        end = point + 1 + made;
    } else {  // "ff" at decpt -z -> "0." z zeros "ff"
        const size_t leading = static_cast<size_t>(-decpt);
        std::memmove(out + 2 + leading, out, static_cast<size_t>(made + decpt));
        out[0] = '0';
        out[1] = '.';
        std::memset(out + 2, '0', leading);
        end = out + 2 + made;
    }
    std::memset(end, '0', zeros);
    return end + zeros;
}

}  // namespace qefgcvt::to_chars
