#include "digits/shortest_digits.h"

#include "common/assert.h"
#include "digits/shortest_search.h"

namespace qefgcvt {

// The one out-of-line instance of the search, which i686 calls. Where the target has 64-bit
// words the search is inline at its callers (shortest_digits.h) and this is never called.
DecimalDigits shortest::search_out_of_line(Magnitude v, char* text) noexcept {
    if constexpr (kWordsOf64Bits) {
        QEFGCVT_ASSERT(!"called where the search is inline");
        return DecimalDigits::none();
    } else {
        return search(v, text);
    }
}

}  // namespace qefgcvt
