// Texts for the readers' tests, of every class that decides something: random values' shortest
// and printf texts, the exact midpoints of neighbouring values (by MPFR, up to 11,600 digits) and
// their twins one unit off thousands of digits down, texts of at most 19 significant digits with
// a small exponent (exact quotients and 65-bit midpoints among them), long runs of 0s and 9s, the ends of the
// range and the subnormal boundary, hexadecimal texts of 1 to 40 nibbles, every spelling of inf
// and nan, and invalid patterns. Texts are strtold's ("0x" hex, '.' radix).
//
//   std::mt19937_64 rng(seed);
//   const std::string text = rtest::text_of(rtest::TextClass::kMidpoint, rng);
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "qefgcvt_charconv.h"
#include "long_double_bits.h"
#include "random_values.h"

namespace rtest {

enum class TextClass { kShortest, kPrintf, kMidpoint, kTwin, kShort, kRun, kEdge, kHex, kSpecial, kInvalid };
inline constexpr TextClass kTextClasses[] = {TextClass::kShortest, TextClass::kPrintf,  TextClass::kMidpoint,
                                             TextClass::kTwin,     TextClass::kShort,   TextClass::kRun,
                                             TextClass::kEdge,     TextClass::kHex,     TextClass::kSpecial,
                                             TextClass::kInvalid};
inline const char* name_of(TextClass c) {
    static const char* const names[] = {"shortest", "printf", "midpoint", "twin",    "short",
                                        "run",      "edge",   "hex",      "special", "invalid"};
    return names[static_cast<int>(c)];
}

// A random finite positive value: typical, heavy (any exponent, subnormals) or an edge's
// neighbour.
inline long double random_positive(std::mt19937_64& rng) {
    for (;;) {
        long double v = qtest::random_value(rng, rng() % 2 == 0);
        if (std::isfinite(v) && std::fpclassify(v) != FP_NAN) return std::fabs(v);
    }
}

// The exact decimal text of the midpoint of v and the next value above it, "d.ddde-N".
inline std::string midpoint_text(long double v) {
    mpfr_t x, y;
    mpfr_init2(x, 80);
    mpfr_init2(y, 80);
    mpfr_set_ld(x, v, MPFR_RNDN);
    const long double above = std::nextafterl(v, HUGE_VALL);
    if (std::isinf(above))
        mpfr_set_ui_2exp(y, 1, 16384, MPFR_RNDN);
    else
        mpfr_set_ld(y, above, MPFR_RNDN);
    mpfr_add(x, x, y, MPFR_RNDN);  // exact at 80 bits
    mpfr_div_2ui(x, x, 1, MPFR_RNDN);
    const long e = mpfr_get_exp(x);  // x = 0.1b... * 2^e, 66 bits at most
    const long digits = e < 0 ? static_cast<long>((-e + 66) * 0.69897 + 66 * 0.30103) + 8
                              : static_cast<long>((e + 1) * 0.30103) + 8;
    std::vector<char> buf(static_cast<size_t>(digits) + 8);
    mpfr_exp_t exponent;
    mpfr_get_str(buf.data(), &exponent, 10, static_cast<size_t>(digits), x, MPFR_RNDN);
    std::string d(buf.data());
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    mpfr_clear(x);
    mpfr_clear(y);
    return d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(exponent - 1);
}

inline std::string random_digits(std::mt19937_64& rng, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}

inline std::string with_sign(std::mt19937_64& rng, const std::string& s) {
    return (rng() % 4 == 0) ? "-" + s : s;
}

// A text of at most 19 significant digits w and a small exponent q, w * 10^q: random digits, w a
// multiple of 5^k over 10^k or less, or w * 10^k the midpoint m * 2^k of an odd 65-bit m (or one
// off it), the radix anywhere in the digits or nowhere.
inline std::string short_text(std::mt19937_64& rng) {
    uint64_t w = 0;
    int q = static_cast<int>(rng() % 83) - 27;
    const int k = 1 + static_cast<int>(rng() % 27);
    uint64_t five_k = 1;
    for (int i = 0; i < k; ++i) five_k *= 5;
    switch (rng() % 3) {
        case 0: {
            uint64_t below = 1;
            for (int d = 1 + static_cast<int>(rng() % 19); d > 0; --d) below *= 10;
            w = 1 + rng() % (below - 1);
            break;
        }
        case 1:
            w = five_k * (1 + rng() % (UINT64_C(9999999999999999999) / five_k));
            q = -static_cast<int>(rng() % (k + 1));
            break;
        default: {
            const uint64_t least = ~uint64_t{0} / five_k + 1;  // the least r with r * 5^k >= 2^64
            const uint64_t r = (least + rng() % (least - 2)) | 1;
            w = r + rng() % 3 - 1;
            q = k;
        }
    }
    std::string digits = std::to_string(w);
    const size_t radix_at = rng() % (digits.size() + 2);
    if (radix_at <= digits.size()) {
        q += static_cast<int>(digits.size() - radix_at);
        digits.insert(radix_at, ".");
        if (radix_at == 0) digits.insert(0, "0");
    }
    if (q != 0 || rng() % 2 == 0) digits += (rng() % 2 == 0 ? "e" : "E") + std::to_string(q);
    return with_sign(rng, digits);
}

inline std::string text_of(TextClass c, std::mt19937_64& rng) {
    char buf[160];
    switch (c) {
        case TextClass::kShortest: {
            const long double v = random_positive(rng);
            const int format = static_cast<int>(rng() % 5);
            std::vector<char> out(QEFGCVT_TO_CHARS_SHORTEST_FIXED_SIZE + 4);
            char* end = qefgcvt_to_chars_shortest(out.data(), out.data() + out.size(), v, format);
            const std::string s(out.data(), end);
            return with_sign(rng, format == QEFGCVT_HEX ? "0x" + s : s);
        }
        case TextClass::kPrintf: {
            const long double v = random_positive(rng);
            const int precision = static_cast<int>(rng() % 40);
            const char* formats[] = {"%.*Le", "%.*Lg", "%.*La"};
            std::snprintf(buf, sizeof buf, formats[rng() % 3], precision, v);
            if (rng() % 4 == 0 && std::fabs(v) < 1e30L && std::fabs(v) > 1e-30L)
                std::snprintf(buf, sizeof buf, "%.*Lf", precision, v);
            return with_sign(rng, buf);
        }
        case TextClass::kMidpoint: return with_sign(rng, midpoint_text(random_positive(rng)));
        case TextClass::kTwin: {
            std::string m = midpoint_text(random_positive(rng));
            const size_t e = m.find('e');
            std::string digits = m.substr(0, e), exponent = m.substr(e);
            const size_t k = 1000 + rng() % 2000;
            if (rng() & 1) {
                digits += std::string(k, '0') + "1";
            } else {
                if (digits.size() == 1) digits += ".";
                char& last = digits.back();
                if (last == '.') return with_sign(rng, m);
                last = static_cast<char>(last - 1);  // the midpoint's last digit is nonzero
                digits += std::string(k, '9');
            }
            return with_sign(rng, digits + exponent);
        }
        case TextClass::kShort: return short_text(rng);
        case TextClass::kRun: {
            const size_t k = 1 + rng() % 3000;
            const char run = (rng() & 1) ? '0' : '9';
            std::string s = std::to_string(1 + rng() % 9) + "." + std::string(k, run);
            if (rng() & 1) s += random_digits(rng, 1 + rng() % 30);
            const int exponent = static_cast<int>(rng() % 9900) - 4960;
            return with_sign(rng, s + "e" + std::to_string(exponent));
        }
        case TextClass::kEdge: {
            static const long double edges[] = {LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 2 * LDBL_TRUE_MIN,
                                                LDBL_MIN - LDBL_TRUE_MIN, LDBL_MIN / 2};
            long double v = qtest::near(edges[rng() % 6], rng);
            if (std::isinf(v)) v = LDBL_MAX;
            if (rng() % 3 == 0) return with_sign(rng, midpoint_text(v));
            std::snprintf(buf, sizeof buf, rng() & 1 ? "%.*Le" : "%.*La", static_cast<int>(rng() % 30), v);
            return with_sign(rng, buf);
        }
        case TextClass::kHex: {
            const size_t nibbles = 1 + rng() % 40;
            std::string s;
            for (size_t i = 0; i < nibbles; ++i) s += "0123456789abcdefABCDEF"[rng() % 22];
            if (rng() & 1) s.insert(rng() % (s.size() + 1), ".");
            if (s == ".") s = "0.";
            const int exponent = static_cast<int>(rng() % 33100) - 16550;
            return with_sign(rng, "0x" + s + "p" + std::to_string(exponent));
        }
        case TextClass::kSpecial: {
            static const char* const words[] = {"inf", "infinity", "nan", "nan()", "nan(", "infin",
                                                "nan(123)", "nan(0x1f)", "nan(abc_9)", "nan(077)", "nan(08)",
                                                "nan(0x)", "nan(0xffffffffffffffffff)", "nan(1 2)", "in", "na"};
            std::string s = words[rng() % 16];
            for (char& ch : s)
                if (rng() & 1) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (rng() & 1) s += "x(";
            return (rng() % 3 == 0 ? "+" : "") + with_sign(rng, s);
        }
        case TextClass::kInvalid: {
            static const char alphabet[] = " \t+-..eEpPxX00123456789abfinINty()_,";
            std::string s;
            for (size_t n = rng() % 10; n > 0; --n) s += alphabet[rng() % (sizeof alphabet - 1)];
            return s;
        }
    }
    return "";
}

}  // namespace rtest
