// QEFGCVT_ASSERT(condition): a stated precondition or range, checked where QEFGCVT_ASSERTIONS is
// non-zero (Debug and sanitizer builds) and compiled out otherwise, at no cost in Release.
//
// QEFGCVT_ASSERT(bits >= 1) traps at once in a checked build when bits is 0; a Release build
// evaluates nothing (the condition is not even computed).
#pragma once

#if defined(QEFGCVT_ASSERTIONS) && QEFGCVT_ASSERTIONS
#define QEFGCVT_ASSERT(condition) ((condition) ? static_cast<void>(0) : __builtin_trap())
#else
#define QEFGCVT_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
