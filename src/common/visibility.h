// QEFGCVT_HIDDEN marks a declaration of data defined in another unit of the library as hidden,
// so that position-independent code reaches it directly rather than through the GOT. Windows'
// DLLs export only what exports.def names, and the mark means nothing there.
//
// extern QEFGCVT_HIDDEN const int kTable[4]; declares a table that one .cpp defines.
#pragma once

#ifdef _WIN32
#define QEFGCVT_HIDDEN
#else
#define QEFGCVT_HIDDEN __attribute__((visibility("hidden")))
#endif
