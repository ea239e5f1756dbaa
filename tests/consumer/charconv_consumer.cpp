// A C++17 program built against the installed libqefgcvt_charconv: the C declaration with C
// linkage and noexcept, and the wrapper's std::to_chars convention.
#include <cstdio>
#include <cstring>

#include <qefgcvt_charconv.hpp>

#include "to_chars_checks.h"

int main() {
    char buf[16];
    static_assert(noexcept(qefgcvt_to_chars(buf, buf + 16, 1.0L, QEFGCVT_FIXED, 0)) &&
                      noexcept(qefgcvt::to_chars(buf, buf + 16, 1.0L, std::chars_format::hex, 0)),
                  "the conversions throw nothing");
    const auto fits = qefgcvt::to_chars(buf, buf + 16, 1.5L, std::chars_format::hex, 3);
    const auto short_by_one = qefgcvt::to_chars(buf, buf + 7, 1.5L, std::chars_format::hex, 3);
    const auto no_format = qefgcvt::to_chars(buf, buf + 16, 1.5L, std::chars_format{}, 3);
    int mismatches = run_to_chars_checks();
    if (fits.ec != std::errc{} || fits.ptr != buf + 8 || std::memcmp(buf, "c.000p-3", 8) != 0 ||
        short_by_one.ec != std::errc::value_too_large || short_by_one.ptr != buf + 7 ||
        no_format.ec != std::errc::invalid_argument || no_format.ptr != buf + 16) {
        std::puts("qefgcvt::to_chars: not std::to_chars's convention");
        ++mismatches;
    }
    return mismatches != 0;
}
