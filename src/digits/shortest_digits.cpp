#include "digits/shortest_digits.h"

#include "digits/shortest_search.h"

namespace qefgcvt {

ShortestDigits shortest::search_out_of_line(Magnitude v) noexcept { return search(v); }

}  // namespace qefgcvt
