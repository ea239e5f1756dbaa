// nearer_shortest_text: a decimal text read exactly (its digits and their power of ten), held
// against the value's own binary fraction in GMP's rationals.
#include "shortest_nearest.h"

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "long_double_bits.h"

#if QEFGCVT_TEST_HAS_GMP
#include <gmp.h>

namespace qtest {
namespace {

// A rational that clears itself.
struct Rational {
    mpq_t q;
    Rational() { mpq_init(q); }
    ~Rational() { mpq_clear(q); }
    Rational(const Rational&) = delete;
    Rational& operator=(const Rational&) = delete;
};

// A decimal text: sign, digits with at most one point, an optional exponent; nothing else.
struct DecimalText {
    bool negative = false;
    std::string digits;  // the significant digits, no leading or trailing zeros
    long exponent = 0;   // the text's value is digits * 10^exponent
};

bool parse(std::string_view text, DecimalText* out) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') out->negative = true, ++i;
    std::string all;
    long point = -1;
    for (; i < text.size() && (text[i] == '.' || (text[i] >= '0' && text[i] <= '9')); ++i) {
        if (text[i] != '.') all += text[i];
        else if (point >= 0) return false;
        else point = static_cast<long>(all.size());
    }
    if (all.empty()) return false;
    long exponent = 0;
    if (i < text.size() && text[i] == 'e') {
        const std::string tail(text.substr(i + 1));
        char* end = nullptr;
        exponent = std::strtol(tail.c_str(), &end, 10);
        if (tail.empty() || *end != '\0') return false;
        i = text.size();
    }
    if (i != text.size()) return false;
    const long fraction_digits = point < 0 ? 0 : static_cast<long>(all.size()) - point;
    const size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return false;  // a zero is never a differing text
    const size_t last = all.find_last_not_of('0');
    out->digits = all.substr(first, last - first + 1);
    out->exponent = exponent - fraction_digits + static_cast<long>(all.size() - 1 - last);
    return true;
}

void set_decimal(mpq_t q, const DecimalText& d) {
    mpz_t power;
    mpz_init(power);
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(std::labs(d.exponent)));
    mpq_set_str(q, d.digits.c_str(), 10);
    if (d.exponent >= 0) mpz_mul(mpq_numref(q), mpq_numref(q), power);
    else mpz_mul(mpq_denref(q), mpq_denref(q), power);
    mpq_canonicalize(q);
    mpz_clear(power);
}

// |v|, finite, as the x87 reads its bits: significand * 2^(field - 16383 - 63), field 0 as 1.
void set_magnitude(mpq_t q, long double v) {
    const Bits b = bits_of(v);
    const int field = b.sign_exponent & 0x7FFF;
    const long shift = (field == 0 ? 1 : field) - 16383 - 63;
    const uint64_t words[1] = {b.significand};
    mpz_import(mpq_numref(q), 1, -1, sizeof words[0], 0, 0, words);
    mpz_set_ui(mpq_denref(q), 1);
    if (shift >= 0) mpq_mul_2exp(q, q, static_cast<unsigned long>(shift));
    else mpq_div_2exp(q, q, static_cast<unsigned long>(-shift));
}

// strtold to nearest, whatever the caller's mode.
long double read_back(std::string_view text) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double read = std::strtold(std::string(text).c_str(), nullptr);
    std::fesetround(mode);
    return read;
}

}  // namespace

bool nearer_shortest_text(long double v, std::string_view ours, std::string_view theirs) {
    DecimalText a, b;
    if (ours == theirs || !parse(ours, &a) || !parse(theirs, &b)) return false;
    const bool negative = (bits_of(v).sign_exponent & 0x8000) != 0;
    if (a.negative != negative || b.negative != negative) return false;
    if (read_back(ours) != v || read_back(theirs) != v) return false;
    if (a.digits.size() > b.digits.size()) return false;
    Rational value, mine, other;
    set_magnitude(value.q, v);
    set_decimal(mine.q, a);
    set_decimal(other.q, b);
    mpq_sub(mine.q, mine.q, value.q);
    mpq_abs(mine.q, mine.q);
    mpq_sub(other.q, other.q, value.q);
    mpq_abs(other.q, other.q);
    return mpq_cmp(mine.q, other.q) < 0;
}

}  // namespace qtest

#else

namespace qtest {

bool nearer_shortest_text(long double, std::string_view, std::string_view) { return false; }

}  // namespace qtest

#endif
