// The readers, qefgcvt_strtold and qefgcvt_from_chars, against their oracles: MPFR's exact
// reading (mpfr_strtofr at 64 bits in the 80-bit exponent range, subnormals emulated) in the
// four rounding modes; the platform's strtold bit for bit with endptr and errno, in the four
// modes and the C, de_DE.UTF-8 and ps_AF.UTF-8 locales; libstdc++'s std::from_chars for the end
// and the error code; and every text the library writes, read back. QEFGCVT_READER_TEXTS sets
// the texts a class (default 3,000; the proof runs 10^7 texts in all), QEFGCVT_READER_SEED the
// seed's offset, for shards.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "qefgcvt_r.h"
#include "qefgcvt_charconv.h"
#include "qefgcvt_charconv.hpp"
#include "fp_environment.h"
#include "long_double_bits.h"
#include "mpfr_reading.h"
#include "reader_texts.h"

namespace {

constexpr int kModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

long texts_a_class() {
    const char* s = std::getenv("QEFGCVT_READER_TEXTS");
    return s != nullptr ? std::atol(s) : 3000;
}

// The random texts' seed: QEFGCVT_READER_SEED plus the test's own, so that shards differ.
uint64_t seed(uint64_t own) {
    const char* s = std::getenv("QEFGCVT_READER_SEED");
    return own + (s != nullptr ? std::strtoull(s, nullptr, 10) : 0);
}


std::string hex_of(long double v) {
    const qtest::Bits b = qtest::bits_of(v);
    char s[40];
    std::snprintf(s, sizeof s, "%04x:%016llx", b.sign_exponent, static_cast<unsigned long long>(b.significand));
    return s;
}

struct Reading {
    long double value;
    long end;
    int error;
};

template <class Reader>
Reading read_in_mode(Reader reader, const char* text, int mode) {
    std::fesetround(mode);
    errno = 0;
    char* end = nullptr;
    const long double v = reader(text, &end);
    const int error = errno;
    std::fesetround(FE_TONEAREST);
    return {v, static_cast<long>(end - text), error};
}

using qtest::mpfr_reading;
using qtest::same_bits;

bool numeric(rtest::TextClass c) {
    return c != rtest::TextClass::kSpecial && c != rtest::TextClass::kInvalid;
}

// The value MPFR gives, in every mode.
TEST(StrtoldAgainstMpfr, EveryClassInEveryMode) {
    std::mt19937_64 rng(seed(31));
    long count = 0;
    for (const rtest::TextClass c : rtest::kTextClasses) {
        if (!numeric(c)) continue;
        for (long i = 0; i < texts_a_class(); ++i) {
            const std::string text = rtest::text_of(c, rng);
            for (const int mode : kModes) {
                const long double want = mpfr_reading(text.c_str(), mode);
                const Reading got = read_in_mode(qefgcvt_strtold, text.c_str(), mode);
                ++count;
                ASSERT_TRUE(same_bits(got.value, want))
                    << rtest::name_of(c) << " " << text.substr(0, 200) << " (" << text.size() << " bytes) mode "
                    << mode << ": " << hex_of(got.value) << " against MPFR's " << hex_of(want);
            }
        }
    }
    std::printf("%ld readings as MPFR's\n", count);
}

// Where the platform's C library loses the 65th bit of a hexadecimal text whose value is
// subnormal ("0x1.0000000000000001p-16400" upward is 2^-16400 there, with no ERANGE), MPFR
// settles it; every other reading is the platform's, bit for bit, with endptr and errno.
bool platform_loses_a_hex_bit(const std::string& text, const Reading& platform, const Reading& ours, int mode) {
    if (text.find("0x") == std::string::npos && text.find("0X") == std::string::npos) return false;
    if (std::fpclassify(platform.value) != FP_SUBNORMAL && platform.value != 0) return false;
    if (platform.end != ours.end) return false;
    return same_bits(ours.value, mpfr_reading(text.c_str(), mode));
}

// The subnormal texts whose 65th bit the platform loses, and their neighbours, as MPFR reads them.
TEST(StrtoldAgainstMpfr, HexSubnormalsPastSixtyFourBits) {
    for (const char* text : {"0x1.0000000000000001p-16400", "0x1.0000000000000001p-16440",
                             "0x1.ffffffffffffffffp-16400", "0x1.00000000000000008p-16390", "0x1.0000000000000001p0"})
        for (const int mode : kModes) {
            const Reading got = read_in_mode(qefgcvt_strtold, text, mode);
            EXPECT_TRUE(same_bits(got.value, mpfr_reading(text, mode))) << text << " mode " << mode;
        }
}

TEST(StrtoldAgainstPlatform, EveryClassEveryModeThreeLocales) {
    const char* const locales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8"};
    long count = 0, platform_deviations = 0;
    for (const char* locale : locales) {
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            ADD_FAILURE() << "locale " << locale << " is not installed";
            continue;
        }
        const std::string radix = std::localeconv()->decimal_point;
        std::mt19937_64 rng(seed(7));
        for (const rtest::TextClass c : rtest::kTextClasses) {
            for (long i = 0; i < texts_a_class(); ++i) {
                std::string text = rtest::text_of(c, rng);
                if (radix != "." && (rng() % 8 != 0))  // mostly the locale's radix, now and then '.'
                    for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + radix.size()))
                        text.replace(at, 1, radix);
                for (const int mode : kModes) {
                    const Reading want = read_in_mode(strtold, text.c_str(), mode);
                    const Reading got = read_in_mode(qefgcvt_strtold, text.c_str(), mode);
                    ++count;
                    if (same_bits(got.value, want.value) && got.end == want.end && got.error == want.error) continue;
                    if (platform_loses_a_hex_bit(text, want, got, mode)) {
                        ++platform_deviations;
                        continue;
                    }
                    std::setlocale(LC_ALL, "C");
                    FAIL() << locale << " " << rtest::name_of(c) << " \"" << text.substr(0, 200) << "\" mode " << mode
                           << ": " << hex_of(got.value) << " end " << got.end << " errno " << got.error
                           << " against " << hex_of(want.value) << " end " << want.end << " errno " << want.error;
                }
            }
        }
    }
    std::setlocale(LC_ALL, "C");
    std::printf("%ld readings as the platform's (%ld hex subnormals where MPFR proves the platform off)\n", count,
                platform_deviations);
}

