// A formatter's digit result laid out again as the "%.*Lf" text that snprintf writes, with the
// locale's radix, for any v: the formatters convert magnitudes only (formatter.h), so a negative finite
// value gets its "-" here and its magnitude is rounded in the caller's mode mirrored for the sign
// (upward rounding of -0.125 is downward rounding of 0.125: "-0.12"); a negative precision
// means 6, as for "%Lf". Needs the internal headers (target qefgcvt_r_internal).
//
// seam_text<NativeFormatter>(-0.012L, 4, 64) is {0, "-0.0120"}; with len 7 it is {-1, ""}.
#pragma once

#include <cfenv>
#include <cstddef>
#include <string>
#include <vector>

#include "common/decoded.h"
#include "conversion/locale_radix.h"
#include "arithmetic/rounding.h"
#include "conversion/formatter.h"
#include "conversion/text_room.h"
#include "support.h"

namespace qtest {

inline int mirrored_mode(int mode) {
    return mode == FE_UPWARD ? FE_DOWNWARD : mode == FE_DOWNWARD ? FE_UPWARD : mode;
}

struct SeamText {
    int status;        // 0, or -1 where the text and its terminator do not fit in len bytes
    std::string text;  // on success
};

template <class F>
SeamText seam_text(long double v, int precision, size_t len) {
    qefgcvt::Decoded x = qefgcvt::decode(v);
    if (!x.finite()) {
        char scratch[qefgcvt::kNonFiniteTextBytes];
        const std::string text = F::non_finite_text(x, scratch);
        return text.size() < len ? SeamText{0, text} : SeamText{-1, ""};
    }
    if (precision < 0) precision = 6;
    const std::string sign = x.negative ? "-" : "";
    const int mode = x.negative ? mirrored_mode(std::fegetround()) : std::fegetround();
    ScopedRounding rounding(mode);
    std::vector<char> buf(len + 1);
    int decpt = 0;
    const size_t room = len > sign.size() ? len - sign.size() : 0;
    if (room == 0 || F::fixed_digits(x.magnitude(), qefgcvt::direction_of(mode, false),
                                     qefgcvt::TextRoom(precision, room), &decpt, buf.data()) != 0)
        return {-1, ""};
    const std::string digits = buf.data();
    if (precision == 0) return {0, sign + digits};
    const std::string radix = qefgcvt::locale_radix().text;
    if (decpt > 0) return {0, sign + digits.substr(0, decpt) + radix + digits.substr(decpt)};
    std::string fraction = std::string(-decpt, '0') + digits;
    fraction.resize(static_cast<size_t>(precision), '0');
    return {0, sign + "0" + radix + fraction};
}

}  // namespace qtest
