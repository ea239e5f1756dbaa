/*
 * Wraps the inline search in one ordinary function that callers can link to.
 */
#include "digits/shortest_digits.h"

#include "digits/shortest_search.h"

namespace qefgcvt {

DecimalDigits shortest_digits(Magnitude v, char* text) noexcept { return shortest::search(v, text); }

}  // namespace qefgcvt