// The cases whose end the pattern decides, and the NaN payloads, in one table.
TEST(StrtoldAgainstPlatform, EndsAndPayloads) {
    const char* const texts[] = {"1e", "1e+", "0x", "0x.p1", "infinit", "nan(", " +.e1", "", "-", "+-1", ".",
                                 "0x1p", "0x1.p+", "  -0x.8", "1.e5", "-INFINITY", "nAn(a_b)", "nan(077)",
                                 "nan(08)", "nan(0x)", "nan(12abc)", "nan(0x4000000000000000)",
                                 "nan(0x3fffffffffffffff)", "nan(18446744073709551616)", "-nan(5)", "nanx",
                                 "0e-99999999999999999999999", "0.0000e99999999999", "1e-99999999999999999999",
                                 "1e99999999999999999999", "\t\n\v\f\r 12", "0x1P-3", "1E2", "00000.000001e6",
                                 "0x1.fffffffffffffffep-16383", "0x1.ffffffffffffffffp-16383", "0x2p16383"};
    for (const char* text : texts)
        for (const int mode : kModes) {
            const Reading want = read_in_mode(strtold, text, mode);
            const Reading got = read_in_mode(qefgcvt_strtold, text, mode);
            EXPECT_TRUE(same_bits(got.value, want.value) && got.end == want.end && got.error == want.error)
                << "\"" << text << "\" mode " << mode << ": " << hex_of(got.value) << " end " << got.end
                << " errno " << got.error << " against " << hex_of(want.value) << " end " << want.end
                << " errno " << want.error;
        }
}

#if defined(__GLIBCXX__)  // libc++ has no std::from_chars for long double
// from_chars' text for a strtold text: no leading white space is skipped, so it stays; "0x" goes
// for the hex format.
std::string for_format(std::string text, std::chars_format fmt) {
    if (fmt == std::chars_format::hex) {
        const size_t at = text.find("0x");
        if (at != std::string::npos && at <= 1) text.erase(at, 2);
    }
    return text;
}

