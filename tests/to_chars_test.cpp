// qefgcvt_to_chars (libqefgcvt_charconv, linked static so that every call reaches it) against
// libstdc++'s std::to_chars, byte for byte: random values of every class at precisions from
// negative to 16,445, all four formats, each case in one of the four rounding modes set on entry
// (for both calls), into a large buffer, one of the text's exact size and one a byte short
// (nullptr, and guard bytes untouched). The x87 reads a pseudo-denormal as the normal number
// with its significand; libstdc++'s decimal formats read it without its integer bit: those are
// held against libstdc++'s text of the value the x87 reads (as hexadecimal is directly).
//
// The shortest forms (no precision: qefgcvt_to_chars_shortest, std::to_chars(first, last, value)
// and (first, last, value, fmt)) take a share of the random cases, and their own tests below.
//
// QEFGCVT_TO_CHARS_CASES sets the number of random cases (default 400,000),
// QEFGCVT_TO_CHARS_THREADS the threads they are shared among (default 4) and
// QEFGCVT_TO_CHARS_SEED a different sequence.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "qefgcvt_charconv.h"
#include "qefgcvt_charconv.hpp"
#include "support.h"
#include "to_chars_oracle.h"

extern "C" char* qefgcvt_to_chars_from_c(char* first, char* last, long double value, int format,
                                         int precision);

