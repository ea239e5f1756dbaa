// The one difference the tests allow between a shortest text of this library and the platform
// C++ library's: where that library's text of the same length is not the one nearest the value,
// this library's is. Texts differ rightly only where both read back as the value (strtold, to
// nearest), this library's has no more significant digits, and it lies strictly nearer the value,
// by exact arithmetic (GMP). Without GMP in the build every difference is a mismatch.
//
//   -75274249545367112642560 (bits c04a:ff0a0100571d3fff), scientific:
//   qtest::nearer_shortest_text(v, "-7.5274249545367112643e+22", "-7.5274249545367112642e+22")
//   is true: 440 away against 560.
#pragma once

#include <string_view>

namespace qtest {

// Whether `ours`, a shortest decimal text of the finite v (as the x87 reads it) that differs from
// the platform C++ library's `theirs`, is right by the rule above. Hexadecimal texts, infinities
// and NaNs are never right that way.
bool nearer_shortest_text(long double v, std::string_view ours, std::string_view theirs);

}  // namespace qtest
