// Shared test harness: a call with guard bytes around the buffer, random values (random_values.h),
// and scoped rounding modes and locales.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "long_double_bits.h"
#include "qefgcvt_r.h"
#include "random_values.h"
#include "scoped_rounding.h"

namespace qtest {

using Convert = int (*)(long double, int, int*, int*, char*, size_t) noexcept;

inline constexpr int kUntouched = 0x5A5A5A5A;  // preset *decpt and *sign, to see what was written
inline constexpr unsigned char kGuard = 0xA5;   // fills the buffer and the bytes beyond len
inline constexpr size_t kGuardBytes = 64;

struct Result {
    int status = 0;
    std::string digits;  // the string in buf on success, else empty
    int decpt = kUntouched;
    int sign = kUntouched;
    bool guards_intact = true;  // nothing written at or beyond len
    bool terminated = true;     // on success, a NUL before len

    bool operator==(const Result&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Result& r) {
    return os << "{status " << r.status << ", \"" << r.digits << "\", decpt " << r.decpt
              << ", sign " << r.sign << (r.guards_intact ? "" : ", GUARDS OVERWRITTEN")
              << (r.terminated ? "" : ", UNTERMINATED") << "}";
}

// Calls fn with a buffer of exactly len bytes followed by guard bytes.
inline Result call(Convert fn, long double value, int ndigit, size_t len) {
    std::vector<unsigned char> storage(len + kGuardBytes, kGuard);
    char* buf = reinterpret_cast<char*>(storage.data());
    Result r;
    r.status = fn(value, ndigit, &r.decpt, &r.sign, buf, len);
    for (size_t i = len; i < storage.size(); ++i) r.guards_intact &= storage[i] == kGuard;
    if (r.status == 0) {
        const void* end = std::memchr(buf, '\0', len);
        r.terminated = end != nullptr;
        if (r.terminated) r.digits.assign(buf);
    }
    return r;
}

inline Result qf(long double value, int ndigit, size_t len = 128) {
    return call(qfcvt_r, value, ndigit, len);
}
inline Result qe(long double value, int ndigit, size_t len = 128) {
    return call(qecvt_r, value, ndigit, len);
}

// Whether a result keeps the promises every call makes: nothing written at or beyond len and, on
// success, a terminated string of digits, or the text of an infinity or a NaN with decpt and sign
// 0.
inline bool well_formed(const Result& r) {
    if (!r.guards_intact) return false;
    if (r.status != 0) return true;
    if (!r.terminated) return false;
    if (r.digits.find_first_not_of("0123456789") == std::string::npos) return true;
    const bool non_finite = r.digits == "inf" || r.digits == "-inf" || r.digits == "nan" ||
                            r.digits == "-nan";
    return non_finite && r.decpt == 0 && r.sign == 0;
}

// A success as the tables write it.
inline Result ok(const char* digits, int decpt, int sign = 0) {
    Result r;
    r.digits = digits;
    r.decpt = decpt;
    r.sign = sign;
    return r;
}
inline Result failed(int sign = kUntouched) {
    Result r;
    r.status = -1;
    r.sign = sign;
    return r;
}

struct RoundingMode {
    int mode;
    const char* name;
};
inline constexpr RoundingMode kRoundingModes[] = {{FE_TONEAREST, "to nearest"},
                                                  {FE_UPWARD, "upward"},
                                                  {FE_DOWNWARD, "downward"},
                                                  {FE_TOWARDZERO, "toward zero"}};

// Whether the platform's snprintf follows the caller's rounding mode: everywhere but on Windows,
// where MinGW-w64's printf family, the platform formatter there, rounds to nearest whatever the
// mode (2.5 upward at 0 places prints "2"). Where it does not, the platform formatter's exponent,
// which it reads from a text rounded toward zero, is no oracle either.
#ifdef _WIN32
inline constexpr bool kPlatformFollowsRoundingMode = false;
#else
inline constexpr bool kPlatformFollowsRoundingMode = true;
#endif

// Whether the platform's snprintf is an oracle for v in the current rounding mode, as the tests
// that compare with it need: everywhere but on Windows. There it is one to nearest only, with the
// x87 at its full 64-bit precision (on i686 its digits come from x87 arithmetic), and not for
// NaNs, which it prints without their sign, nor for the encodings whose integer bit disagrees
// with the exponent (pseudo-denormals, unnormals, pseudo-infinities, pseudo-NaNs), which it reads
// its own way.
inline bool platform_is_oracle_for(long double v) {
    if (kPlatformFollowsRoundingMode) return true;
    unsigned short control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, 10);
    const bool integer_bit = (bytes[7] & 0x80) != 0;
    const bool zero_exponent = ((bytes[9] & 0x7F) | bytes[8]) == 0;
    return std::fegetround() == FE_TONEAREST && (control & 0x300) == 0x300 && !std::isnan(v) &&
           integer_bit != zero_exponent;
}

// The x87 precision field (bits 8 and 9 of the control word) set for this scope: 0 rounds
// long double arithmetic to 24 bits, 2 to 53, 3 to all 64; 1 is reserved.
class ScopedPrecision {
public:
    explicit ScopedPrecision(unsigned field) {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        const unsigned short control = static_cast<unsigned short>((saved_ & ~0x300u) | field << 8);
        __asm__ volatile("fldcw %0" : : "m"(control));
    }
    ~ScopedPrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
    ScopedPrecision(const ScopedPrecision&) = delete;
    ScopedPrecision& operator=(const ScopedPrecision&) = delete;

private:
    unsigned short saved_;
};

#ifdef _WIN32
// The locales the tests run in: a comma radix besides "C". The platform's C library on Windows
// has no UTF-8 locale, so no two-byte radix either.
inline constexpr const char* kLocales[] = {"C", "German_Germany.1252"};
// Whether each thread may have a locale of its own: not on Windows, whose C library has none.
inline constexpr bool kLocalePerThread = false;

// Makes a locale current for the whole process (the only scope there is).
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) {
        const char* current = setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        ok_ = setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { setlocale(LC_ALL, saved_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_;
};
#else
// The locales the tests run in; .ci/run and the README's test command generate the last two.
inline constexpr const char* kLocales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8"};
inline constexpr bool kLocalePerThread = true;

// Makes a locale current for this thread only.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
        if (locale_ != nullptr) saved_ = uselocale(locale_);
    }
    ~ScopedLocale() {
        if (locale_ == nullptr) return;
        uselocale(saved_);
        freelocale(locale_);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool ok() const { return locale_ != nullptr; }

private:
    locale_t locale_;
    locale_t saved_ = nullptr;
};
#endif

}  // namespace qtest
