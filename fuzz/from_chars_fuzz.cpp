// The readers on any bytes: qefgcvt_strtold against the platform's strtold (value bits, end,
// errno) and, where the text is a number, against MPFR's exact reading; qefgcvt_from_chars
// against libstdc++'s std::from_chars (end and error code; its value where both give one). The
// first byte picks the rounding mode (bits 0-1), from_chars' format (bits 2-3) and the locale
// (bits 4-5: C, de_DE.UTF-8, ps_AF.UTF-8); the rest is the text.
#include <cerrno>
#include <cfloat>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "long_double_bits.h"
#include "mpfr_reading.h"
#include "qefgcvt_charconv.hpp"
#include "scoped_rounding.h"

namespace {

using qtest::same_bits;

// Whether the pattern's exponent has more significant digits than MPFR reads right (past a long's range it
// wraps); such texts are held against the platform alone.
bool exponent_too_long_for_mpfr(const std::string& pattern) {
    const size_t at = pattern.find_last_of("eEpP");
    if (at == std::string::npos) return false;
    size_t digits = at + 1;
    if (digits < pattern.size() && (pattern[digits] == '-' || pattern[digits] == '+')) ++digits;
    while (digits < pattern.size() && pattern[digits] == '0') ++digits;
    return pattern.size() - digits > 15;
}

[[noreturn]] void fail(const char* what, const std::string& text, int mode) {
    std::fprintf(stderr, "%s: \"%.200s\" mode %d\n", what, text.c_str(), mode);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    const std::chars_format formats[] = {std::chars_format::general, std::chars_format::scientific,
                                         std::chars_format::fixed, std::chars_format::hex};
    const char* locales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8", "C"};
    const int mode = modes[data[0] & 3];
    const std::chars_format fmt = formats[(data[0] >> 2) & 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* nul_text = text.c_str();  // strtold reads up to the first NUL

    std::setlocale(LC_ALL, locales[(data[0] >> 4) & 3]);
    const std::string radix = std::localeconv()->decimal_point;
    char *platform_end, *our_end;
    long double platform, ours;
    int platform_errno, our_errno;
    {
        const qtest::ScopedRounding rounding(mode);
        errno = 0;
        platform = std::strtold(nul_text, &platform_end);
        platform_errno = errno;
        errno = 0;
        ours = qefgcvt_strtold(nul_text, &our_end);
        our_errno = errno;
    }
    std::setlocale(LC_ALL, "C");
    if (our_end != platform_end) fail("strtold's end", text, mode);
    // The pattern read, its radix '.', for MPFR.
    std::string pattern(nul_text, static_cast<const char*>(our_end));
    if (radix != ".")
        for (size_t at = pattern.find(radix); at != std::string::npos; at = pattern.find(radix, at + 1))
            pattern.replace(at, radix.size(), ".");
    const bool mpfr_reads_it = !std::isnan(ours) && our_end != nul_text && !exponent_too_long_for_mpfr(pattern);
    if (!same_bits(ours, platform) || our_errno != platform_errno) {
        // The platform loses a hex subnormal's 65th bit: MPFR settles it.
        const bool hex = pattern.find_first_of("xX") != std::string::npos;
        if (!hex || (std::fpclassify(platform) != FP_SUBNORMAL && platform != 0) || !mpfr_reads_it ||
            !same_bits(ours, qtest::mpfr_reading(pattern.c_str(), mode)))
            fail("strtold's value or errno", text, mode);
    }
    if (mpfr_reads_it && !same_bits(ours, qtest::mpfr_reading(pattern.c_str(), mode))) fail("MPFR's value", text, mode);

    long double want = 7.0L, got = 7.0L;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto w = std::from_chars(first, last, want, fmt);
    const auto g = [&] {
        const qtest::ScopedRounding rounding(mode);  // to nearest in any mode
        return qefgcvt::from_chars(first, last, got, fmt);
    }();
    if (g.ptr != w.ptr) fail("from_chars' end", text, mode);
    if (g.ec != w.ec) {
        // libstdc++ calls tiny results and a NaN payload past 2^64 out of range.
        const bool tiny = got != 0 && std::fabs(got) <= LDBL_MIN;
        if (!(w.ec == std::errc::result_out_of_range && g.ec == std::errc{} && (tiny || std::isnan(got))))
            fail("from_chars' error", text, mode);
    } else if (g.ec == std::errc{} && !same_bits(got, want) &&
               !(fmt == std::chars_format::hex && std::fpclassify(got) == FP_SUBNORMAL)) {
        fail("from_chars' value", text, mode);
    } else if (g.ec != std::errc{} && !same_bits(got, 7.0L)) {
        fail("from_chars changed the value on an error", text, mode);
    }
    return 0;
}