namespace {

using namespace qtest;

constexpr int kFormats[] = {QEFGCVT_SCIENTIFIC, QEFGCVT_FIXED, QEFGCVT_GENERAL, QEFGCVT_HEX};
// The shortest forms' formats, QEFGCVT_PLAIN for std::to_chars(first, last, value).
constexpr int kShortestFormats[] = {QEFGCVT_PLAIN, QEFGCVT_SCIENTIFIC, QEFGCVT_FIXED,
                                    QEFGCVT_GENERAL, QEFGCVT_HEX};
long env_or(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// The tests that hold ours against libstdc++ run on libstdc++ alone; on libc++ (stage 62) they
// are skipped, and the tests that need no oracle run.
#define SKIP_WITHOUT_LIBSTDCXX_ORACLE() \
    if (!kLibstdcxxOracle) GTEST_SKIP() << "std::to_chars is not libstdc++'s"

// Where the build has no GMP, shortest_nearest.h holds every difference a mismatch: the tests of
// its exceptions are skipped.
#define SKIP_WITHOUT_EXACT_ARITHMETIC()                                                   \
    if (!nearer_shortest_text(-75274249545367112642560.0L, "-7.5274249545367112643e+22", \
                              "-7.5274249545367112642e+22"))                             \
    GTEST_SKIP() << "no exact arithmetic (GMP) in this build"

// Ours into a buffer of exactly `len` bytes followed by guard bytes.
struct Ours {
    bool fitted = false;
    std::string text;
    bool guards_intact = true;
};
Ours ours(long double v, int format, int precision, size_t len) {
    std::vector<char> storage(len + kGuardBytes, static_cast<char>(kGuard));
    char* const first = storage.data();
    char* const end = precision == kShortest ? qefgcvt_to_chars_shortest(first, first + len, v, format)
                                             : qefgcvt_to_chars(first, first + len, v, format, precision);
    Ours r;
    for (size_t i = len; i < storage.size(); ++i) r.guards_intact &= storage[i] == static_cast<char>(kGuard);
    r.fitted = end != nullptr;
    if (r.fitted) r.text.assign(storage.data(), end);
    return r;
}

// Compares one case at its mode; returns a description of what differs, or "". A shortest text
// that differs from libstdc++'s passes where it is right by the rule of shortest_nearest.h, and
// then counts in *nearer.
std::string compare(long double v, int format, int precision, long* nearer = nullptr) {
    std::string expected = oracle(oracle_reading(v, format), format, precision);
    char label[160];
    std::snprintf(label, sizeof label, "%La (%04x:%016llx) format %d precision %d mode %d", v,
                  bits_of(v).sign_exponent, static_cast<unsigned long long>(bits_of(v).significand),
                  format, precision, std::fegetround());
    if (expected == "<too large>") return "";
    const Ours large = ours(v, format, precision, expected.size() + 100);
    if (large.fitted && large.guards_intact && differs_rightly(v, format, precision, large.text, expected)) {
        expected = large.text;
        if (nearer != nullptr) ++*nearer;
    }
    const auto shown = [](const std::string& s) { return s.size() > 120 ? s.substr(0, 60) + "..." + s.substr(s.size() - 60) : s; };
    if (!large.fitted || large.text != expected || !large.guards_intact)
        return std::string(label) + ": expected " + shown(expected) + ", got " +
               (large.fitted ? shown(large.text) : "nullptr");
    const Ours exact = ours(v, format, precision, expected.size());
    if (!exact.fitted || exact.text != expected || !exact.guards_intact)
        return std::string(label) + ": fails in an exact-size buffer";
    const Ours short_one = ours(v, format, precision, expected.size() - 1);
    if (short_one.fitted || !short_one.guards_intact)
        return std::string(label) + ": a byte short, " +
               (short_one.fitted ? "it fitted" : "it wrote past the end");
    return "";
}

// A value of one of the classes, either sign.
long double random_value(std::mt19937_64& rng) {
    const uint64_t pick = rng() % 100;
    if (pick < 12) return from_bits(static_cast<uint16_t>(rng()), rng());  // any encoding
    if (pick < 35) return random_finite(rng, 16383 - 67, 16383 + 67);       // 1e-20 .. 1e20
    if (pick < 43) return with_tie_bits(random_finite(rng, 16383 - 67, 16383 + 67), rng);
    if (pick < 58) return random_finite(rng, 0, 0x7FFE);                     // the whole range
    if (pick < 64) return random_finite(rng, 0, 0);                          // denormals
    if (pick < 74) {  // powers of ten and their neighbours
        const long double v = near(power_of_ten(static_cast<int>(rng() % 9884) - 4951), rng);
        return rng() & 1 ? -v : v;
    }
    if (pick < 84) {  // short binary fractions: decimal ties at their last place
        const long double v = std::ldexp(static_cast<long double>(rng() >> (rng() % 64)),
                                         -static_cast<int>(rng() % 40));
        return rng() & 1 ? -v : v;
    }
    if (pick < 88) {  // integers with trailing decimal zeros, and whole powers of two
        const long double v = rng() & 1 ? static_cast<long double>(rng() % 100000) * power_of_ten(static_cast<int>(rng() % 30))
                                        : std::ldexp(1.0L, static_cast<int>(rng() % 32000) - 16000);
        return rng() & 1 ? -v : v;
    }
    constexpr long double kEdges[] = {0.0L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, HUGE_VALL, NAN, 1.0L,
                                      0x9.fff97p+0L, 9.5L, 0.5L, 2.5L, 0.125L, 999999.5L};
    const long double v = kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
    return rng() & 1 ? -v : v;
}

// A precision for the format: mostly 0 .. 40, some negative, some large; for hexadecimal
// values, one whose dropped nibbles may be a tie.
int random_precision(std::mt19937_64& rng, int format) {
    const uint64_t pick = rng() % 100;
    if (pick < 80) return static_cast<int>(rng() % 41);
    if (pick < 85) return -1 - static_cast<int>(rng() % 3);
    constexpr int kLarge[] = {59, 60, 61, 62, 100, 124, 125, 300, 1000};
    constexpr int kHeavy[] = {5000, 11514, 11600, 16445, 16500};
    if (pick < 98 || format == QEFGCVT_HEX) return kLarge[rng() % (sizeof kLarge / sizeof kLarge[0])];
    const int heavy = kHeavy[rng() % (sizeof kHeavy / sizeof kHeavy[0])];
    return format == QEFGCVT_SCIENTIFIC ? heavy / 2 : heavy;
}

// For hexadecimal: the significand's nibbles beyond `precision` made a tie, or one off it.
long double hex_tie(long double v, int precision, std::mt19937_64& rng) {
    if (precision < 0 || precision >= 15 || !std::isfinite(v) || v == 0) return v;
    Bits b = bits_of(v);
    const int dropped = 4 * (15 - precision);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    b.significand = (b.significand & ~((half << 1) - 1)) | half;
    b.significand += static_cast<uint64_t>(static_cast<int>(rng() % 3) - 1);
    return from_bits(b.sign_exponent, b.significand);
}

TEST(ToChars, MatchesLibstdcxxByteForByte) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    const long cases = env_or("QEFGCVT_TO_CHARS_CASES", 400000);
    const int threads = static_cast<int>(env_or("QEFGCVT_TO_CHARS_THREADS", 4));
    const uint64_t seed = static_cast<uint64_t>(env_or("QEFGCVT_TO_CHARS_SEED", 20261101));
    std::mutex mutex;
    std::vector<std::string> mismatches;
    long compared = 0, mismatched = 0, nearer = 0;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            std::mt19937_64 rng(seed + static_cast<uint64_t>(t));
            long mine = 0, bad = 0, held_nearer = 0;
            std::vector<std::string> found;
            for (long i = t; i < cases; i += threads) {
                const bool shortest = rng() % 3 == 0;
                const int format = shortest ? kShortestFormats[rng() % 5] : kFormats[rng() % 4];
                const int precision = shortest ? kShortest : random_precision(rng, format);
                long double v = random_value(rng);
                if (format == QEFGCVT_HEX && rng() % 2 == 0) v = hex_tie(v, precision, rng);
                const ScopedRounding mode(kRoundingModes[rng() % 4].mode);
                const std::string difference = compare(v, format, precision, &held_nearer);
                ++mine;
                if (!difference.empty()) {
                    ++bad;
                    if (found.size() < 20) found.push_back(difference);
                }
            }
            const std::lock_guard<std::mutex> lock(mutex);
            compared += mine;
            mismatched += bad;
            nearer += held_nearer;
            mismatches.insert(mismatches.end(), found.begin(), found.end());
        });
    }
    for (std::thread& thread : pool) thread.join();
    std::printf("compared %ld cases, %ld mismatches, %ld shortest texts nearer than libstdc++'s\n",
                compared, mismatched, nearer);
    RecordProperty("compared", static_cast<int>(compared));
    RecordProperty("mismatches", static_cast<int>(mismatched));
    for (const std::string& m : mismatches) ADD_FAILURE() << m;
    EXPECT_EQ(mismatched, 0);
}

