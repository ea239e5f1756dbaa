// The two exported functions; everything else in the library is hidden. This file includes no
// system header (see entry_points.h).
#include "qefgcvt_r.h"

#include "api/entry_points.h"

#ifdef _WIN32
#define QEFGCVT_EXPORT extern "C"  // the DLL exports what exports.def names
#else
#define QEFGCVT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

QEFGCVT_EXPORT int qfcvt_r(long double value, int ndigit, int* decpt, int* sign, char* buf,
                           size_t len) noexcept {
    return qefgcvt::convert_fixed(value, ndigit, decpt, sign, buf, len);
}

QEFGCVT_EXPORT int qecvt_r(long double value, int ndigit, int* decpt, int* sign, char* buf,
                           size_t len) noexcept {
    return qefgcvt::convert_exponent(value, ndigit, decpt, sign, buf, len);
}
