#include "from_chars/text_pattern.h"

#include <cstring>

#include "common/assert.h"
#include "conversion/locale_radix.h"

namespace qefgcvt::from_chars {

namespace {

// The text's bytes, '\0' at and past `last` where kBounded, else up to the NUL.
template <bool kBoundedText>
struct Text {
    static constexpr bool kBounded = kBoundedText;
    const char* last;
    char at(const char* p) const noexcept { return kBounded && p >= last ? '\0' : *p; }
};

// Whether the eight bytes at p are all decimal digits, and whether any is not '0'.
struct EightBytes {
    bool digits;
    bool nonzero;
};
EightBytes eight_bytes_at(const char* p) noexcept {
    uint64_t v;
    std::memcpy(&v, p, 8);
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kZeros = 0x3030303030303030u;
    // Each byte less '0' is below 10 where its high nibble is 3, and stays 3 with 6 added.
    const bool digits = (v & kHigh) == kZeros && ((v + 0x0606060606060606u) & kHigh) == kZeros;
    return {digits, v != kZeros};
}

// The decimal digits that begin the eight bytes at p (the first in the low byte), at most
// `most` (1 to 8) of them: their count and their value.
struct DigitsInWord {
    int count;
    uint64_t value;
};
DigitsInWord digits_in_word(const char* p, int most) noexcept {
    QEFGCVT_ASSERT(most >= 1 && most <= 8);
    uint64_t v;
    std::memcpy(&v, p, 8);
    constexpr uint64_t kHigh = 0x8080808080808080u;
    // Per byte, no carry between bytes: at least '0' and at most '9' in its low seven bits, and
    // its high bit clear.
    const uint64_t seven = v & ~kHigh;
    const uint64_t digit = (seven + 0x5050505050505050u) & ~(seven + 0x4646464646464646u) & ~v & kHigh;
    const uint64_t not_digit = ~digit & kHigh;
    int count = not_digit == 0 ? 8 : __builtin_ctzll(not_digit) / 8;
    if (count > most) count = most;
    if (count == 0) return {0, 0};
    // The count digits' values at the top, zeros below them as leading digits: the first
    // byte's is the most significant. Bytes past the digits borrow only upward, and go.
    uint64_t d = (v - 0x3030303030303030u) << (8 * (8 - count));
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;      // four pairs, 0 to 99
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;    // two fours, 0 to 9999
    d = (d * 10000 + (d >> 32)) & 0x00000000FFFFFFFFu;  // eight digits
    return {count, d};
}

// Past a run of decimal digits from p, eight at a time, telling whether any is nonzero: within
// [p, last) where the text is bounded, else up to the NUL, whose place strlen finds once (the
// run is long: past the prefix's 38 digits).
template <class Text>
const char* skip_decimal_run(const Text& text, const char* p, bool* nonzero) noexcept {
    const char* const last = text.last != nullptr ? text.last : p + std::strlen(p);
    bool any = false;
    for (EightBytes e; last - p >= 8 && (e = eight_bytes_at(p)).digits; p += 8) any |= e.nonzero;
    for (; p < last && static_cast<unsigned>(static_cast<unsigned char>(*p) - '0') < 10; ++p) any |= *p != '0';
    *nonzero |= any;
    return p;
}

bool is_space(char c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int digit_value(char c, bool hex) noexcept {
    const unsigned d = static_cast<unsigned char>(c) - '0';
    if (d < 10) return static_cast<int>(d);
    if (!hex) return -1;
    const unsigned letter = (static_cast<unsigned char>(c) | 0x20) - 'a';
    return letter < 6 ? static_cast<int>(letter) + 10 : -1;
}

// Whether `word` (lower case) starts at p, in any case.
template <class Text>
bool word_at(const Text& text, const char* p, const char* word) noexcept {
    for (; *word != '\0'; ++p, ++word)
        if ((text.at(p) | 0x20) != *word) return false;
    return true;
}

// The rules' radix, or the locale's looked up the first time a byte might begin it (a NUL
// never does).
class LazyRadix {
public:
    explicit LazyRadix(const PatternRules& rules) noexcept : text_(rules.radix), length_(rules.radix_length) {}

    template <class Text>
    bool at(const Text& text, const char* p) noexcept {
        if (text.at(p) == '\0') return false;
        if (text_ == nullptr) {
            const Radix r = locale_radix();
            text_ = r.text;
            length_ = static_cast<int>(r.length);
        }
        for (int i = 0; i < length_; ++i)
            if (text.at(p + i) != text_[i]) return false;
        return true;
    }
    int length() const noexcept { return length_; }  // once at() has found it

private:
    const char* text_;
    int length_;
};

bool payload_byte(char c) noexcept {
    return digit_value(c, false) >= 0 || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

int64_t clamped_sum(int64_t a, int64_t b) noexcept {
    const int64_t s = a + b;  // both within +-2^41
    return s > kPointClamp ? kPointClamp : s < -kPointClamp ? -kPointClamp : s;
}

// The digits of a run from p on, into the prefix (which `taken` counts) while it has room, past
// it only whether any is nonzero; returns the run's end. `significant` says whether a nonzero
// digit came before.
template <class Text>
const char* take_run(const Text& text, const char* p, bool hex, ScannedNumber& r) noexcept {
    const unsigned base = hex ? 16 : 10;
    const int word_digits = hex ? kWordNibbles : kWordDecimalDigits;
    // In registers while the run lasts: the output lies in memory, where each digit's store
    // would wait on the last.
    uint64_t high = r.high, low = r.low;
    int taken = r.prefix_digits, low_digits = r.low_digits;
    bool nonzero_beyond = r.nonzero_beyond;
    int d;
    if (!hex) {  // decimal: the common case, eight digits at a time where eight bytes are left
        if constexpr (Text::kBounded && kWordsOf64Bits) {  // i686: two registers a word, bytes are cheaper
            while (taken < 2 * word_digits && text.last - p >= 8) {
                const int room = (taken < word_digits ? word_digits : 2 * word_digits) - taken;
                const DigitsInWord w = digits_in_word(p, room < 8 ? room : 8);
                if (taken < word_digits) {
                    high = high * kPowersOfTen[w.count] + w.value;
                } else {
                    low = low * kPowersOfTen[w.count] + w.value;
                    low_digits += w.count;
                }
                p += w.count;
                taken += w.count;
                if (w.count < (room < 8 ? room : 8)) goto done;  // a byte not a digit
            }
        }
        for (; taken < word_digits; ++p, ++taken) {
            const unsigned c = static_cast<unsigned char>(text.at(p)) - '0';
            if (c >= 10) goto done;
            high = high * 10 + c;
        }
        for (; taken < 2 * word_digits; ++p, ++taken, ++low_digits) {
            const unsigned c = static_cast<unsigned char>(text.at(p)) - '0';
            if (c >= 10) goto done;
            low = low * 10 + c;
        }
        p = skip_decimal_run(text, p, &nonzero_beyond);
        goto done;
    }
    for (; (d = digit_value(text.at(p), hex)) >= 0; ++p) {
        if (taken < word_digits) {
            high = high * base + static_cast<unsigned>(d);
            ++taken;
        } else if (taken < 2 * word_digits) {
            low = low * base + static_cast<unsigned>(d);
            ++low_digits;
            ++taken;
        } else {
            nonzero_beyond |= d != 0;
        }
    }
done:
    r.high = high;
    r.low = low;
    r.prefix_digits = taken;
    r.low_digits = low_digits;
    r.nonzero_beyond = nonzero_beyond;
    return p;
}

template <bool kBounded>
ScannedNumber scan_text(const char* first, const char* last, const PatternRules& rules) noexcept {
    const Text<kBounded> text{last};
    LazyRadix radix(rules);
    ScannedNumber r;
    r.kind = ScannedNumber::Kind::kNone;
    r.negative = false;
    r.zero = true;
    r.nonzero_beyond = false;
    r.end = first;
    r.point = 0;
    r.binary_exponent = 0;
    r.high = r.low = 0;
    r.low_digits = r.prefix_digits = 0;
    r.payload_first = r.payload_last = nullptr;
    const char* p = first;
    if (rules.white_space_and_plus)
        while (is_space(text.at(p))) ++p;
    if (text.at(p) == '-') {
        r.negative = true;
        ++p;
    } else if (text.at(p) == '+' && rules.white_space_and_plus) {
        ++p;
    }

    const char lead = static_cast<char>(text.at(p) | 0x20);
    if (lead == 'i' || lead == 'n') {
        if (word_at(text, p, "inf")) {
            p += 3;
            if (word_at(text, p, "inity")) p += 5;
            r.kind = ScannedNumber::Kind::kInfinity;
            r.end = p;
        } else if (word_at(text, p, "nan")) {
            p += 3;
            if (text.at(p) == '(') {
                const char* q = p + 1;
                while (payload_byte(text.at(q))) ++q;
                if (text.at(q) == ')') {
                    r.payload_first = p + 1;
                    r.payload_last = q;
                    p = q + 1;
                }
            }
            r.kind = ScannedNumber::Kind::kNaN;
            r.end = p;
        }
        return r;
    }

    bool hex = rules.hex_only;
    if (rules.hex_prefix && text.at(p) == '0' && (text.at(p + 1) | 0x20) == 'x') {
        const char* q = p + 2;
        if (digit_value(text.at(q), true) >= 0 ||
            (radix.at(text, q) && digit_value(text.at(q + radix.length()), true) >= 0)) {
            hex = true;
            p = q;
        }  // else "0" alone is the number, "x" past its end
    }
    bool any_digit = false, started = false;
    int64_t integer_digits = 0;  // significant ones, before the radix
    int64_t leading_zeros = 0;   // after the radix, before the first significant digit
    while (text.at(p) == '0') {
        any_digit = true;
        ++p;
    }
    if (digit_value(text.at(p), hex) >= 0) {
        any_digit = started = true;
        r.digits.first = p;
        const char* end = take_run(text, p, hex, r);
        integer_digits = end - p;
        p = end;
    }
    if (radix.at(text, p) && (any_digit || digit_value(text.at(p + radix.length()), hex) >= 0)) {
        if (started) {
            r.digits.radix = p;
            r.digits.radix_length = radix.length();
        }
        p += radix.length();
        if (!started) {
            const char* zeros = p;
            while (text.at(p) == '0') ++p;
            leading_zeros = p - zeros;
            any_digit |= p != zeros;
        }
        if (digit_value(text.at(p), hex) >= 0) {
            any_digit = true;
            if (!started) r.digits.first = p;
            started = true;
            p = take_run(text, p, hex, r);
        }
    }
    if (!any_digit) return r;  // no number: the end stays at the start
    r.digits.last = p;
    r.zero = !started;
    if (started) r.point = integer_digits > 0 ? integer_digits - 1 : -(leading_zeros + 1);
    if (r.point > kPointClamp) r.point = kPointClamp;

    bool has_exponent = false;
    if (rules.exponent_allowed && (text.at(p) | 0x20) == (hex ? 'p' : 'e')) {
        const char* q = p + 1;
        bool negative = false;
        if (text.at(q) == '-' || text.at(q) == '+') negative = text.at(q++) == '-';
        if (digit_value(text.at(q), false) >= 0) {
            int64_t exponent = 0;
            for (int d; (d = digit_value(text.at(q), false)) >= 0; ++q)
                if (exponent < kPointClamp) exponent = exponent * 10 + d;
            if (negative) exponent = -exponent;
            if (hex)
                r.binary_exponent = exponent;
            else
                r.point = clamped_sum(r.point, exponent);
            has_exponent = true;
            p = q;
        }
    }
    if (rules.exponent_required && !has_exponent) return r;
    r.kind = hex ? ScannedNumber::Kind::kHex : ScannedNumber::Kind::kDecimal;
    r.end = p;
    return r;
}

}  // namespace

ScannedNumber scan(const char* first, const char* last, const PatternRules& rules) noexcept {
    return last == nullptr ? scan_text<false>(first, nullptr, rules) : scan_text<true>(first, last, rules);
}

}  // namespace qefgcvt::from_chars