// Every format at precisions around where the digits' making changes hands (the stack and the
// caller's buffer, the fast and the exact path), for the extremes and the carries.
TEST(ToChars, ExtremesAtEveryPrecisionUpTo130) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    const long double values[] = {LDBL_MAX, LDBL_TRUE_MIN, LDBL_MIN, from_bits(0, UINT64_MAX >> 1),
                                  9.999999999999999999e4931L, 9.9999999999999999999L, 0.000099999999999999999L,
                                  0x1p64L, 0x1p64L - 1, 1e19L, 0.1L, 1.0L + 0x1p-63L, 0.0L};
    for (const int m : {FE_TONEAREST, FE_UPWARD}) {
        const ScopedRounding mode(m);
        for (const long double v : values)
            for (const int format : kFormats)
                for (int precision = -1; precision <= 130; ++precision)
                    for (const long double signed_value : {v, -v})
                        EXPECT_EQ(compare(signed_value, format, precision), "");
    }
}

// Hexadecimal texts go out a few words at a time, each store within the text (hex_layout.h): at
// every length of head and of exponent (the table's edges, -99 and 99, among them), either
// sign, nothing past the text's end is written into a buffer far larger than it, and exact-size
// and short buffers behave (compare).
TEST(ToChars, HexWritesNothingPastItsText) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    const int exponents[] = {-16385, -10000, -9999, -1000, -999, -100, -99, -10, -9, -1, 0,
                             1, 9, 10, 99, 100, 101, 999, 1000, 9999, 10000, 16380};
    std::mt19937_64 rng(16);
    for (const int exponent : exponents) {
        for (int zeros = 0; zeros <= 16; ++zeros) {  // low nibbles cleared: every count shown at -1
            const uint64_t kept = zeros < 16 ? ~uint64_t{0} << (4 * zeros) : uint64_t{1} << 63;
            const uint64_t significand = (rng() | uint64_t{1} << 63) & kept;
            for (const uint16_t sign : {uint16_t{0}, uint16_t{0x8000}}) {
                const uint16_t field = static_cast<uint16_t>(exponent + 16386);  // the field giving it
                const long double v = from_bits(static_cast<uint16_t>(sign | field), significand);
                for (int precision = -1; precision <= 17; ++precision) {
                    const std::string expected = oracle(v, QEFGCVT_HEX, precision);
                    std::vector<char> storage(expected.size() + 64, static_cast<char>(kGuard));
                    char* const first = storage.data();
                    char* const end = qefgcvt_to_chars(first, first + storage.size(), v, QEFGCVT_HEX, precision);
                    ASSERT_NE(end, nullptr);
                    EXPECT_EQ(std::string(first, end), expected);
                    for (const char* at = end; at < first + storage.size(); ++at)
                        ASSERT_EQ(*at, static_cast<char>(kGuard)) << expected << ": written past the end";
                    EXPECT_EQ(compare(v, QEFGCVT_HEX, precision), "");
                }
            }
        }
    }
}

