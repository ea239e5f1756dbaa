// A text read exactly by MPFR (mpfr_strtofr at 64 bits in the 80-bit exponent range, subnormals
// emulated with mpfr_subnormalize), rounded as the 80-bit format does in a rounding mode: the
// readers' oracle. No GoogleTest here.
//
//   qtest::mpfr_reading("0x1p-16446", FE_UPWARD) is LDBL_TRUE_MIN.
#pragma once

#include <mpfr.h>

#include <cfenv>

namespace qtest {

// The end of the pattern MPFR reads goes to *end where end is not null.
inline long double mpfr_reading(const char* text, int mode, const char** end = nullptr) {
    const mpfr_rnd_t rnd = mode == FE_UPWARD ? MPFR_RNDU : mode == FE_DOWNWARD ? MPFR_RNDD
                           : mode == FE_TOWARDZERO ? MPFR_RNDZ : MPFR_RNDN;
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-16444);  // 2^-16445 = 0.1b * 2^-16444
    mpfr_set_emax(16384);
    mpfr_t x;
    mpfr_init2(x, 64);
    char* stop = nullptr;
    int t = mpfr_strtofr(x, text, &stop, 0, rnd);
    t = mpfr_check_range(x, t, rnd);
    mpfr_subnormalize(x, t, rnd);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    const long double v = mpfr_get_ld(x, MPFR_RNDN);  // exact: x is an 80-bit value
    mpfr_clear(x);
    if (end != nullptr) *end = stop;
    return v;
}

}  // namespace qtest
