// QEFGCVT_ASSERT(condition) checks a stated precondition. Where QEFGCVT_ASSERTIONS is defined
// non-zero, a false condition stops the program at once through __builtin_trap(): no I/O, no
// allocation. Elsewhere the condition is never evaluated and costs nothing; its names still
// count as used, so a checked-only variable raises no warning.
//
// QEFGCVT_ASSERT(exponent >= 0) with exponent -1 traps (SIGILL on x86) in a checked build.
// (Not named assert.h: with this directory on the include path, that would stand for the C
// library's <assert.h>.)
#pragma once

#if defined(QEFGCVT_ASSERTIONS) && QEFGCVT_ASSERTIONS
#define QEFGCVT_ASSERT(condition) ((condition) ? (void)0 : __builtin_trap())
#else
#define QEFGCVT_ASSERT(condition) ((void)sizeof(!(condition)))
#endif
