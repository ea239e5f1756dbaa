/*
 * Instantiates both digit templates on SelectedFormatter, so callers that include only
 * entry_points.h compile without the template headers.
 */
#include "api/entry_points.h"

#include "conversion/exponent_digits.h"
#include "conversion/fixed_digits.h"
#include "formatter_list.h"

namespace qefgcvt {

int convert_fixed(long double value, int ndigit, int* decpt, int* sign, char* buf,
                  size_t len) noexcept {
    return fixed_digits<SelectedFormatter>(value, ndigit, decpt, sign, buf, len);
}

// As in convert_fixed, noexcept keeps exceptions from reaching the extern "C" callers.
int convert_exponent(long double value, int ndigit, int* decpt, int* sign, char* buf,
                     size_t len) noexcept {
    return exponent_digits<SelectedFormatter>(value, ndigit, decpt, sign, buf, len);
}

}  // namespace qefgcvt
