// The conversions that conversions.h declares, made here once.
#include "conversions.h"

#define QTEST_DEFINE_CONVERSIONS(F) QTEST_CONVERSIONS_OF(F, template)
QEFGCVT_FOR_EACH_FORMATTER(QTEST_DEFINE_CONVERSIONS)