// Fixed notation where its fast layout (to_chars/fixed_layout.h) takes over or gives way: at
// up to 19 places and integers below 10^20 into 40 bytes or more. The values around every
// power of ten from 10^-21 to 10^21, the digit counts 16 and 17 and 2^64 .. 10^20 among them,
// each sign, at 0 .. 21 places, into buffers of 39, 40 and 41 bytes and of the text's own size
// and a byte less, against libstdc++ and the guard bytes.
TEST(ToChars, FixedAroundTheFastLayoutsEdges) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    std::vector<long double> values = {0.0L, 0.5L, 0x1p64L, 0x1p64L - 1, 0x1p65L, 0x1p66L,
                                       0x1p67L, 0x1.fffffffffffffffep66L, 0x1p-64L, 0x1p-65L,
                                       0x1p-127L, 0x1p-128L, 0x1p-129L};
    for (int k = -21; k <= 21; ++k) {
        const long double p = power_of_ten(k);
        for (const long double v : {p, std::nextafter(p, 0.0L), std::nextafter(p, 1e30L),
                                    p * 0.5L, p * 9.5L, p * 9.999999999L})
            values.push_back(v);
    }
    int checked = 0;
    for (const long double v : values)
        for (const long double signed_value : {v, -v})
            for (int places = 0; places <= 21; ++places) {
                const std::string expected = oracle(signed_value, QEFGCVT_FIXED, places);
                for (const size_t len : {size_t{39}, size_t{40}, size_t{41}, size_t{47},
                                         size_t{48}, size_t{49}, expected.size(),
                                         expected.size() - 1}) {
                    const Ours r = ours(signed_value, QEFGCVT_FIXED, places, len);
                    const bool fits = expected.size() <= len;
                    EXPECT_TRUE(r.guards_intact && r.fitted == fits && (!fits || r.text == expected))
                        << std::hexfloat << signed_value << " at " << places << " places into "
                        << len << " bytes: expected " << expected << ", got "
                        << (r.fitted ? r.text : "nullptr");
                    ++checked;
                }
            }
    EXPECT_GT(checked, 40000);
}

struct Expected {
    long double value;
    int format;
    int precision;
    const char* text;
};

TEST(ToChars, Examples) {
    const Expected cases[] = {
        {1.5L, QEFGCVT_HEX, 3, "c.000p-3"},
        {LDBL_MAX, QEFGCVT_HEX, 3, "1.000p+16384"},
        {0x9.fff97p+0L, QEFGCVT_HEX, 3, "a.000p+0"},
        {LDBL_TRUE_MIN, QEFGCVT_HEX, -1, "0.000000000000001p-16385"},
        {0x8.8p+0L, QEFGCVT_HEX, 0, "8p+0"},  // ties to even
        {0x9.8p+0L, QEFGCVT_HEX, 0, "ap+0"},
        {0xf.8p+0L, QEFGCVT_HEX, 0, "1p+4"},
        {0.0L, QEFGCVT_HEX, 2, "0.00p+0"},
        {1.5L, QEFGCVT_SCIENTIFIC, 3, "1.500e+00"},
        {9.99L, QEFGCVT_SCIENTIFIC, 1, "1.0e+01"},
        {LDBL_TRUE_MIN, QEFGCVT_SCIENTIFIC, 3, "3.645e-4951"},
        {1e100L, QEFGCVT_SCIENTIFIC, 0, "1e+100"},
        {HUGE_VALL, QEFGCVT_FIXED, 3, "inf"},
        {-HUGE_VALL, QEFGCVT_GENERAL, 3, "-inf"},
        {NAN, QEFGCVT_SCIENTIFIC, 3, "nan"},
        {-NAN, QEFGCVT_HEX, 3, "-nan"},
        {-0.0L, QEFGCVT_FIXED, 3, "-0.000"},
        {-0.0001L, QEFGCVT_FIXED, 3, "-0.000"},
        {2.5L, QEFGCVT_FIXED, 0, "2"},
        {0.125L, QEFGCVT_FIXED, 2, "0.12"},
        {1e20L, QEFGCVT_FIXED, 0, "100000000000000000000"},
        {100000.0L, QEFGCVT_GENERAL, 6, "100000"},
        {1e6L, QEFGCVT_GENERAL, 6, "1e+06"},
        {0.0001L, QEFGCVT_GENERAL, 6, "0.0001"},
        {0.00001L, QEFGCVT_GENERAL, 6, "1e-05"},
        {9.5L, QEFGCVT_GENERAL, 0, "1e+01"},
        {1.5L, QEFGCVT_GENERAL, 100000, "1.5"},
        {-0.0L, QEFGCVT_GENERAL, 3, "-0"},
        // A negative precision: 6, or in hexadecimal every nibble less trailing zeros.
        {1.2345L, QEFGCVT_SCIENTIFIC, -1, "1.234500e+00"},
        {1.2345L, QEFGCVT_FIXED, INT_MIN, "1.234500"},
        {1.2345L, QEFGCVT_GENERAL, -7, "1.2345"},
        {1.2345L, QEFGCVT_HEX, -1, "9.e04189374bc6a7fp-3"},
        // Encodings the x87 refuses read as NaNs; a pseudo-denormal as the normal it scales as.
        {from_bits(0xBFFF, uint64_t{1} << 62), QEFGCVT_FIXED, 3, "-nan"},
        {from_bits(0x7FFF, 0), QEFGCVT_GENERAL, 3, "nan"},
        {from_bits(0x0000, 0x8000000000000001), QEFGCVT_HEX, -1, "8.000000000000001p-16385"},
        {from_bits(0x0000, 0x8000000000000001), QEFGCVT_SCIENTIFIC, 3, "3.362e-4932"},
    };
    for (const Expected& c : cases) {
        const Ours r = ours(c.value, c.format, c.precision, 64);
        EXPECT_TRUE(r.fitted && r.text == c.text && r.guards_intact)
            << c.text << " (format " << c.format << ", precision " << c.precision << "): got "
            << (r.fitted ? r.text : "nullptr");
        const char* via_c = nullptr;
        char buf[64];
        char* end = qefgcvt_to_chars_from_c(buf, buf + sizeof buf, c.value, c.format, c.precision);
        if (end != nullptr) via_c = buf;
        EXPECT_TRUE(via_c != nullptr && std::string(buf, end) == c.text) << "from C: " << c.text;
    }
}

