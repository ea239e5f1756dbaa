// qefgcvt::to_chars and qefgcvt::from_chars: std::to_chars's and std::from_chars's signatures and
// error conventions over qefgcvt_to_chars, qefgcvt_to_chars_shortest and qefgcvt_from_chars
// (qefgcvt_charconv.h), for C++17 and later.
//
//   char buf[16];
//   auto [end, ec] = qefgcvt::to_chars(buf, buf + 16, 1.5L, std::chars_format::hex, 3);
//   // "c.000p-3", end == buf + 8, ec == std::errc{}
//
// Where the text does not fit: {last, std::errc::value_too_large}. A fmt that is none of
// std::chars_format's four values: {last, std::errc::invalid_argument}.
#ifndef QEFGCVT_CHARCONV_HPP
#define QEFGCVT_CHARCONV_HPP

#include <cerrno>
#include <charconv>
#include <system_error>

#include "qefgcvt_charconv.h"

static_assert(static_cast<int>(std::chars_format::scientific) == QEFGCVT_SCIENTIFIC &&
              static_cast<int>(std::chars_format::fixed) == QEFGCVT_FIXED &&
              static_cast<int>(std::chars_format::general) == QEFGCVT_GENERAL &&
              static_cast<int>(std::chars_format::hex) == QEFGCVT_HEX,
              "std::chars_format's values are the C header's");

static_assert(static_cast<int>(std::errc::invalid_argument) == EINVAL &&
              static_cast<int>(std::errc::result_out_of_range) == ERANGE,
              "qefgcvt_from_chars' error codes are std::errc's");

namespace qefgcvt {

inline std::to_chars_result to_chars(char* first, char* last, long double value,
                                     std::chars_format fmt, int precision) noexcept {
    const int format = static_cast<int>(fmt);
    if (format < QEFGCVT_SCIENTIFIC || format > QEFGCVT_HEX) return {last, std::errc::invalid_argument};
    char* const end = qefgcvt_to_chars(first, last, value, format, precision);
    if (end == nullptr) return {last, std::errc::value_too_large};
    return {end, std::errc{}};
}

// The shortest forms: std::to_chars(first, last, value) and (first, last, value, fmt).
inline std::to_chars_result to_chars(char* first, char* last, long double value,
                                     std::chars_format fmt) noexcept {
    const int format = static_cast<int>(fmt);
    if (format < QEFGCVT_SCIENTIFIC || format > QEFGCVT_HEX) return {last, std::errc::invalid_argument};
    char* const end = qefgcvt_to_chars_shortest(first, last, value, format);
    if (end == nullptr) return {last, std::errc::value_too_large};
    return {end, std::errc{}};
}
inline std::to_chars_result to_chars(char* first, char* last, long double value) noexcept {
    char* const end = qefgcvt_to_chars_shortest(first, last, value, QEFGCVT_PLAIN);
    if (end == nullptr) return {last, std::errc::value_too_large};
    return {end, std::errc{}};
}

// std::from_chars for long double (qefgcvt_from_chars in qefgcvt_charconv.h): correctly
// rounded to nearest from a text of any length; a subnormal result is a value.
//
//   long double v;
//   const char text[] = "0.1";
//   auto [ptr, ec] = qefgcvt::from_chars(text, text + 3, v);
//   // v == 0.1L, ptr == text + 3, ec == std::errc{}
inline std::from_chars_result from_chars(const char* first, const char* last, long double& value,
                                         std::chars_format fmt = std::chars_format::general) noexcept {
    const qefgcvt_from_chars_result r = qefgcvt_from_chars(first, last, &value, static_cast<int>(fmt));
    return {r.ptr, r.ec == 0 ? std::errc{} : static_cast<std::errc>(r.ec)};
}

}  // namespace qefgcvt

#endif  // QEFGCVT_CHARCONV_HPP
