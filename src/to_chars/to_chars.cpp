#include "to_chars/to_chars.h"

#include <cstddef>
#include <cstring>

#include "common/decoded.h"
#include "common/rounding.h"
#include "to_chars/fixed_layout.h"
#include "to_chars/general_layout.h"
#include "to_chars/hex_layout.h"
#include "to_chars/scientific_layout.h"

namespace qefgcvt::to_chars {

namespace {

// "inf", "-inf", "nan" or "-nan".
char* non_finite_text(char* first, char* last, const Decoded& x) noexcept {
    const char* text = x.kind == Decoded::Kind::kInfinity ? (x.negative ? "-inf" : "inf")
                                                          : (x.negative ? "-nan" : "nan");
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(last - first)) return nullptr;
    std::memcpy(first, text, length);
    return first + length;
}

}  // namespace

char* to_chars(char* first, char* last, long double value, int format, int precision) noexcept {
    if (format < kScientific || format > kHex || first == nullptr || last < first) return nullptr;
    const Decoded x = decode(value);
    if (!x.finite()) return non_finite_text(first, last, x);
    char* out = first;
    if (x.negative) {
        if (out == last) return nullptr;
        *out++ = '-';
    }
    constexpr Direction kNearest = Direction::kNearestEven;
    const int decimal_precision = precision < 0 ? kDefaultPrecision : precision;
    switch (format) {
        case kScientific: return scientific_text(out, last, x.magnitude(), decimal_precision, kNearest);
        case kFixed: return fixed_text(out, last, x.magnitude(), decimal_precision, kNearest);
        case kGeneral:
            return general_text(out, last, x.magnitude(), decimal_precision > 0 ? decimal_precision : 1,
                                kNearest);
        default: return hex_text(out, last, x.magnitude(), precision);
    }
}

}  // namespace qefgcvt::to_chars
