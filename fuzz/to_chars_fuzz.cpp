// Any 80 bits, format, precision and rounding mode into qefgcvt_to_chars and
// qefgcvt_to_chars_shortest, held against libstdc++'s std::to_chars (to_chars_oracle.h): the text
// must be libstdc++'s, or for a shortest form one that differs rightly (shortest_nearest.h). Each
// text is written again into a heap buffer of its exact size, which must hold it, and into one a
// byte shorter, which must give nullptr: ASan reports any byte read or written past either. An
// unknown format gives nullptr. Each call keeps the caller's rounding mode and raises no flag.
//
// Input, zero-filled when short: 10 bytes of value (the significand, then sign and exponent,
// little-endian), 4 bytes of precision, 1 byte: the format (bits 0-2: QEFGCVT_PLAIN, the four
// formats, and three unknown ones), the shortest form, without a precision (bit 3), the rounding
// mode (bits 4-5). A precision beyond kMaxPrecision stands for itself: its text is the one at
// kMaxPrecision in general format and for infinities and NaNs, and longer than kMaxPrecision
// bytes for the others; one below -1 is -1's.
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "long_double_bits.h"
#include "qefgcvt_charconv.h"
#include "scoped_rounding.h"
#include "to_chars_oracle.h"

namespace {

// Past every value's digits in general format (LDBL_TRUE_MIN has 11,455 significant digits).
constexpr int kMaxPrecision = 17000;
constexpr int kRoundingModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

struct Input {
    long double value;
    int format;
    int precision;  // qtest::kShortest for the shortest forms
    int mode;
};

Input decode(const uint8_t* data, size_t size) {
    uint8_t bytes[15] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    uint64_t significand;
    uint16_t sign_exponent;
    int32_t precision;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&sign_exponent, bytes + 8, 2);
    std::memcpy(&precision, bytes + 10, 4);
    const bool shortest = (bytes[14] & 8) != 0;
    return {qtest::from_bits(sign_exponent, significand), bytes[14] & 7,
            shortest ? qtest::kShortest : precision, kRoundingModes[(bytes[14] >> 4) & 3]};
}

[[noreturn]] void fail(const char* what, const Input& in, const std::string& expected,
                       const std::string& got) {
    const qtest::Bits b = qtest::bits_of(in.value);
    std::fprintf(stderr, "%s: %La (%04x:%016llx) format %d precision %d mode %d: expected \"%.200s\", "
                 "got \"%.200s\"\n", what, in.value, b.sign_exponent,
                 static_cast<unsigned long long>(b.significand), in.format, in.precision, in.mode,
                 expected.c_str(), got.c_str());
    std::abort();
}

// Ours into a heap buffer of exactly len bytes, in the input's rounding mode: its text, and
// *fitted false where it gives nullptr.
std::string ours(const Input& in, size_t len, bool* fitted) {
    const std::unique_ptr<char[]> buffer(new char[len]);
    char* const first = buffer.get();
    char* end;
    bool environment_kept;
    {
        const qtest::ScopedRounding rounding(in.mode);
        std::feclearexcept(FE_ALL_EXCEPT);
        end = in.precision == qtest::kShortest
                  ? qefgcvt_to_chars_shortest(first, first + len, in.value, in.format)
                  : qefgcvt_to_chars(first, first + len, in.value, in.format, in.precision);
        environment_kept = std::fegetround() == in.mode && std::fetestexcept(FE_ALL_EXCEPT) == 0;
    }
    if (!environment_kept) fail("changes the floating-point environment", in, "", "");
    *fitted = end != nullptr;
    if (end != nullptr && (end < first || end > first + len)) fail("returns past the buffer", in, "", "");
    return end != nullptr ? std::string(first, end) : std::string("nullptr");
}

// libstdc++'s text for the input, in its rounding mode.
std::string oracle(const Input& in, int precision) {
    const qtest::ScopedRounding rounding(in.mode);
    return qtest::oracle(qtest::oracle_reading(in.value, in.format), in.format, precision);
}

// Whether libstdc++ writes the value as inf or nan, whatever the precision.
bool reads_as_infinity_or_nan(const Input& in) {
    const std::string text = oracle(in, 0);
    const char first = text[text[0] == '-' ? 1 : 0];
    return first == 'i' || first == 'n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input in = decode(data, size);
    bool fitted = false;
    const bool known = (in.format >= QEFGCVT_SCIENTIFIC && in.format <= QEFGCVT_HEX) ||
                       (in.format == QEFGCVT_PLAIN && in.precision == qtest::kShortest);
    if (!known) {
        const std::string got = ours(in, 64, &fitted);
        if (fitted) fail("takes an unknown format", in, "nullptr", got);
        return 0;
    }
    const bool beyond = in.precision != qtest::kShortest && in.precision > kMaxPrecision;
    if (beyond && in.format != QEFGCVT_GENERAL && !reads_as_infinity_or_nan(in)) {
        const std::string got = ours(in, kMaxPrecision + 1, &fitted);
        if (fitted) fail("fits a text longer than its buffer", in, "nullptr", got);
        return 0;
    }
    int oracle_precision = in.precision;
    if (beyond) oracle_precision = kMaxPrecision;
    else if (in.precision != qtest::kShortest && in.precision < -1) oracle_precision = -1;
    std::string expected = oracle(in, oracle_precision);
    if (expected == "<too large>") fail("has no oracle", in, expected, "");

    const std::string large = ours(in, expected.size() + 64, &fitted);
    if (large != expected) {
        if (!fitted || !qtest::differs_rightly(in.value, in.format, in.precision, large, expected))
            fail("differs from libstdc++", in, expected, large);
        expected = large;
    }
    const std::string exact = ours(in, expected.size(), &fitted);
    if (!fitted || exact != expected) fail("fails in an exact-size buffer", in, expected, exact);
    const std::string short_one = ours(in, expected.size() - 1, &fitted);
    if (fitted) fail("fits a byte-short buffer", in, expected, short_one);
    return 0;
}
