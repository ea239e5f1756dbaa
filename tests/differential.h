// The conversions to hold against the platform-formatter path: the public functions, on the
// formatter the build selects, and each conversion on every other formatter the build holds.
// Needs the internal headers (target qefgcvt_r_internal).
#pragma once

#include <ostream>

#include "conversion.h"
#include "platform_formatter.h"
#include "support.h"
#if __has_include("native_formatter.h")
#include "native_formatter.h"
#define QEFGCVT_HAVE_NATIVE_FORMATTER 1
#endif

namespace qtest {

struct Conversion {
    const char* name;
    Convert under_test;
    Convert reference;  // the same conversion on the platform formatter
};

inline std::ostream& operator<<(std::ostream& os, const Conversion& c) { return os << c.name; }

inline constexpr Conversion kConversions[] = {
    {"qfcvt_r", qfcvt_r, qefgcvt::fixed_digits<qefgcvt::PlatformFormatter>},
    {"qecvt_r", qecvt_r, qefgcvt::exponent_digits<qefgcvt::PlatformFormatter>},
#ifdef QEFGCVT_HAVE_NATIVE_FORMATTER
    {"native_fixed", qefgcvt::fixed_digits<qefgcvt::NativeFormatter>,
     qefgcvt::fixed_digits<qefgcvt::PlatformFormatter>},
    {"native_exponent", qefgcvt::exponent_digits<qefgcvt::NativeFormatter>,
     qefgcvt::exponent_digits<qefgcvt::PlatformFormatter>},
#endif
};

}  // namespace qtest
