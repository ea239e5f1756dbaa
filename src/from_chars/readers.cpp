// The exported readers of libqefgcvt_charconv: qefgcvt_strtold and qefgcvt_from_chars, on the
// scanner (text_pattern.h) and the reading (read_number.h).
#include <cerrno>
#include <cstring>

#include "qefgcvt_charconv.h"

#include "conversion/locale_radix.h"
#include "from_chars/nan_payload.h"
#include "from_chars/read_number.h"
#include "from_chars/text_pattern.h"
#include "x87/control_word.h"

#ifdef _WIN32
#define QEFGCVT_EXPORT extern "C"  // the DLL exports what exports.def names
#else
#define QEFGCVT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace qefgcvt::from_chars {
namespace {

long double from_words(bool negative, uint16_t exponent_field, uint64_t significand) noexcept {
    const uint16_t sign_exponent = static_cast<uint16_t>(exponent_field | (negative ? 0x8000 : 0));
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &sign_exponent, sizeof sign_exponent);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The result of a finite number: the value, or the range error the C library reports of it.
struct Value {
    long double value;
    bool out_of_range;  // overflowed, or tiny and inexact
};
Value value_of(const ScannedNumber& n, Direction direction) noexcept {
    if (n.zero) return {from_words(n.negative, 0, 0), false};
    const Rounded r = read_number(n, direction);
    if (r.overflowed()) {
        if (direction == Direction::kTowardZero)
            return {from_words(n.negative, kMaxExponentField - 1, ~uint64_t{0}), true};
        return {from_words(n.negative, kMaxExponentField, kIntegerBit), true};
    }
    return {encode(finite_value(n.negative, r.magnitude)), r.tiny && r.inexact};
}

}  // namespace
}  // namespace qefgcvt::from_chars

using namespace qefgcvt;
using namespace qefgcvt::from_chars;

QEFGCVT_EXPORT long double qefgcvt_strtold(const char* nptr, char** endptr) noexcept {
    const Radix radix = locale_radix();
    const PatternRules rules{true, true, false, true, false, radix.text, static_cast<int>(radix.length)};
    const ScannedNumber n = scan(nptr, nullptr, rules);
    if (endptr != nullptr) *endptr = const_cast<char*>(n.end);
    switch (n.kind) {
        case ScannedNumber::Kind::kNone: return 0.0L;
        case ScannedNumber::Kind::kInfinity: return from_words(n.negative, kMaxExponentField, kIntegerBit);
        case ScannedNumber::Kind::kNaN: {
            NanPayload payload{kIntegerBit | (kIntegerBit >> 1), false};
            if (n.payload_first != nullptr) payload = nan_significand(n.payload_first, n.payload_last);
            if (payload.too_large) errno = ERANGE;
            return from_words(n.negative, kMaxExponentField, payload.significand);
        }
        case ScannedNumber::Kind::kDecimal:
        case ScannedNumber::Kind::kHex: break;
    }
    const Value v = value_of(n, caller_arithmetic().rounding_of(n.negative));
    if (v.out_of_range) errno = ERANGE;
    return v.value;
}

QEFGCVT_EXPORT qefgcvt_from_chars_result qefgcvt_from_chars(const char* first, const char* last,
                                                            long double* value, int format) noexcept {
    if (format < QEFGCVT_SCIENTIFIC || format > QEFGCVT_HEX) return {first, EINVAL};
    const bool hex = format == QEFGCVT_HEX;
    const PatternRules rules{false, false, hex, format != QEFGCVT_FIXED, format == QEFGCVT_SCIENTIFIC,
                             ".", 1};
    const ScannedNumber n = scan(first, last, rules);
    switch (n.kind) {
        case ScannedNumber::Kind::kNone: return {first, EINVAL};
        case ScannedNumber::Kind::kInfinity:
            *value = from_words(n.negative, kMaxExponentField, kIntegerBit);
            return {n.end, 0};
        case ScannedNumber::Kind::kNaN: {
            NanPayload payload{kIntegerBit | (kIntegerBit >> 1), false};
            if (n.payload_first != nullptr) payload = nan_significand(n.payload_first, n.payload_last);
            *value = from_words(n.negative, kMaxExponentField, payload.significand);
            return {n.end, 0};
        }
        case ScannedNumber::Kind::kDecimal:
        case ScannedNumber::Kind::kHex: break;
    }
    const Value v = value_of(n, Direction::kNearestEven);
    // Out of range only where the value is infinite or zero from a nonzero text.
    const Decoded d = decode(v.value);
    if (v.out_of_range && (d.kind == Decoded::Kind::kInfinity || d.zero())) return {n.end, ERANGE};
    *value = v.value;
    return {n.end, 0};
}