// libstdc++ on the platform's C library reads a pseudo-denormal's decimal digits without its
// integer bit, its hexadecimal with it: the one class of encoding it converts otherwise than the
// x87 reads it. (On Windows its C runtime reads them otherwise again.)
#ifndef _WIN32
TEST(ToChars, LibstdcxxReadsPseudoDenormalsOtherwiseInDecimal) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    std::mt19937_64 rng(16382);
    for (int i = 0; i < 2000; ++i) {
        const uint64_t significand = rng() | (uint64_t{1} << 63);
        const uint16_t sign = static_cast<uint16_t>((rng() & 1) << 15);
        const long double pseudo = from_bits(sign, significand);
        const int format = kFormats[rng() % 3], precision = static_cast<int>(rng() % 30);
        EXPECT_EQ(oracle(pseudo, format, precision),
                  oracle(from_bits(sign, significand & ~(uint64_t{1} << 63)), format, precision));
        EXPECT_NE(oracle(pseudo, QEFGCVT_SCIENTIFIC, 20), ours(pseudo, QEFGCVT_SCIENTIFIC, 20, 64).text);
        EXPECT_EQ(oracle(pseudo, QEFGCVT_HEX, precision % 17), ours(pseudo, QEFGCVT_HEX, precision % 17, 64).text);
    }
}
#endif

TEST(ToChars, UnknownFormatsGiveNullptrAndWriteNothing) {
    for (const int format : {0, 5, 6, 7, 8, -1, INT_MAX}) {
        char buf[32];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(qefgcvt_to_chars(buf, buf + sizeof buf, 1.5L, format, 3), nullptr) << format;
        EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'x'));
    }
}

TEST(ToChars, CxxWrapperKeepsTheStandardsErrorConvention) {
    char buf[16];
    const std::to_chars_result fits = qefgcvt::to_chars(buf, buf + 16, 1.5L, std::chars_format::hex, 3);
    EXPECT_EQ(fits.ec, std::errc{});
    EXPECT_EQ(std::string(buf, fits.ptr), "c.000p-3");
    const std::to_chars_result tight = qefgcvt::to_chars(buf, buf + 7, 1.5L, std::chars_format::hex, 3);
    EXPECT_EQ(tight.ec, std::errc::value_too_large);
    EXPECT_EQ(tight.ptr, buf + 7);
    const std::to_chars_result unknown =
        qefgcvt::to_chars(buf, buf + 16, 1.5L, static_cast<std::chars_format>(0), 3);
    EXPECT_EQ(unknown.ec, std::errc::invalid_argument);
    EXPECT_EQ(unknown.ptr, buf + 16);
}

// A precision far beyond any buffer fails at once, and one beyond every value's digits pads
// with zeros.
TEST(ToChars, HugePrecisions) {
    char buf[64];
    for (const int format : {QEFGCVT_SCIENTIFIC, QEFGCVT_FIXED, QEFGCVT_HEX})
        EXPECT_EQ(qefgcvt_to_chars(buf, buf + 64, 1.0L, format, INT_MAX), nullptr) << format;
    EXPECT_EQ(ours(1.0L, QEFGCVT_GENERAL, INT_MAX, 1).text, "1");
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    const Ours general = ours(LDBL_TRUE_MIN, QEFGCVT_GENERAL, INT_MAX, 12000);
    EXPECT_EQ(general.text, oracle(LDBL_TRUE_MIN, QEFGCVT_GENERAL, 40000));
    for (const int format : kFormats)
        EXPECT_EQ(compare(-LDBL_TRUE_MIN, format, 17000), "") << format;
}