// libstdc++'s end and error code, and its value where it gives one; a subnormal (or LDBL_MIN
// from a text below it), which it calls out of range, is a value here: strtold's to nearest.
TEST(FromCharsAgainstLibstdcxx, EveryClassEveryFormat) {
    const std::chars_format formats[] = {std::chars_format::general, std::chars_format::scientific,
                                         std::chars_format::fixed, std::chars_format::hex};
    std::mt19937_64 rng(seed(11));
    long count = 0, subnormals = 0, nan_payloads = 0;
    for (const rtest::TextClass c : rtest::kTextClasses) {
        for (long i = 0; i < texts_a_class(); ++i) {
            const std::chars_format fmt = formats[rng() % 4];
            const std::string text = for_format(rtest::text_of(c, rng), fmt);
            const char* first = text.data();
            const char* last = first + text.size();
            long double want = 7.0L, got = 7.0L;
            const auto w = std::from_chars(first, last, want, fmt);
            std::fesetround(kModes[rng() % 4]);  // to nearest in any mode
            const auto g = qefgcvt::from_chars(first, last, got, fmt);
            std::fesetround(FE_TONEAREST);
            ++count;
            ASSERT_EQ(g.ptr - first, w.ptr - first) << text.substr(0, 200) << " format " << static_cast<int>(fmt);
            if (w.ec == std::errc::result_out_of_range && g.ec == std::errc{} && std::isnan(got)) {
                ++nan_payloads;  // libstdc++ passes on strtoull's ERANGE of a payload past 2^64
                continue;
            }
            if (w.ec == std::errc::result_out_of_range && g.ec == std::errc{}) {
                // libstdc++'s subnormals: the value is strtold's of the same pattern.
                const std::string pattern = (fmt == std::chars_format::hex ? "0x" : "") + std::string(first, g.ptr);
                const long double platform = std::strtold(pattern.c_str(), nullptr);
                ASSERT_TRUE(got != 0 && std::fabs(got) <= LDBL_MIN &&
                            (same_bits(got, platform) || fmt == std::chars_format::hex))
                    << text.substr(0, 200) << ": " << hex_of(got) << " against " << hex_of(platform);
                ++subnormals;
                continue;
            }
            ASSERT_EQ(static_cast<int>(g.ec), static_cast<int>(w.ec)) << text.substr(0, 200) << " format "
                                                                      << static_cast<int>(fmt);
            if (g.ec == std::errc{} && !(fmt == std::chars_format::hex && std::fpclassify(got) == FP_SUBNORMAL)) {
                ASSERT_TRUE(same_bits(got, want)) << text.substr(0, 200) << ": " << hex_of(got) << " against "
                                                  << hex_of(want);
            }
            if (g.ec != std::errc{}) {
                ASSERT_TRUE(same_bits(got, 7.0L)) << "the value is left as it was";
            }
        }
    }
    std::printf("%ld texts as libstdc++ reads them (%ld tiny values and %ld NaNs it calls out of range)\n", count,
                subnormals, nan_payloads);
}
#endif

// The smallest subnormal's own shortest text is a value; zero from a nonzero text and infinity
// are out of range, the value left alone; no pattern: invalid_argument at the start.
TEST(FromChars, RangeAndPatterns) {
    struct Case {
        const char* text;
        std::chars_format fmt;
        long end;
        std::errc ec;
    };
    const Case cases[] = {
        {"3.6451995318824746025e-4951", std::chars_format::general, 27, std::errc{}},
        {"1e-5000", std::chars_format::general, 7, std::errc::result_out_of_range},
        {"1e5000", std::chars_format::scientific, 6, std::errc::result_out_of_range},
        {"1e5", std::chars_format::fixed, 1, std::errc{}},
        {"15", std::chars_format::scientific, 0, std::errc::invalid_argument},
        {"+1", std::chars_format::general, 0, std::errc::invalid_argument},
        {" 1", std::chars_format::general, 0, std::errc::invalid_argument},
        {"0x1p3", std::chars_format::hex, 1, std::errc{}},
        {"1.8p1", std::chars_format::hex, 5, std::errc{}},
        {"-inFinity", std::chars_format::fixed, 9, std::errc{}},
        {"nan(abc)x", std::chars_format::scientific, 8, std::errc{}},
    };
    for (const Case& c : cases) {
        long double v = 7.0L;
        const auto r = qefgcvt::from_chars(c.text, c.text + std::strlen(c.text), v, c.fmt);
        EXPECT_EQ(r.ptr - c.text, c.end) << c.text;
        EXPECT_EQ(static_cast<int>(r.ec), static_cast<int>(c.ec)) << c.text;
        if (r.ec != std::errc{}) {
            EXPECT_TRUE(same_bits(v, 7.0L)) << c.text;
        }
    }
    long double v = 0;
    const char text[] = "3.6451995318824746025e-4951";
    qefgcvt::from_chars(text, text + 27, v);
    EXPECT_TRUE(same_bits(v, LDBL_TRUE_MIN));
    // '.' in any locale.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
        const char half[] = "0.5";
        qefgcvt::from_chars(half, half + 3, v);
        EXPECT_EQ(v, 0.5L);
        std::setlocale(LC_ALL, "C");
    }
    EXPECT_EQ(qefgcvt_from_chars(text, text + 27, &v, 7).ec, EINVAL);
}

