// The reading cases (reading_cases.h): both readers, and the C++ wrapper, give every row; on Linux
// every row is also what the oracles give: the platform's strtold (the value bit for bit, the end
// and errno, in the row's rounding mode), MPFR (the value and the end of a finite row, rounded in
// that mode with 80-bit subnormals), and, for the from_chars rows, libstdc++'s std::from_chars
// (the end and the error, but a decimal subnormal, which it calls out of range). So the rows that the
// readers meet where no oracle runs (MinGW under Wine, the second C library) are proved here.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "qefgcvt_charconv.hpp"
#include "reading_cases.h"

#ifdef QEFGCVT_TEST_HAS_MPFR
#include <mpfr.h>
#endif

namespace {

std::string text_of(const qtest_text& t) {
    size_t length;
    const char* text = qtest_text_of(&t, &length);
    return std::string(text, length);
}

// A row's text as a failure message shows it: its head, and the run and tail where it has one.
std::string shown(const qtest_text& t) {
    std::string s = t.head;
    if (t.count > 0) s += "<" + std::to_string(t.count) + " x '" + t.fill + "'>" + t.tail;
    return s;
}

std::chars_format chars_format_of(int format) {
    switch (format) {
        case QEFGCVT_SCIENTIFIC: return std::chars_format::scientific;
        case QEFGCVT_FIXED: return std::chars_format::fixed;
        case QEFGCVT_HEX: return std::chars_format::hex;
        default: return std::chars_format::general;
    }
}

int error_of(std::errc ec) {
    return ec == std::errc{} ? 0 : ec == std::errc::invalid_argument ? EINVAL : ERANGE;
}

bool same_bits(long double a, long double b) { return qtest_same_bits(a, b) != 0; }

TEST(ReadingCases, TheCReadersGiveEveryRow) { EXPECT_EQ(run_reading_cases(), 0); }

TEST(ReadingCases, TheCxxReaderGivesEveryFromCharsRow) {
    for (const qtest_from_chars_case& c : qtest_from_chars_cases) {
        const std::string text = text_of(c.text);
        long double value = -7.25L;
        const std::from_chars_result r = qefgcvt::from_chars(
            text.data(), text.data() + text.size(), value, chars_format_of(c.format));
        EXPECT_EQ(r.ptr - text.data(), c.end) << shown(c.text);
        EXPECT_EQ(error_of(r.ec), c.error) << shown(c.text);
        EXPECT_TRUE(same_bits(value, c.error == 0 ? c.value : -7.25L)) << shown(c.text) << ": " << value;
    }
}

#if defined(__linux__)
// The one row whose value the platform's strtold misses: a hexadecimal text a little above the
// midpoint of 0 and the least subnormal, which it rounds down to 0 (MPFR and the readers: up).
bool platform_misreads(const std::string& text) { return text == "0x1.0000000000000001p-16446"; }

TEST(ReadingCases, EveryStrtoldRowIsThePlatformsStrtold) {
    for (const qtest_strtold_case& c : qtest_strtold_cases) {
        const std::string text = text_of(c.text);
        char* end = nullptr;
        std::fesetround(c.mode);
        errno = 0;
        const long double value = std::strtold(text.c_str(), &end);
        const int error = errno;
        std::fesetround(FE_TONEAREST);
        EXPECT_NE(same_bits(value, c.value), platform_misreads(text))
            << shown(c.text) << " in mode " << c.mode << ": " << value;
        EXPECT_EQ(end - text.c_str(), c.end) << shown(c.text);
        EXPECT_EQ(error, c.erange ? ERANGE : 0) << shown(c.text) << " in mode " << c.mode;
    }
}
#endif

#if defined(__linux__) && defined(__GLIBCXX__)
// libstdc++ reads a from_chars row as the row says, but where a decimal text's value is subnormal:
// there it gives result_out_of_range and leaves the value, where the readers give the value.
TEST(ReadingCases, EveryFromCharsRowIsLibstdcxxsButSubnormals) {
    for (const qtest_from_chars_case& c : qtest_from_chars_cases) {
        const std::string text = text_of(c.text);
        long double value = -7.25L;
        const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value,
                                                         chars_format_of(c.format));
        const bool subnormal = c.error == 0 && c.format != QEFGCVT_HEX &&
                               std::fpclassify(c.value) == FP_SUBNORMAL;
        EXPECT_EQ(r.ptr - text.data(), c.end) << shown(c.text);
        EXPECT_EQ(error_of(r.ec), subnormal ? ERANGE : c.error) << shown(c.text);
        EXPECT_TRUE(same_bits(value, c.error == 0 && !subnormal ? c.value : -7.25L)) << shown(c.text);
    }
}
#endif

#ifdef QEFGCVT_TEST_HAS_MPFR
mpfr_rnd_t mpfr_mode_of(int mode) {
    switch (mode) {
        case FE_UPWARD: return MPFR_RNDU;
        case FE_DOWNWARD: return MPFR_RNDD;
        case FE_TOWARDZERO: return MPFR_RNDZ;
        default: return MPFR_RNDN;
    }
}

// The text as MPFR reads it (base 0: decimal, or hexadecimal after 0x) into a 64-bit significand
// in the 80-bit exponent range, subnormals rounded once to their fewer bits; *end set as strtold
// sets it.
long double mpfr_read(const std::string& text, int mode, long end_of_text, long* end) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-16444);  // 0.5 * 2^-16444 is the least subnormal, 2^-16445
    mpfr_set_emax(16384);   // below 2^16384
    mpfr_t x;
    mpfr_init2(x, 64);
    char* stop = nullptr;
    const int ternary = mpfr_strtofr(x, text.c_str(), &stop, 0, mpfr_mode_of(mode));
    mpfr_subnormalize(x, ternary, mpfr_mode_of(mode));
    const long double value = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    *end = stop == nullptr ? end_of_text : stop - text.c_str();
    return value;
}

TEST(ReadingCases, EveryFiniteRowIsMpfrs) {
    for (const qtest_strtold_case& c : qtest_strtold_cases) {
        if (std::isnan(c.value)) continue;  // MPFR keeps no payload
        const std::string text = text_of(c.text);
        long end = 0;
        const long double value = mpfr_read(text, c.mode, static_cast<long>(text.size()), &end);
        EXPECT_TRUE(same_bits(value, c.value)) << shown(c.text) << " in mode " << c.mode << ": " << value;
        EXPECT_EQ(end, c.end) << shown(c.text);
    }
    for (const qtest_from_chars_case& c : qtest_from_chars_cases) {
        if (c.error != 0 || !std::isfinite(c.value)) continue;
        std::string text = text_of(c.text).substr(0, static_cast<size_t>(c.end));
        if (c.format == QEFGCVT_HEX) text.insert(text[0] == '-' ? 1 : 0, "0x");
        long end = 0;
        const long double value = mpfr_read(text, FE_TONEAREST, static_cast<long>(text.size()), &end);
        EXPECT_TRUE(same_bits(value, c.value)) << shown(c.text) << ": " << value;
        EXPECT_EQ(end, static_cast<long>(text.size())) << shown(c.text);
    }
}
#endif

}  // namespace
