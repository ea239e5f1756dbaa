// Any 80 bits, digit count, buffer size, rounding mode and locale, into every conversion of
// differential.h: each must keep its promises within the buffer (guard bytes intact, a
// terminated string of digits or the text of an infinity or a NaN on success) and give what
// the same conversion on the platform formatter gives. Each call also finds all five traps
// unmasked and the denormal-operand flag raised, and must leave that environment as it found it
// (fp_environment.h): a trap is a SIGFPE, which libFuzzer reports as a deadly signal, and a
// changed environment aborts.
//
// Input, zero-filled when short: 10 bytes of value (the significand, then sign and exponent,
// little-endian), 4 bytes of ndigit, 2 bytes of len (below kLargeBuffer), 1 byte choosing the
// rounding mode (bits 0-1) and the locale (the rest, modulo 3).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "differential.h"
#include "fp_environment.h"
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

// One call under all five traps, the rounding mode in both units; the fuzzer's own environment,
// `clean`, back afterwards.
qtest::Result trapped_call(qtest::Convert fn, const qtest::Conversion& c, const Input& in,
                           const qtest::FpEnvironment& clean) {
    qtest::enter_environment(clean, {qtest::kAllTraps, qtest::kDenormalOperand, in.mode->mode,
                                     qtest::kExtendedPrecision});
    const qtest::FpEnvironment before = qtest::read_environment();
    const qtest::Result got = qtest::call(fn, in.value, in.ndigit, in.len);
    qtest::wait_for_pending_exception();
    const qtest::FpEnvironment after = qtest::read_environment();
    qtest::leave_environment(clean);
    if (!(after == before)) {
        std::fprintf(stderr, "%s\n", qtest::environment_change(before, after).c_str());
        fail("changes the floating-point environment", c, in, got);
    }
    return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input in = decode(data, size);
    qtest::ScopedLocale locale(in.locale);
    if (!locale.ok()) {
        std::fprintf(stderr, "%s is missing: generate it with localedef\n", in.locale);
        std::abort();
    }
    qtest::FpEnvironment clean = qtest::read_environment();
    clean.status = 0;
    clean.mxcsr &= ~uint32_t{qtest::kAllExceptions};
    for (const qtest::Conversion& c : qtest::kConversions) {
        const qtest::Result got = trapped_call(c.under_test, c, in, clean);
        if (!qtest::well_formed(got)) fail("broken promise", c, in, got);
        if (!(got == trapped_call(c.reference, c, in, clean)))
            fail("differs from the platform-formatter path", c, in, got);
    }
    return 0;
}