// The size macros hold every value's text at their precision, and the extremes reach them.
TEST(ToChars, SizeMacrosAreEnoughAndTight) {
    std::mt19937_64 rng(4933);
    std::vector<long double> values = {LDBL_MAX, LDBL_TRUE_MIN, LDBL_MIN, from_bits(0, UINT64_MAX >> 1),
                                       from_bits(0, UINT64_MAX), 9.999999999999999999e4931L,
                                       0.0L, HUGE_VALL, NAN, 1.0L, 0x1p-16440L, 1e-4940L};
    for (int i = 0; i < 40; ++i) {
        values.push_back(random_finite(rng, 0, 0));
        values.push_back(random_finite(rng, 1, 60));
        values.push_back(random_finite(rng, 0x7FFE - 60, 0x7FFE));
    }
    for (const int precision : {0, 1, 2, 3, 17, 40, 100, 1000, 11513, 11514, 11515, 13000}) {
        size_t bound[5] = {};
        bound[QEFGCVT_SCIENTIFIC] = QEFGCVT_TO_CHARS_SCIENTIFIC_SIZE(precision);
        bound[QEFGCVT_FIXED] = QEFGCVT_TO_CHARS_FIXED_SIZE(precision);
        bound[QEFGCVT_GENERAL] = QEFGCVT_TO_CHARS_GENERAL_SIZE(precision);
        bound[QEFGCVT_HEX] = QEFGCVT_TO_CHARS_HEX_SIZE(precision);
        for (const int format : kFormats) {
            size_t longest = 0;
            for (const long double v : values) {
                for (const long double signed_value : {v, -v}) {
                    const Ours r = ours(signed_value, format, precision, bound[format]);
                    EXPECT_TRUE(r.fitted && r.guards_intact) << format << " " << precision;
                    longest = std::max(longest, r.text.size());
                }
            }
            EXPECT_EQ(longest, bound[format]) << "format " << format << ", precision " << precision;
        }
    }
}

// The shortest forms of the classes where the digits' search turns: powers of two (whose lower
// neighbour is nearer), the denormals and their boundary with the normals, the extremes,
// decimal ties of short binary fractions, and the neighbours of decimal strings with long runs
// of 0s or 9s; each in every shortest format, either sign, large, exact and one-short buffers.
TEST(ToChars, ShortestFormsOfTheTurningClassesMatchLibstdcxx) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    std::vector<long double> values = {LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, from_bits(0, UINT64_MAX >> 1),
                                       from_bits(1, uint64_t{1} << 63), 0x1p63L, 0x1p64L, 0x1p64L - 1,
                                       1.0L, 0.1L, 1e30L, 9.5L, 0.0L};
    for (int field = 1; field < 0x7FFF; ++field) {  // every 16th, and all near the ends and 1
        const bool near_an_end = field < 200 || field > 0x7FFE - 200 || std::abs(field - 16383) < 100;
        if (near_an_end || field % 16 == 0) values.push_back(from_bits(static_cast<uint16_t>(field), uint64_t{1} << 63));
    }
    for (int bits = 0; bits < 64; ++bits) values.push_back(from_bits(0, uint64_t{1} << bits));
    std::mt19937_64 rng(2027);
    for (int i = 0; i < 1500; ++i) {
        values.push_back(std::ldexp(static_cast<long double>(rng() >> (rng() % 64)), -static_cast<int>(rng() % 12)));
        const int digits = 1 + static_cast<int>(rng() % 19);
        char text[64];
        std::snprintf(text, sizeof text, "%c.%s%se%d", "19"[rng() % 2], std::string(digits, rng() % 2 ? '0' : '9').c_str(),
                      rng() % 2 ? "1" : "", static_cast<int>(rng() % 9800) - 4900);
        values.push_back(near(std::strtold(text, nullptr), rng));
    }
    for (const long double v : values)
        for (const int format : kShortestFormats)
            for (const long double signed_value : {v, -v})
                ASSERT_EQ(compare(signed_value, format, kShortest), "");
}

