// Any 80 bits, digit count, buffer size, rounding mode and locale, into every conversion of
// differential.h: each must keep its promises within the buffer (guard bytes intact, a
// terminated string of digits or the text of an infinity or a NaN on success) and give what
// the same conversion on the platform formatter gives.
//
// Input, zero-filled when short: 10 bytes of value (the significand, then sign and exponent,
// little-endian), 4 bytes of ndigit, 2 bytes of len (below kLargeBuffer), 1 byte choosing the
// rounding mode (bits 0-1) and the locale (the rest, modulo 3).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "differential.h"
#include "support.h"

namespace {

// Holds LDBL_MAX at 5000 places, 4933 + 1 + 5000 digits and a NUL, and is a power of two.
constexpr uint16_t kLargeBuffer = 16384;

struct Input {
    long double value;
    int ndigit;
    size_t len;
    const qtest::RoundingMode* mode;
    const char* locale;
};

Input decode(const uint8_t* data, size_t size) {
    uint8_t bytes[17] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    uint64_t significand;
    uint16_t sign_exponent, len;
    int32_t ndigit;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&sign_exponent, bytes + 8, 2);
    std::memcpy(&ndigit, bytes + 10, 4);
    std::memcpy(&len, bytes + 14, 2);
    return {qtest::from_bits(sign_exponent, significand), ndigit,
            static_cast<size_t>(len % kLargeBuffer), &qtest::kRoundingModes[bytes[16] & 3],
            qtest::kLocales[(bytes[16] >> 2) % 3]};
}

[[noreturn]] void fail(const char* what, const qtest::Conversion& c, const Input& in,
                       const qtest::Result& got) {
    std::fprintf(stderr, "%s: %s(%La, %d, len %zu) under %s, %s gives status %d \"%s\" decpt %d "
                 "sign %d%s%s\n", what, c.name, in.value, in.ndigit, in.len, in.mode->name,
                 in.locale, got.status, got.digits.c_str(), got.decpt, got.sign,
                 got.guards_intact ? "" : ", guards overwritten",
                 got.terminated ? "" : ", unterminated");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input in = decode(data, size);
    qtest::ScopedLocale locale(in.locale);
    if (!locale.ok()) {
        std::fprintf(stderr, "%s is missing: generate it with localedef\n", in.locale);
        std::abort();
    }
    qtest::ScopedRounding mode(in.mode->mode);
    for (const qtest::Conversion& c : qtest::kConversions) {
        const qtest::Result got = qtest::call(c.under_test, in.value, in.ndigit, in.len);
        if (!qtest::well_formed(got)) fail("broken promise", c, in, got);
        if (!(got == qtest::call(c.reference, in.value, in.ndigit, in.len)))
            fail("differs from the platform-formatter path", c, in, got);
    }
    return 0;
}
