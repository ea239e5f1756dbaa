// A C++17 program built against the installed libqefgcvt_charconv: the C declarations with C
// linkage and noexcept, and the wrappers' std::to_chars and std::from_chars conventions.
#include <cstdio>
#include <cstring>

#include <qefgcvt_charconv.hpp>

#include "to_chars_checks.h"
#define QTEST_READING_TO_NEAREST /* the library needs no math library, nor does this program */
#include "../reading_cases.h"

// Makes the wrapper calls first and judges them after the shared tables have run, so a failure in
// one group does not hide the others.
int main() {
    char buf[16];
    long double read = 0;
    // The operands of noexcept are never evaluated, so the uninitialised buf is not read here.
    static_assert(noexcept(qefgcvt_to_chars(buf, buf + 16, 1.0L, QEFGCVT_FIXED, 0)) &&
                      noexcept(qefgcvt::to_chars(buf, buf + 16, 1.0L, std::chars_format::hex, 0)) &&
                      noexcept(qefgcvt_strtold(buf, nullptr)) &&
                      noexcept(qefgcvt_from_chars(buf, buf + 16, &read, QEFGCVT_GENERAL)) &&
                      noexcept(qefgcvt::from_chars(buf, buf + 16, read)),
                  "the conversions throw nothing");
    // 1.5 is 12 * 2^-3, hence "c.000p-3" with three places: 8 characters, one more than the next
    // call has room for.
    const auto fits = qefgcvt::to_chars(buf, buf + 16, 1.5L, std::chars_format::hex, 3);
    const auto short_by_one = qefgcvt::to_chars(buf, buf + 7, 1.5L, std::chars_format::hex, 3);
    const auto no_format = qefgcvt::to_chars(buf, buf + 16, 1.5L, std::chars_format{}, 3);
    const char hex[] = "-1.8p1 rest";
    // The length leaves out the NUL. Reading stops at the space, index 6, with -(1.5 * 2) = -3.
    const auto read_hex = qefgcvt::from_chars(hex, hex + sizeof hex - 1, read, std::chars_format::hex);
    const char tiny[] = "3.6451995318824746025e-4951";  // the least subnormal: a value
    long double least = 0;
    const auto read_tiny = qefgcvt::from_chars(tiny, tiny + sizeof tiny - 1, least);
    // Preset so that a failed read can be seen to leave it alone; the text from hex + 6 starts
    // with a space, which is not skipped.
    long double kept = 2.0L;
    const auto read_plus = qefgcvt::from_chars(hex + 6, hex + sizeof hex - 1, kept);
    int mismatches = run_to_chars_checks() + run_reading_cases();
    if (read_hex.ec != std::errc{} || read_hex.ptr != hex + 6 || read != -3.0L ||
        read_tiny.ec != std::errc{} || read_tiny.ptr != tiny + sizeof tiny - 1 ||
        least != 0x1p-16445L ||
        read_plus.ec != std::errc::invalid_argument || read_plus.ptr != hex + 6 || kept != 2.0L) {
        std::puts("qefgcvt::from_chars: not std::from_chars's convention");
        ++mismatches;
    }
    // A failure returns the end of the room given. buf is compared after both failing calls, so
    // they must also leave the first text in place.
    if (fits.ec != std::errc{} || fits.ptr != buf + 8 || std::memcmp(buf, "c.000p-3", 8) != 0 ||
        short_by_one.ec != std::errc::value_too_large || short_by_one.ptr != buf + 7 ||
        no_format.ec != std::errc::invalid_argument || no_format.ptr != buf + 16) {
        std::puts("qefgcvt::to_chars: not std::to_chars's convention");
        ++mismatches;
    }
    return mismatches != 0;
}
