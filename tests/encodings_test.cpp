// Every class of 80-bit encoding, with both signs, at the extremes of the digit count and around
// the room its text needs: each conversion gives what the platform-formatter path gives, writes
// nothing at or beyond len, and leaves digits (or the text of an infinity or a NaN) on success.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "differential.h"
#include "support.h"

namespace {

using namespace qtest;

struct Encoding {
    const char* name;
    uint16_t exponent;  // the biased exponent field; the sign is added by the tests
    uint64_t significand;
};

const Encoding kEncodings[] = {
    {"zero", 0, 0},
    {"subnormal", 0, 0x0000000123456789},
    {"smallest_subnormal", 0, 1},
    {"pseudo_denormal", 0, 0x8000000000000001},  // integer bit set under exponent 0
    {"normal", 0x3FFF, 0xC000000000000000},      // 1.5
    {"unnormal", 0x3FFF, 0x4000000000000000},    // integer bit clear under a nonzero exponent
    {"largest_finite", 0x7FFE, 0xFFFFFFFFFFFFFFFF},
    {"infinity", 0x7FFF, 0x8000000000000000},
    {"pseudo_infinity", 0x7FFF, 0},
    {"quiet_nan", 0x7FFF, 0xC000000000000000},
    {"signalling_nan", 0x7FFF, 0x8000000000000001},
    {"pseudo_nan", 0x7FFF, 0x4000000000000001},
};

const int kDigitCounts[] = {INT_MIN, INT_MIN + 1, -5000, -1, 0, 1, 17, 5000, INT_MAX - 1, INT_MAX};

// Holds the longest text of all: LDBL_MAX at 5000 places, 4933 + 1 + 5000 digits and a NUL.
constexpr size_t kLargeBuffer = 16384;

// The smallest len at which the reference succeeds (success is monotone in len), or 0 when even
// kLargeBuffer is too small.
size_t room_needed(Convert reference, long double value, int ndigit) {
    if (call(reference, value, ndigit, kLargeBuffer).status != 0) return 0;
    size_t fails = 0, succeeds = kLargeBuffer;
    while (succeeds - fails > 1) {
        const size_t mid = fails + (succeeds - fails) / 2;
        (call(reference, value, ndigit, mid).status == 0 ? succeeds : fails) = mid;
    }
    return succeeds;
}

// 0, 1, 2, large, and the text's length (room needed less its NUL) with its neighbours.
std::vector<size_t> buffer_sizes(size_t room) {
    std::vector<size_t> sizes = {0, 1, 2, kLargeBuffer};
    if (room == 0) return sizes;
    const size_t length = room - 1;
    if (length > 0) sizes.push_back(length - 1);
    sizes.push_back(length);
    sizes.push_back(length + 1);
    return sizes;
}

std::ostream& operator<<(std::ostream& os, const Encoding& e) { return os << e.name; }

using EncodingCase = std::tuple<Conversion, Encoding>;

class Encodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, MatchThePlatformFormatterPathWithinTheBuffer) {
    const auto& [conversion, encoding] = GetParam();
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        for (uint16_t sign : {uint16_t{0}, uint16_t{0x8000}}) {
            const long double value = from_bits(sign | encoding.exponent, encoding.significand);
            if (!platform_is_oracle_for(value)) continue;
            for (int ndigit : kDigitCounts) {
                const size_t room = room_needed(conversion.reference, value, ndigit);
                for (size_t len : buffer_sizes(room)) {
                    SCOPED_TRACE(testing::Message() << m.name << (sign ? " -" : " +") << " ndigit "
                                                    << ndigit << " len " << len);
                    const Result r = call(conversion.under_test, value, ndigit, len);
                    EXPECT_EQ(r, call(conversion.reference, value, ndigit, len));
                    EXPECT_TRUE(well_formed(r)) << r;
                    EXPECT_EQ(r.status, len >= room && room != 0 ? 0 : -1);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Encodings,
    testing::Combine(testing::ValuesIn(kConversions), testing::ValuesIn(kEncodings)),
    [](const testing::TestParamInfo<EncodingCase>& param_info) {
        const Conversion& conversion = std::get<0>(param_info.param);
        return std::string(conversion.name) + "_" + std::get<1>(param_info.param).name;
    });

// The processor reads a pseudo-denormal as the normal with exponent field 1 and the same
// significand; the platform's formatter drops the integer bit's weight, 2^-16382, from most of
// them. The digits must be those of the number the processor sees, in both functions.
TEST(PseudoDenormal, ConvertsAsTheNumberTheProcessorReads) {
    for (uint64_t significand : {0x8000000000000001ULL, 0xC000000000000000ULL, ~0ULL}) {
        for (uint16_t sign : {uint16_t{0}, uint16_t{0x8000}}) {
            const long double pseudo = from_bits(sign, significand);
            const long double normal = from_bits(sign | 1, significand);
            ASSERT_EQ(pseudo, normal);
            for (const Conversion& c : kConversions) {
                SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << significand);
                EXPECT_EQ(call(c.under_test, pseudo, 4960, 8192),
                          call(c.under_test, normal, 4960, 8192));
                EXPECT_EQ(call(c.under_test, pseudo, 25, 64), call(c.under_test, normal, 25, 64));
            }
        }
    }
}

// Encodings that the x87 refuses as operands compare unordered, as NaNs do, and convert as the
// quiet NaN with their sign, whatever a formatter would make of their bits.
TEST(RefusedEncodings, ConvertAsTheQuietNanWithTheirSign) {
    const Encoding refused[] = {{"unnormal", 0x3FFF, 0x4000000000000000},
                                {"unnormal_zero_significand", 0x4000, 0},
                                {"pseudo_infinity", 0x7FFF, 0},
                                {"pseudo_nan", 0x7FFF, 0x4000000000000001}};
    for (const Encoding& e : refused) {
        for (uint16_t sign : {uint16_t{0}, uint16_t{0x8000}}) {
            const long double value = from_bits(sign | e.exponent, e.significand);
            const long double quiet_nan = from_bits(sign | 0x7FFF, 0xC000000000000000);
            const Result nan_text = ok(sign ? "-nan" : "nan", 0, 0);
            for (const Conversion& c : kConversions) {
                SCOPED_TRACE(testing::Message() << c.name << " " << e.name << " " << sign);
                for (int ndigit : {1, 17, INT_MAX})
                    EXPECT_EQ(call(c.under_test, value, ndigit, 8), nan_text);
                for (int ndigit : {INT_MIN, -1, 0, 1, INT_MAX})
                    EXPECT_EQ(call(c.under_test, value, ndigit, 8),
                              call(c.under_test, quiet_nan, ndigit, 8));
            }
        }
    }
}

}  // namespace