// The readers leave the floating-point environment as they found it, flags and control word
// alike: every trap unmasked, flags raised beforehand or none, every mode and x87 precision, on
// texts whose reading would raise each flag in floating-point arithmetic (the platform's strtold
// raises inexact, underflow and overflow).
TEST(Readers, LeaveTheEnvironmentAlone) {
    const char* const texts[] = {"0.1", "1e5000", "-1e-5000", "0x1p-16446", "3.6451995318824746025e-4951",
                                 "0x1.ffffffffffffffffp-16383", "1.18973149535723176509e4932", "nan(0x5)",
                                 "-inf", "123456.78", "x", "1e-4940", "0x1.00000000000000000001p0"};
    const qtest::FpEnvironment clean = qtest::read_environment();
    for (const int raised : {0, qtest::kAllTraps})
        for (const int mode : kModes)
            for (const uint16_t precision : {qtest::kExtendedPrecision, qtest::kDoublePrecision})
                for (const char* text : texts) {
                    const int traps = raised == 0 ? qtest::kAllTraps : 0;
                    qtest::enter_environment(clean, {traps, raised, mode, precision});
                    const qtest::FpEnvironment before = qtest::read_environment();
                    char* end;
                    volatile long double sink = qefgcvt_strtold(text, &end);
                    long double v;
                    qefgcvt_from_chars(text, text + std::strlen(text), &v, QEFGCVT_GENERAL);
                    qtest::wait_for_pending_exception();
                    const qtest::FpEnvironment after = qtest::read_environment();
                    qtest::leave_environment(clean);
                    (void)sink;
                    EXPECT_EQ(before, after) << text << " mode " << mode << ": "
                                             << qtest::environment_change(before, after);
                }
}

// Every text the library writes reads back: the shortest forms as the value, the others as their
// digits correctly rounded (MPFR's to nearest); the texts
// of qecvt_r's and qfcvt_r's digits too.
TEST(ReadBack, EveryTextTheLibraryWrites) {
    std::mt19937_64 rng(seed(5));
    std::vector<char> buf(QEFGCVT_TO_CHARS_SHORTEST_FIXED_SIZE + 200);
    const auto expect_read = [](const std::string& text, long double want, int format) {
        long double got = 0;
        const auto r = qefgcvt_from_chars(text.data(), text.data() + text.size(), &got, format);
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(r.ec, std::isinf(want) ? ERANGE : 0) << text;  // rounded past LDBL_MAX
        if (std::isinf(want)) got = want;
        ASSERT_TRUE(same_bits(got, want)) << text << ": " << hex_of(got) << " against " << hex_of(want);
        std::string c_text = text;
        if (format == QEFGCVT_HEX) c_text.insert(c_text[0] == '-' ? 1 : 0, "0x");
        ASSERT_TRUE(same_bits(qefgcvt_strtold(c_text.c_str(), nullptr), want)) << c_text;
    };
    for (long i = 0; i < 4 * texts_a_class(); ++i) {
        const long double canonical = qtest::random_value(rng, rng() % 4 == 0);
        const qtest::Bits b = qtest::bits_of(canonical);
        const int field = b.sign_exponent & 0x7FFF;
        if (field == 0x7FFF || (field == 0) == ((b.significand >> 63) != 0)) continue;  // finite, canonical
        for (int format = QEFGCVT_PLAIN; format <= QEFGCVT_HEX; ++format) {
            char* end = qefgcvt_to_chars_shortest(buf.data(), buf.data() + buf.size(), canonical, format);
            ASSERT_NE(end, nullptr);
            const int read_format = format == QEFGCVT_PLAIN ? QEFGCVT_GENERAL : format;
            expect_read(std::string(buf.data(), end), canonical, read_format);
            if (format == QEFGCVT_PLAIN) continue;
            const int precision = static_cast<int>(rng() % 60);
            end = qefgcvt_to_chars(buf.data(), buf.data() + buf.size(), canonical, format, precision);
            if (end == nullptr) continue;  // a fixed text past the buffer
            const std::string text(buf.data(), end);
            std::string c_text = text;
            if (format == QEFGCVT_HEX) c_text.insert(c_text[0] == '-' ? 1 : 0, "0x");
            expect_read(text, mpfr_reading(c_text.c_str(), FE_TONEAREST), format);
        }
        // qecvt_r's digits as 0.DIGITSe<decpt>.
        char digits[128];
        int decpt = 0, sign = 0;
        const int ndigit = 1 + static_cast<int>(rng() % 30);
        if (qecvt_r(canonical, ndigit, &decpt, &sign, digits, sizeof digits) == 0) {
            const std::string text = std::string(sign ? "-" : "") + "0." + digits + "e" + std::to_string(decpt);
            expect_read(text, mpfr_reading(text.c_str(), FE_TONEAREST), QEFGCVT_GENERAL);
        }
        if (std::fabs(canonical) < 1e30L &&
            qfcvt_r(canonical, static_cast<int>(rng() % 30), &decpt, &sign, digits, sizeof digits) == 0 &&
            digits[0] != '\0') {
            const std::string text = std::string(sign ? "-" : "") + "0." + digits + "e" + std::to_string(decpt);
            expect_read(text, mpfr_reading(text.c_str(), FE_TONEAREST), QEFGCVT_GENERAL);
        }
    }
}

}  // namespace
