// The native formatter's digits against MPFR's exact arithmetic: the text of v at p places must
// be round(v * 10^p) in the mode in force, with the point put back and the sign in front.
// mpfr_set_ld is exact for the 80-bit format; with enough bits, v * 10^p is exact as well.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "formatter_adapter.h"
#include "native/native_formatter.h"
#include "support.h"

namespace {

using namespace qtest;

mpfr_rnd_t mpfr_mode(int mode) {
    switch (mode) {
        case FE_UPWARD: return MPFR_RNDU;
        case FE_DOWNWARD: return MPFR_RNDD;
        case FE_TOWARDZERO: return MPFR_RNDZ;
        default: return MPFR_RNDN;  // ties to even
    }
}

// "%.*Lf" of v as MPFR has it, with "." for the radix.
std::string exact_text(long double v, int places, mpfr_rnd_t mode) {
    // v * 10^p needs the 64 bits of v and p * log2(5) < 2.33 p more; the power of two is free.
    const mpfr_prec_t bits = 128 + static_cast<mpfr_prec_t>(places) * 233 / 100;
    mpfr_t value, scale;
    mpfr_inits2(bits, value, scale, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_ld(value, v, MPFR_RNDN);
    mpfr_ui_pow_ui(scale, 10, static_cast<unsigned long>(places), MPFR_RNDN);
    mpfr_mul(value, value, scale, MPFR_RNDN);
    mpfr_rint(value, value, mode);
    mpz_t integer;
    mpz_init(integer);
    mpfr_get_z(integer, value, MPFR_RNDN);
    mpz_abs(integer, integer);
    std::vector<char> text(mpz_sizeinbase(integer, 10) + 2);
    mpz_get_str(text.data(), 10, integer);
    mpz_clear(integer);
    mpfr_clears(value, scale, static_cast<mpfr_ptr>(nullptr));

    // Zeros in front up to one integer digit, then the point before the last `places` digits.
    const std::string digits(text.data());
    const size_t shown = std::max(digits.size(), static_cast<size_t>(places) + 1);
    std::string result = std::signbit(v) ? "-" : "";
    for (size_t i = 0; i < shown; ++i) {
        if (places > 0 && i == shown - static_cast<size_t>(places)) result += '.';
        const size_t from_end = shown - i;
        result += from_end <= digits.size() ? digits[digits.size() - from_end] : '0';
    }
    return result;
}

TEST(Mpfr, NativeFixedTextIsTheExactlyRoundedValue) {
    std::mt19937_64 rng(16445);
    for (int i = 0; i < 40000; ++i) {
        const RoundingMode& m = kRoundingModes[i % 4];
        ScopedRounding mode(m.mode);
        const bool typical = i % 8 != 0;
        const long double v = typical ? random_finite(rng, 16383 - 70, 16383 + 70)
                                      : random_finite(rng, 0, 0x7FFE);
        const int places = typical ? static_cast<int>(rng() % 30)
                                   : static_cast<int>(rng() % (i % 64 == 0 ? 5000 : 200));
        const SeamText seam = seam_text<qefgcvt::NativeFormatter>(v, places, 20000);
        ASSERT_EQ(seam.status, 0);
        ASSERT_EQ(seam.text, exact_text(v, places, mpfr_mode(m.mode)))
            << std::hexfloat << v << " at " << places << " places, " << m.name;
    }
}

}  // namespace
