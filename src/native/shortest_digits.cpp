/*
 * Runs the shortest-digit search template with its flag set to false.
 */
#include "native/shortest_digits.h"

#include "native/shortest_search.h"

namespace qefgcvt {

ShortestDigits shortest_digits(Magnitude v) noexcept { return shortest::shortest_digits_by<false>(v); }

}  // namespace qefgcvt
