#include "to_chars/to_chars.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/decoded.h"
#include "arithmetic/rounding.h"
#include "to_chars/fixed_layout.h"
#include "to_chars/general_layout.h"
#include "to_chars/hex_layout.h"
#include "to_chars/scientific_layout.h"
#include "to_chars/shortest_layout.h"

namespace qefgcvt::to_chars {

namespace {

// "inf", "-inf", "nan" or "-nan".
char* non_finite_text(char* first, char* last, const Decoded& x) noexcept {
    const char* text = non_finite_name(x);
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(last - first)) return nullptr;
    std::memcpy(first, text, length);
    return first + length;
}

// Where a finite value's text goes on after its sign, or nullptr for an empty buffer: every
// finite text has a first byte, and the '-' is written there, which a positive value's text
// overwrites, with no branch on the sign.
char* after_sign(char* first, char* last, const Decoded& x) noexcept {
    if (first == last) return nullptr;
    *first = '-';
    return first + x.negative;
}

// Each decimal format's text in a function of its own, which the dispatch reaches by a jump:
// the dispatch then saves no register and sets up no frame for any format's work.
constexpr Direction kNearest = Direction::kNearestEven;

[[gnu::noinline]] char* scientific_at(char* out, char* last, Magnitude v, int precision) noexcept {
    return scientific_text(out, last, v, precision, kNearest);
}
[[gnu::noinline]] char* fixed_at(char* out, char* last, Magnitude v, int precision) noexcept {
    return fixed_text(out, last, v, precision, kNearest);
}
// General inlines everything it reaches that may be, the fast path's 128-bit scaling among it.
[[gnu::noinline, gnu::flatten]] char* general_at(char* out, char* last, Magnitude v,
                                                 int precision) noexcept {
    return general_text(out, last, v, precision > 0 ? precision : 1, kNearest);
}

}  // namespace

char* decimal_to_chars(char* first, char* last, uint64_t significand, uint32_t sign_exponent,
                       int format, int precision) noexcept {
    const Decoded x = decode(Encoding{significand, static_cast<uint16_t>(sign_exponent)});
    if (!x.finite()) return non_finite_text(first, last, x);
    char* const out = after_sign(first, last, x);
    if (out == nullptr) return nullptr;
    const int decimal_precision = precision < 0 ? kDefaultPrecision : precision;
    switch (format) {
        case kScientific: return scientific_at(out, last, x.magnitude(), decimal_precision);
        case kFixed: return fixed_at(out, last, x.magnitude(), decimal_precision);
        case kGeneral: return general_at(out, last, x.magnitude(), decimal_precision);
        default: return nullptr;  // kHex: hex_encoding_to_chars
    }
}

char* non_finite_to_chars(char* first, char* last, Encoding e) noexcept {
    return non_finite_text(first, last, decode(e));
}

char* shortest_decimal_to_chars(char* first, char* last, uint64_t significand,
                                uint32_t sign_exponent, int format) noexcept {
    const Decoded x = decode(Encoding{significand, static_cast<uint16_t>(sign_exponent)});
    if (!x.finite()) return non_finite_text(first, last, x);
    char* const out = after_sign(first, last, x);
    if (out == nullptr) return nullptr;
    if (x.zero())  // "0e+00" or "0"
        return format == kScientific ? scientific_text(out, last, x.magnitude(), 0, kNearest)
                                     : fixed_text(out, last, x.magnitude(), 0, kNearest);
    return shortest_text(out, last, x.magnitude(), format);
}

}  // namespace qefgcvt::to_chars
