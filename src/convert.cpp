#include "convert.h"

#include "conversion.h"
#include "platform_formatter.h"

namespace qefgcvt {

using Formatter = PlatformFormatter;

int convert_fixed(long double value, int ndigit, int* decpt, int* sign, char* buf,
                  size_t len) noexcept {
    return fixed_digits<Formatter>(value, ndigit, decpt, sign, buf, len);
}

int convert_exponent(long double value, int ndigit, int* decpt, int* sign, char* buf,
                     size_t len) noexcept {
    return exponent_digits<Formatter>(value, ndigit, decpt, sign, buf, len);
}

}  // namespace qefgcvt
