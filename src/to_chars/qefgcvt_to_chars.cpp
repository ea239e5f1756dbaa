// The exported functions of libqefgcvt_charconv; everything else in it is hidden.
#include "qefgcvt_charconv.h"

#include "to_chars/shortest_layout.h"
#include "to_chars/to_chars.h"

#ifdef _WIN32
#define QEFGCVT_EXPORT extern "C"  // the DLL exports what exports.def names
#else
// C linkage keeps the plain, unmangled name that C callers link to.
#define QEFGCVT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
// The two enumerations are distinct types, so they are compared by their integer values.
constexpr bool same(qefgcvt_chars_format c, qefgcvt::to_chars::Format f) {
    return static_cast<int>(c) == static_cast<int>(f);
}
}  // namespace
// The functions below pass the format on as a bare int with no translation, so both sides must
// number the formats alike; renumbering only one stops the build here.
static_assert(same(QEFGCVT_SCIENTIFIC, qefgcvt::to_chars::kScientific) &&
              same(QEFGCVT_FIXED, qefgcvt::to_chars::kFixed) &&
              same(QEFGCVT_GENERAL, qefgcvt::to_chars::kGeneral) &&
              same(QEFGCVT_HEX, qefgcvt::to_chars::kHex) &&
              QEFGCVT_PLAIN == qefgcvt::to_chars::kShortestPlain);

QEFGCVT_EXPORT char* qefgcvt_to_chars(char* first, char* last, long double value, int format,
                                      int precision) noexcept {
    return qefgcvt::to_chars::to_chars(first, last, value, format, precision);
}

// As above, the format's number goes on unchecked and the callee's result comes back unchanged.
QEFGCVT_EXPORT char* qefgcvt_to_chars_shortest(char* first, char* last, long double value,
                                               int format) noexcept {
    return qefgcvt::to_chars::to_chars_shortest(first, last, value, format);
}
