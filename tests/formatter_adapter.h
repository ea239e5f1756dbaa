// A formatter called as snprintf(buf, len, "%.*Lf", precision, v) is called, for any v: the
// formatters convert magnitudes only (formatter.h), so a negative finite value gets its "-" here
// and its magnitude is rounded in the caller's mode mirrored for the sign (upward rounding of
// -0.125 is downward rounding of 0.125: "-0.12"); a negative precision means 6, as for "%Lf".
// Needs the internal headers (target qefgcvt_r_internal).
#pragma once

#include <cfenv>
#include <cstddef>

#include "common/rounding.h"
#include "conversion/decoded.h"
#include "support.h"

namespace qtest {

inline int mirrored_mode(int mode) {
    return mode == FE_UPWARD ? FE_DOWNWARD : mode == FE_DOWNWARD ? FE_UPWARD : mode;
}

template <class F>
int snprintf_fixed(long double v, int precision, char* buf, size_t len) {
    qefgcvt::Decoded x = qefgcvt::decode(v);
    const int mode = std::fegetround();
    if (!x.finite()) return F::fixed(x, precision, qefgcvt::direction_of(mode, false), buf, len);
    if (precision < 0) precision = 6;
    if (!x.negative) return F::fixed(x, precision, qefgcvt::direction_of(mode, false), buf, len);
    x.negative = false;
    ScopedRounding mirrored(mirrored_mode(mode));
    const int n = F::fixed(x, precision, qefgcvt::direction_of(mirrored_mode(mode), false),
                           len > 0 ? buf + 1 : buf, len > 0 ? len - 1 : 0);
    if (n < 0) return n;
    if (len > 0) {
        if (static_cast<size_t>(n) + 1 >= len) buf[len > 1 ? len - 1 : 0] = '\0';
        buf[0] = len > 1 ? '-' : '\0';
    }
    return n + 1;
}

}  // namespace qtest