// Where libstdc++'s shortest scientific and general texts are not the nearest of their length,
// this library's are: the classes where that happens (integers of 2^64 .. 2^200, whose 20th
// digit libstdc++ may round the wrong way) and where it does not, each with the count of texts
// held right by the rule of shortest_nearest.h. QEFGCVT_TO_CHARS_NEARER_CASES sets the values a
// class (default 100,000), each in three shortest formats and either sign, and
// QEFGCVT_TO_CHARS_SEED a different sequence.
TEST(ToChars, ShortestTextsAreLibstdcxxsOrNearer) {
    SKIP_WITHOUT_LIBSTDCXX_ORACLE();
    SKIP_WITHOUT_EXACT_ARITHMETIC();
    const long cases = env_or("QEFGCVT_TO_CHARS_NEARER_CASES", 100000);
    const struct {
        const char* name;
        long double (*value)(std::mt19937_64&);
    } classes[] = {
        {"integers of 2^64 .. 2^200",
         [](std::mt19937_64& rng) {
             const auto significand = static_cast<long double>(rng() | uint64_t{1} << 63);
             return std::ldexp(significand, 1 + static_cast<int>(rng() % 136));
         }},
        {"the whole range", [](std::mt19937_64& rng) { return random_finite(rng, 0, 0x7FFE); }},
        {"1e-20 .. 1e20", [](std::mt19937_64& rng) { return random_finite(rng, 16383 - 67, 16383 + 67); }},
    };
    std::mt19937_64 rng(static_cast<uint64_t>(env_or("QEFGCVT_TO_CHARS_SEED", 75274)));
    constexpr int kNearerFormats[] = {QEFGCVT_PLAIN, QEFGCVT_SCIENTIFIC, QEFGCVT_GENERAL};
    for (const auto& c : classes) {
        long values = 0, texts[std::size(kNearerFormats)] = {};
        long double smallest = HUGE_VALL, largest = 0;
        for (long i = 0; i < cases; ++i) {
            const long double v = c.value(rng);
            bool differs = false;
            for (size_t f = 0; f < std::size(kNearerFormats); ++f) {
                const long before = texts[f];
                for (const long double signed_value : {v, -v})
                    ASSERT_EQ(compare(signed_value, kNearerFormats[f], kShortest, &texts[f]), "");
                differs |= texts[f] > before;
            }
            if (!differs) continue;
            ++values;
            smallest = std::min(smallest, std::fabs(v));
            largest = std::max(largest, std::fabs(v));
        }
        std::printf("%s: %ld values, %ld of them with shortest texts nearer than libstdc++'s "
                    "(plain %ld, scientific %ld, general %ld texts, either sign)", c.name, cases,
                    values, texts[0], texts[1], texts[2]);
        if (values > 0) std::printf(", magnitudes %.3Lg .. %.3Lg", smallest, largest);
        std::printf("\n");
    }
    long double v = -75274249545367112642560.0L;
    EXPECT_EQ(bits_of(v).sign_exponent, 0xc04a);
    EXPECT_EQ(bits_of(v).significand, 0xff0a0100571d3fffu);
    long nearer = 0;
    EXPECT_EQ(compare(v, QEFGCVT_SCIENTIFIC, kShortest, &nearer), "");
    EXPECT_EQ(ours(v, QEFGCVT_SCIENTIFIC, kShortest, 64).text, "-7.5274249545367112643e+22");
    EXPECT_EQ(nearer, 1);
}

// The rule itself: a text differing from libstdc++'s is right only where both read back, it has
// no more digits and it is strictly nearer.
TEST(ToChars, NearerShortestTextRule) {
    SKIP_WITHOUT_EXACT_ARITHMETIC();
    const long double v = -75274249545367112642560.0L;  // 440 from ...643e+22, 560 from ...642e+22
    EXPECT_TRUE(nearer_shortest_text(v, "-7.5274249545367112643e+22", "-7.5274249545367112642e+22"));
    EXPECT_FALSE(nearer_shortest_text(v, "-7.5274249545367112642e+22", "-7.5274249545367112643e+22"));
    EXPECT_TRUE(nearer_shortest_text(v, "-75274249545367112643e+3", "-7.5274249545367112642e+22"));
    EXPECT_FALSE(nearer_shortest_text(-v, "-7.5274249545367112643e+22", "-7.5274249545367112642e+22"));
    EXPECT_FALSE(nearer_shortest_text(v, "-7.52742495453671126426e+22", "-7.5274249545367112642e+22"))
        << "nearer, but with more digits";
    EXPECT_TRUE(nearer_shortest_text(v, "-7.52742495453671126430e+22", "-7.5274249545367112642e+22"))
        << "the same significant digits";
    EXPECT_FALSE(nearer_shortest_text(v, "-7.5274249545367112644e+22", "-7.5274249545367112642e+22"))
        << "does not read back";
    EXPECT_FALSE(nearer_shortest_text(0.1L, "0.1", "0.1"));
    EXPECT_FALSE(nearer_shortest_text(1.0L, "8p-3", "1p+0"));
    EXPECT_FALSE(nearer_shortest_text(0.0L, "0e+00", "0"));
}

