#include "digits/shortest_digits.h"

#include "digits/shortest_search.h"

namespace qefgcvt {

ShortestDigits shortest_digits(Magnitude v) noexcept { return shortest::search(v); }

}  // namespace qefgcvt
