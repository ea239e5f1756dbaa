// The exported readers of libqefgcvt_charconv: qefgcvt_strtold and qefgcvt_from_chars, on the
// scanner (text_pattern.h) and the reading (read_number.h).
#include <cerrno>

#include "qefgcvt_charconv.h"

#include "common/decoded.h"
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

// The 80-bit encoding's parts, which store_encoding (decoded.h) writes.
struct Words {
    uint64_t significand;
    int exponent_field;
    bool negative;
};

Words words(bool negative, int exponent_field, uint64_t significand) noexcept {
    return {significand, exponent_field, negative};
}

void store(Words w, long double* to) noexcept {
    store_encoding(w.negative, w.exponent_field, w.significand, to);
}

long double value_of(Words w) noexcept {
    long double v = 0;
    store(w, &v);
    return v;
}

// The result of a finite number: its encoding, and the range errors the C library and
// from_chars report of it.
struct Value {
    Words words;
    // What qefgcvt_strtold reports. It is wider than infinite_or_zero, which qefgcvt_from_chars
    // reports: an inexact subnormal, or an overflow cut to the largest finite number, sets only
    // this one.
    bool out_of_range;  // overflowed, or tiny and inexact
    bool infinite_or_zero;  // overflowed to infinity, or zero from a nonzero text
};
Value value_of(const ScannedNumber& n, Direction direction) noexcept {
    // Zero must leave here, since read_number asserts a nonzero number; the sign is kept, so "-0"
    // gives -0.
    if (n.zero) return {words(n.negative, 0, 0), false, false};
    const Rounded r = read_number(n, direction);
    if (r.overflowed()) {
        // Toward zero an overflow stops at the largest finite number, one field below infinity's
        // with all significand bits set.
        if (direction == Direction::kTowardZero)
            return {words(n.negative, kMaxExponentField - 1, ~uint64_t{0}), true, false};
        return {words(n.negative, kMaxExponentField, kIntegerBit), true, true};
    }
    const Magnitude m = r.magnitude;
    // The encoding holds the integer bit itself, and where it is clear the field must be 0. For
    // 1.0 the significand is 2^63 and the exponent -63, which gives field 16383; 2^-16382 gives
    // field 1.
    const int field = (m.significand & kIntegerBit) != 0 ? m.exponent - kMinExponent + 1 : 0;
    return {words(n.negative, field, m.significand), r.tiny && r.inexact, m.significand == 0};
}

// A normal number's encoding.
Words normal_words(bool negative, Magnitude m) noexcept {
    // No case for field 0: the short path yields normal numbers only.
    return words(negative, m.exponent - kMinExponent + 1, m.significand);
}

Words nan_of(const ScannedNumber& n, bool* payload_too_large) noexcept {
    NanPayload payload{kIntegerBit | (kIntegerBit >> 1), false};
    // Without parentheses the default above stays, the same bits as nan_significand gives for an
    // empty payload.
    if (n.payload_first != nullptr) payload = nan_significand(n.payload_first, n.payload_last);
    *payload_too_large = payload.too_large;
    return words(n.negative, kMaxExponentField, payload.significand);
}

}  // namespace
}  // namespace qefgcvt::from_chars

using namespace qefgcvt;
using namespace qefgcvt::from_chars;

QEFGCVT_EXPORT long double qefgcvt_strtold(const char* nptr, char** endptr) noexcept {
    // White space, a plus sign and the "0x" prefix are accepted, an exponent is optional, and the
    // null radix makes the scanner look up the locale's.
    const PatternRules rules{true, true, false, true, false, nullptr, 0};  // the locale's radix
    const ScannedNumber n = scan(nptr, nullptr, rules);
    // Set before any return, so it holds for each kind; where no number was found, n.end is nptr
    // itself.
    if (endptr != nullptr) *endptr = const_cast<char*>(n.end);
    switch (n.kind) {
        case ScannedNumber::Kind::kNone: return 0.0L;
        case ScannedNumber::Kind::kInfinity: return value_of(words(n.negative, kMaxExponentField, kIntegerBit));
        case ScannedNumber::Kind::kNaN: {
            bool too_large;
            const Words w = nan_of(n, &too_large);
            if (too_large) errno = ERANGE;
            return value_of(w);
        }
        case ScannedNumber::Kind::kDecimal:
        case ScannedNumber::Kind::kHex: break;
    }
    // A Direction speaks of the magnitude, so the sign is needed: rounding down moves a negative
    // number away from zero.
    const Direction direction = caller_arithmetic().rounding_of(n.negative);
    // Zero is kept out because short_decimal requires a nonzero integer; significand 0 in its
    // answer means undecided, and value_of takes over.
    if (n.kind == ScannedNumber::Kind::kDecimal && !n.zero)  // the common case, where no error is
        if (const ShortDecimal s = read_short_decimal(n, direction); s.magnitude.significand != 0)
            return value_of(normal_words(n.negative, s.magnitude));
    const Value v = value_of(n, direction);
    // errno is written on an error only, so a caller who wants to test it clears it first.
    if (v.out_of_range) errno = ERANGE;
    return value_of(v.words);
}

QEFGCVT_EXPORT qefgcvt_from_chars_result qefgcvt_from_chars(const char* first, const char* last,
                                                            long double* value, int format) noexcept {
    // This return and the one for kNone leave *value untouched.
    if (format < QEFGCVT_SCIENTIFIC || format > QEFGCVT_HEX) return {first, EINVAL};
    const bool hex = format == QEFGCVT_HEX;
    // Fixed reads "1e5" as 1 and ends at the "e"; scientific rejects "1", which has no exponent.
    // Hex takes bare digits, so "0x1" reads as 0 and ends at the "x".
    const PatternRules rules{false, false, hex, format != QEFGCVT_FIXED, format == QEFGCVT_SCIENTIFIC,
                             ".", 1};
    const ScannedNumber n = scan(first, last, rules);
    switch (n.kind) {
        case ScannedNumber::Kind::kNone: return {first, EINVAL};
        case ScannedNumber::Kind::kInfinity:
            store(words(n.negative, kMaxExponentField, kIntegerBit), value);
            return {n.end, 0};
        case ScannedNumber::Kind::kNaN: {
            bool too_large;
            // An oversized payload is stored at its limit and too_large dropped: no error is
            // returned, unlike the ERANGE of qefgcvt_strtold.
            store(nan_of(n, &too_large), value);
            return {n.end, 0};
        }
        case ScannedNumber::Kind::kDecimal:
        case ScannedNumber::Kind::kHex: break;
    }
    if (n.kind == ScannedNumber::Kind::kDecimal && !n.zero)
        if (const ShortDecimal s = read_short_decimal(n, Direction::kNearestEven); s.magnitude.significand != 0) {
            store(normal_words(n.negative, s.magnitude), value);
            return {n.end, 0};
        }
    // Always to nearest, whatever rounding the caller's control word holds.
    const Value v = value_of(n, Direction::kNearestEven);
    // Out of range only where the value is infinite or zero from a nonzero text.
    if (v.infinite_or_zero) return {n.end, ERANGE};
    // An inexact subnormal is stored and returned without error, though out_of_range is set; on
    // ERANGE above, *value keeps its old contents.
    store(v.words, value);
    return {n.end, 0};
}