// The shortest forms, as the standard library writes them; these hold without the oracle too.
TEST(ToChars, ShortestExamples) {
    const Expected cases[] = {
        {0.1L, QEFGCVT_PLAIN, kShortest, "0.1"},
        {1e30L, QEFGCVT_PLAIN, kShortest, "1e+30"},
        {1e30L, QEFGCVT_FIXED, kShortest, "1000000000000000000024696061952"},
        {1e-30L, QEFGCVT_FIXED, kShortest, "0.000000000000000000000000000001"},
        {0x1p80L, QEFGCVT_PLAIN, kShortest, "1208925819614629174706176"},
        {1e5L, QEFGCVT_PLAIN, kShortest, "1e+05"},
        {1e5L, QEFGCVT_GENERAL, kShortest, "100000"},
        {1e6L, QEFGCVT_GENERAL, kShortest, "1e+06"},
        {1e-4L, QEFGCVT_PLAIN, kShortest, "1e-04"},
        {1e-4L, QEFGCVT_GENERAL, kShortest, "0.0001"},
        {0.00012345L, QEFGCVT_PLAIN, kShortest, "0.00012345"},
        {1234567.0L, QEFGCVT_GENERAL, kShortest, "1.234567e+06"},
        {123456.0L, QEFGCVT_SCIENTIFIC, kShortest, "1.23456e+05"},
        {LDBL_TRUE_MIN, QEFGCVT_PLAIN, kShortest, "4e-4951"},
        {LDBL_MAX, QEFGCVT_SCIENTIFIC, kShortest, "1.189731495357231765e+4932"},
        {LDBL_MIN, QEFGCVT_GENERAL, kShortest, "3.3621031431120935063e-4932"},
        {-0.0L, QEFGCVT_PLAIN, kShortest, "-0"},
        {0.0L, QEFGCVT_SCIENTIFIC, kShortest, "0e+00"},
        {0.0L, QEFGCVT_HEX, kShortest, "0p+0"},
        {1.0L, QEFGCVT_HEX, kShortest, "8p-3"},
        {-HUGE_VALL, QEFGCVT_FIXED, kShortest, "-inf"},
        {NAN, QEFGCVT_PLAIN, kShortest, "nan"},
    };
    for (const Expected& c : cases) {
        const Ours r = ours(c.value, c.format, c.precision, 5000);
        EXPECT_EQ(r.text, c.text) << static_cast<double>(c.value) << " format " << c.format;
    }
    char buf[8];
    EXPECT_EQ(qefgcvt_to_chars_shortest(buf, buf + sizeof buf, 1.0L, 5), nullptr);
    EXPECT_EQ(qefgcvt_to_chars_shortest(buf, buf + sizeof buf, 1.0L, -1), nullptr);
    const std::to_chars_result plain = qefgcvt::to_chars(buf, buf + sizeof buf, 0.5L);
    EXPECT_EQ(std::string(buf, plain.ptr), "0.5");
    const std::to_chars_result fixed = qefgcvt::to_chars(buf, buf + 3, 1e30L, std::chars_format::fixed);
    EXPECT_TRUE(fixed.ptr == buf + 3 && fixed.ec == std::errc::value_too_large);
}

// The shortest size macros hold every text, and the extremes reach them.
TEST(ToChars, ShortestSizeMacrosAreEnoughAndTight) {
    std::mt19937_64 rng(29);
    std::vector<long double> values = {LDBL_MAX, LDBL_TRUE_MIN, LDBL_MIN, -0xf.2e9d35424d2032p-3794L,
                                       from_bits(0, UINT64_MAX >> 1), 0.0L, HUGE_VALL, NAN};
    for (int i = 0; i < 2000; ++i) values.push_back(random_finite(rng, 0, 0x7FFE));
    for (const int format : kShortestFormats) {
        const size_t bound = format == QEFGCVT_FIXED ? QEFGCVT_TO_CHARS_SHORTEST_FIXED_SIZE
                                                     : QEFGCVT_TO_CHARS_SHORTEST_SIZE;
        size_t longest = 0;
        for (const long double v : values) {
            for (const long double signed_value : {v, -v}) {
                const Ours r = ours(signed_value, format, kShortest, bound);
                EXPECT_TRUE(r.fitted && r.guards_intact) << format;
                longest = std::max(longest, r.text.size());
            }
        }
        if (format != QEFGCVT_HEX) {
            EXPECT_EQ(longest, bound) << "format " << format;
        }
    }
}

// The caller's floating-point environment: x87 control word and flags (and MXCSR on x86_64)
// come back as they were, and no exception is raised.
struct Environment {
    unsigned short control, status;
    unsigned mxcsr = 0;
    bool operator==(const Environment&) const = default;
};
Environment environment() {
    Environment e;
    __asm__ volatile("fnstcw %0" : "=m"(e.control));
    __asm__ volatile("fnstsw %0" : "=m"(e.status));
    e.status &= 0x3F;  // the exception flags
#ifdef __x86_64__
    __asm__ volatile("stmxcsr %0" : "=m"(e.mxcsr));
#endif
    return e;
}

TEST(ToChars, LeavesTheFloatingPointEnvironmentAlone) {
    std::mt19937_64 rng(387);
    for (const RoundingMode& m : kRoundingModes) {
        const ScopedRounding mode(m.mode);
        std::feclearexcept(FE_ALL_EXCEPT);
        const Environment before = environment();
        char buf[256];
        for (int i = 0; i < 4000; ++i) {
            const long double v = from_bits(static_cast<uint16_t>(rng()), rng());
            qefgcvt_to_chars(buf, buf + sizeof buf, v, kFormats[i % 4], static_cast<int>(rng() % 60) - 2);
            qefgcvt_to_chars_shortest(buf, buf + sizeof buf, v, kShortestFormats[i % 5]);
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        EXPECT_TRUE(environment() == before);
    }
}

}  // namespace
