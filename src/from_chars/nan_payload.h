// A NaN's payload as the platform's C library reads "nan(chars)": chars as strtoull reads them
// with base 0 ("0x" hex, a leading 0 octal, else decimal), all of them, else 0; past 2^64 - 1
// it is 2^64 - 1, and errno ERANGE where the number strtoull reads (all of them or a start)
// passes 2^64 - 1. The significand is the quiet NaN's top two bits over the
// payload's low 62.
//
// nan_significand of "123" is 0xC00000000000007B; of "0x10" 0xC000000000000010; of "08" (no
// octal number) 0xC000000000000000.
#pragma once

#include <cstdint>

namespace qefgcvt::from_chars {

struct NanPayload {
    uint64_t significand;
    bool too_large;  // strtoull's ERANGE
};

inline NanPayload nan_significand(const char* first, const char* last) noexcept {
    constexpr uint64_t kQuiet = uint64_t{3} << 62;
    const char* p = first;
    unsigned base = 10;
    if (last - p >= 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
        base = 16;
        p += 2;
    } else if (last - p >= 1 && p[0] == '0') {
        base = 8;
    }
    if (p == last) return {kQuiet, false};  // "0x" alone: the "0" read, the "x" left
    uint64_t value = 0;
    bool too_large = false;
    for (; p < last; ++p) {
        const unsigned c = static_cast<unsigned char>(*p);
        const unsigned d = c - '0' < 10 ? c - '0' : (c | 0x20) - 'a' < 26 ? (c | 0x20) - 'a' + 10 : 99;
        if (d >= base) return {kQuiet, too_large};  // not all of them a number; its start past 2^64?
        if (value > (~uint64_t{0} - d) / base) too_large = true;
        value = value * base + d;
    }
    if (too_large) value = ~uint64_t{0};
    return {kQuiet | (value & (~uint64_t{0} >> 2)), too_large};
}

}  // namespace qefgcvt::from_chars
