// The exported functions; everything else in the library is hidden. Each conversion has two
// names: qefgcvt_qfcvt_r and qefgcvt_qecvt_r, which the public header's calls reach, and qfcvt_r
// and qecvt_r, for programs built against other declarations of those names.
//
// This file includes no system header and not the public one, which includes <stdlib.h> (see
// entry_points.h); tests/linkage_test.cpp checks that the public header declares these types.
#include "api/entry_points.h"

#ifdef _WIN32
#define QEFGCVT_EXPORT extern "C"  // the DLL exports what exports.def names
#else
#define QEFGCVT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

QEFGCVT_EXPORT int qefgcvt_qfcvt_r(long double value, int ndigit, int* decpt, int* sign,
                                   char* buf, size_t len) noexcept {
    return qefgcvt::convert_fixed(value, ndigit, decpt, sign, buf, len);
}

QEFGCVT_EXPORT int qefgcvt_qecvt_r(long double value, int ndigit, int* decpt, int* sign,
                                   char* buf, size_t len) noexcept {
    return qefgcvt::convert_exponent(value, ndigit, decpt, sign, buf, len);
}

QEFGCVT_EXPORT int qfcvt_r(long double value, int ndigit, int* decpt, int* sign, char* buf,
                           size_t len) noexcept {
    return qefgcvt::convert_fixed(value, ndigit, decpt, sign, buf, len);
}

QEFGCVT_EXPORT int qecvt_r(long double value, int ndigit, int* decpt, int* sign, char* buf,
                           size_t len) noexcept {
    return qefgcvt::convert_exponent(value, ndigit, decpt, sign, buf, len);
}
