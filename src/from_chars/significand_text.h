// The significant digits of a scanned number as the text holds them: from its first nonzero
// digit to the end of its digits, with the radix (one or more bytes) perhaps among them. The
// exact decision reads them one at a time (next()); what lies past the digits it needs, only
// whether any is nonzero (any_nonzero_left()).
//
// For "012.50" (radix "."): first at "12.50", the radix at ".50", last at the end: next() gives
// '1', '2', '5', '0', then '0' for ever, with done() true from the fifth call on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qefgcvt::from_chars {

struct SignificandText {
    const char* first = nullptr;  // the first nonzero digit
    const char* radix = nullptr;  // the radix where it lies within [first, last), else nullptr
    int radix_length = 0;
    const char* last = nullptr;   // past the last digit
};

class SignificandDigits {
public:
    explicit SignificandDigits(const SignificandText& t) noexcept
        : at_(t.first), radix_(t.radix), radix_length_(t.radix_length), last_(t.last) {}

    bool done() const noexcept { return at_ >= last_; }

    // The next digit, '0' once they are all read.
    char next() noexcept {
        if (at_ == radix_) at_ += radix_length_;
        if (at_ >= last_) return '0';
        return *at_++;
    }

    // Whether a digit not yet read is nonzero.
    bool any_nonzero_left() const noexcept {
        const char* p = at_;
        if (radix_ != nullptr && p <= radix_) {
            for (; p < radix_; ++p)
                if (*p != '0') return true;
            p = radix_ + radix_length_;
        }
        for (; p + 8 <= last_; p += 8) {
            uint64_t eight;
            __builtin_memcpy(&eight, p, 8);
            if (eight != 0x3030303030303030u) return true;
        }
        for (; p < last_; ++p)
            if (*p != '0') return true;
        return false;
    }

private:
    const char* at_;
    const char* radix_;
    int radix_length_;
    const char* last_;
};

}  // namespace qefgcvt::from_chars
