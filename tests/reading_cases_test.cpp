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
#include "mpfr_reading.h"
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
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

// Neither reader raises a floating-point exception, whatever it reads.
TEST(ReadingCases, NoRowRaisesAFlag) {
    for (const qtest_strtold_case& c : qtest_strtold_cases) {
        const std::string text = text_of(c.text);
        std::fesetround(c.mode);
        std::feclearexcept(FE_ALL_EXCEPT);
        qefgcvt_strtold(text.c_str(), nullptr);
        const int raised = std::fetestexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(raised, 0) << shown(c.text) << " in mode " << c.mode;
    }
    for (const qtest_from_chars_case& c : qtest_from_chars_cases) {
        const std::string text = text_of(c.text);
        long double value;
        std::feclearexcept(FE_ALL_EXCEPT);
        qefgcvt_from_chars(text.data(), text.data() + text.size(), &value, c.format);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << shown(c.text);
    }
}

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
// from_chars reads nothing at or past last: each from_chars row's text and every shorter part of
// it (of the rows without a run) read at the end of a page whose next page is not readable.
TEST(ReadingCases, FromCharsReadsNothingAtOrPastLast) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t pages = 16;  // room for the longest text
    void* map = mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char* const fence = static_cast<char*>(map) + pages * page;
    ASSERT_EQ(mprotect(fence, page, PROT_NONE), 0);
    for (const qtest_from_chars_case& c : qtest_from_chars_cases) {
        const std::string text = text_of(c.text);
        ASSERT_LE(text.size(), pages * page);
        for (size_t length = c.text.count > 0 ? text.size() : 0; length <= text.size(); ++length) {
            char* const first = fence - length;
            std::memcpy(first, text.data(), length);
            long double value;
            const qefgcvt_from_chars_result r = qefgcvt_from_chars(first, fence, &value, c.format);
            EXPECT_LE(r.ptr, fence) << shown(c.text) << " cut to " << length;
        }
    }
    munmap(map, (pages + 1) * page);
}

// The one row whose value the platform's strtold misses: a hexadecimal text a little above the
// midpoint of 0 and the least subnormal, which it rounds down to 0 (MPFR and the readers: up).
bool platform_misreads(const std::string& text) { return text == "0x1.0000000000000001p-16446"; }

// The platform's strtold raises flags where the readers raise none: on these rows, inexact,
// underflow and overflow.
TEST(ReadingCases, EveryStrtoldRowIsThePlatformsStrtold) {
    int raised = 0;
    for (const qtest_strtold_case& c : qtest_strtold_cases) {
        const std::string text = text_of(c.text);
        char* end = nullptr;
        std::fesetround(c.mode);
        std::feclearexcept(FE_ALL_EXCEPT);
        errno = 0;
        const long double value = std::strtold(text.c_str(), &end);
        const int error = errno;
        raised |= std::fetestexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
        EXPECT_NE(same_bits(value, c.value), platform_misreads(text))
            << shown(c.text) << " in mode " << c.mode << ": " << value;
        EXPECT_EQ(end - text.c_str(), c.end) << shown(c.text);
        EXPECT_EQ(error, c.erange ? ERANGE : 0) << shown(c.text) << " in mode " << c.mode;
    }
    EXPECT_EQ(raised, FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW);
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
TEST(ReadingCases, EveryFiniteRowIsMpfrs) {
    for (const qtest_strtold_case& c : qtest_strtold_cases) {
        if (std::isnan(c.value)) continue;  // MPFR keeps no payload
        const std::string text = text_of(c.text);
        const char* end = nullptr;
        const long double value = qtest::mpfr_reading(text.c_str(), c.mode, &end);
        EXPECT_TRUE(same_bits(value, c.value)) << shown(c.text) << " in mode " << c.mode << ": " << value;
        EXPECT_EQ(end - text.c_str(), c.end) << shown(c.text);
    }
    for (const qtest_from_chars_case& c : qtest_from_chars_cases) {
        if (c.error != 0 || !std::isfinite(c.value)) continue;
        std::string text = text_of(c.text).substr(0, static_cast<size_t>(c.end));
        if (c.format == QEFGCVT_HEX) text.insert(text[0] == '-' ? 1 : 0, "0x");
        const char* end = nullptr;
        const long double value = qtest::mpfr_reading(text.c_str(), FE_TONEAREST, &end);
        EXPECT_TRUE(same_bits(value, c.value)) << shown(c.text) << ": " << value;
        EXPECT_EQ(end - text.c_str(), static_cast<long>(text.size())) << shown(c.text);
    }
}
#endif

}  // namespace
