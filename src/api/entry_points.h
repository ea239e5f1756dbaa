// The conversions behind the exported names, on the formatter the build selects.
//
// Kept apart from every system header on purpose: the platform's C library may declare
// qfcvt_r and qecvt_r itself, with the output pointers marked never null, and a definition
// compiled under that declaration loses its null-buffer check to the optimiser. The exported
// definitions (qefgcvt_r.cpp) see only this header.
#pragma once

#include <stddef.h>

namespace qefgcvt {

int convert_fixed(long double value, int ndigit, int* decpt, int* sign, char* buf,
                  size_t len) noexcept;
int convert_exponent(long double value, int ndigit, int* decpt, int* sign, char* buf,
                     size_t len) noexcept;

}  // namespace qefgcvt
