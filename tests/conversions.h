// The two conversions on every formatter the build holds, instantiated once, in conversions.cpp,
// rather than in each test unit that calls them: qefgcvt::fixed_digits<qefgcvt::NativeFormatter>
// is declared here and made there. Needs the internal headers (target qefgcvt_r_internal).
#pragma once

#include <cstddef>

#include "conversion/exponent_digits.h"
#include "conversion/fixed_digits.h"
#include "formatter_list.h"

#define QTEST_CONVERSIONS_OF(F, instantiation)                                                 \
    instantiation int qefgcvt::fixed_digits<qefgcvt::F>(long double, int, int*, int*, char*,  \
                                                       size_t) noexcept;                      \
    instantiation int qefgcvt::exponent_digits<qefgcvt::F>(long double, int, int*, int*,      \
                                                          char*, size_t) noexcept;
#define QTEST_DECLARE_CONVERSIONS(F) QTEST_CONVERSIONS_OF(F, extern template)
QEFGCVT_FOR_EACH_FORMATTER(QTEST_DECLARE_CONVERSIONS)
