/*
 * Binds the fixed and exponent conversions to one formatter picked at compile time, the platform's
 * where QEFGCVT_NATIVE_FORMATTER is 0 or undefined.
 */
#include "convert.h"

#include "conversion.h"
#include "platform_formatter.h"
#if QEFGCVT_NATIVE_FORMATTER
#include "native_formatter.h"
#endif

namespace qefgcvt {

#if QEFGCVT_NATIVE_FORMATTER
using Formatter = NativeFormatter;
#else
using Formatter = PlatformFormatter;
#endif

int convert_fixed(long double value, int ndigit, int* decpt, int* sign, char* buf,
                  size_t len) noexcept {
    // Arguments pass through unchecked, and the result comes back unchanged.
    return fixed_digits<Formatter>(value, ndigit, decpt, sign, buf, len);
}

int convert_exponent(long double value, int ndigit, int* decpt, int* sign, char* buf,
                     size_t len) noexcept {
    // An exception escaping here would end the program, as the function is noexcept.
    return exponent_digits<Formatter>(value, ndigit, decpt, sign, buf, len);
}

}  // namespace qefgcvt
