// The oracle of qefgcvt_to_chars: libstdc++'s std::to_chars, of the value as the x87 reads it.
// The x87 reads a pseudo-denormal as the normal number with its significand; libstdc++'s decimal
// formats read it without its integer bit, so those are held against libstdc++'s text of the
// value the x87 reads (as hexadecimal is directly). For the tests and the fuzz target; no
// GoogleTest here.
//
//   qtest::oracle(qtest::oracle_reading(v, format), format, precision) is the text for v:
//   "c.000p-3" for 1.5L, QEFGCVT_HEX, 3; "0.1" for 0.1L, QEFGCVT_PLAIN, qtest::kShortest.
#pragma once

#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "long_double_bits.h"
#include "qefgcvt_charconv.h"
#include "shortest_nearest.h"

namespace qtest {

// The precision that stands for none, the shortest forms (qefgcvt_to_chars_shortest), in these
// tests: one that no case of the precision forms takes (INT_MIN does).
inline constexpr int kShortest = INT_MIN + 1;

// Whether the platform C++ library's std::to_chars is the oracle: libstdc++'s. libc++'s converts
// a long double as a double (its LDBL_TRUE_MIN is 0).
#ifdef __GLIBCXX__
inline constexpr bool kLibstdcxxOracle = true;
#else
inline constexpr bool kLibstdcxxOracle = false;
#endif

// libstdc++'s text of v in `format` at `precision` (kShortest: none, QEFGCVT_PLAIN for
// std::to_chars(first, last, value)), or "<too large>" where even 40,000 bytes do not hold it.
inline std::string oracle(long double v, int format, int precision) {
    static thread_local std::vector<char> buffer(40000);
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    const auto fmt = static_cast<std::chars_format>(format);
    const std::to_chars_result r = precision != kShortest ? std::to_chars(first, last, v, fmt, precision)
                                   : format == QEFGCVT_PLAIN ? std::to_chars(first, last, v)
                                                             : std::to_chars(first, last, v, fmt);
    if (r.ec != std::errc{}) return "<too large>";
    return std::string(buffer.data(), r.ptr);
}

inline bool pseudo_denormal(long double v) {
    const Bits b = bits_of(v);
    return (b.sign_exponent & 0x7FFF) == 0 && (b.significand >> 63) != 0;
}

// The value the x87 reads: a pseudo-denormal as the normal number with the same significand.
inline long double as_the_x87_reads(long double v) {
    const Bits b = bits_of(v);
    return pseudo_denormal(v) ? from_bits(static_cast<uint16_t>(b.sign_exponent | 1), b.significand) : v;
}

// The value libstdc++ must be given for its text to be ours: v read as the x87 reads it, but in
// hexadecimal.
inline long double oracle_reading(long double v, int format) {
    return format == QEFGCVT_HEX ? v : as_the_x87_reads(v);
}

// Whether ours, qefgcvt_to_chars' text of v, differs rightly from theirs, libstdc++'s text of
// oracle_reading(v, format): only a shortest form can, by the rule of shortest_nearest.h.
inline bool differs_rightly(long double v, int format, int precision, std::string_view ours,
                            std::string_view theirs) {
    return precision == kShortest && ours != theirs &&
           nearer_shortest_text(oracle_reading(v, format), ours, theirs);
}

}  // namespace qtest
