#include "digits/shortest_digits.h"

#include "digits/shortest_search.h"

namespace qefgcvt {

#ifndef QEFGCVT_SHORTEST_DIGITS_INLINE  // i686: the one out-of-line instance
ShortestDigits shortest_digits(Magnitude v) noexcept { return shortest::search(v); }
#endif

}  // namespace qefgcvt
