// The texts of a magnitude's shortest digits (digits/shortest_digits.h), as std::to_chars
// without a precision writes them: scientific "d.ddde+XX"; fixed, the digits at their place
// padded with zeros, except an integer of 2^64 or more, which is written exactly; general as
// %g with precision 6 chooses (scientific where the exponent is below -4 or 6 or more, else
// fixed, without padding); and with no format the shorter of the fixed and the scientific
// text, the fixed where they tie. In [out, last) with no terminator; the end, or nullptr
// where it does not fit.
//
// shortest_text(out, last, 1e30L, kFixed) writes "1000000000000000019884624838656"; 123456 with
// no format "123456", in general "123456"; 1e6 with no format "1e+06"; 0.0001 "1e-04", in general
// "0.0001"; 1234567 in general "1.234567e+06".
#pragma once

#include <cstddef>
#include <cstring>

#include "common/decoded.h"
#include "digits/digits.h"
#include "arithmetic/rounding.h"
#include "to_chars/exponent_text.h"
#include "to_chars/fixed_layout.h"
#include "to_chars/general_layout.h"
#include "to_chars/decimal_layout.h"
#include "to_chars/scientific_layout.h"
#include "to_chars/to_chars.h"

namespace qefgcvt::to_chars {

// %g's choice at precision 6.
inline constexpr int kGeneralShortestPrecision = 6;

static_assert(kMaxShortestDigits <= kMostRoomyDigits &&
              kMaxShortestDigits + kDigitCopy <= kShortestTextBytes);

inline char* shortest_fixed(char* out, char* last, Magnitude v, const DecimalDigits& d) noexcept {
    if (v.exponent > 0) return fixed_text(out, last, v, 0, Direction::kNearestEven);
    if (roomy(out, last) && roomy_fixed_reach(d.exponent))
        return roomy_fixed(out, d.text, d.count, d.exponent);
    return exact_fixed(out, last, d.text, static_cast<size_t>(d.count), d.exponent);
}

inline char* shortest_scientific(char* out, char* last, const DecimalDigits& d) noexcept {
    if (roomy(out, last)) return roomy_scientific(out, d.text, d.count, d.exponent);
    return exact_scientific(out, last, d.text, static_cast<size_t>(d.count), d.count > 1,
                             d.exponent);
}

// For v > 0 and format kShortestPlain or a decimal one.
inline char* shortest_text(char* out, char* last, Magnitude v, int format) noexcept {
    char text[kShortestTextBytes];
    const DecimalDigits d = shortest_digits(v, text);
    switch (format) {
        case kFixed: return shortest_fixed(out, last, v, d);
        case kScientific: return shortest_scientific(out, last, d);
        case kGeneral:
            if (d.exponent < -4 || d.exponent >= kGeneralShortestPrecision)
                return shortest_scientific(out, last, d);
            if (roomy(out, last)) return roomy_fixed(out, d.text, d.count, d.exponent);
            return exact_fixed(out, last, d.text, static_cast<size_t>(d.count), d.exponent);
        default: break;
    }
    const size_t count = static_cast<size_t>(d.count);
    const size_t scientific = count + (count > 1 ? 1 : 0) + exponent_bytes(d.exponent);
    size_t fixed;
    if (d.exponent < 0) {
        fixed = count + 1 + static_cast<size_t>(-d.exponent);  // "0." zeros digits
    } else {
        const size_t integer = static_cast<size_t>(d.exponent) + 1;
        fixed = count <= integer ? integer : count + 1;
    }
    return fixed <= scientific ? shortest_fixed(out, last, v, d) : shortest_scientific(out, last, d);
}

}  // namespace qefgcvt::to_chars
