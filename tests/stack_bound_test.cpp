// Every call stays within kStackBound bytes of stack, whatever the value, count, buffer, rounding
// mode, precision and locale, and the fast path within kFastPathBound, qefgcvt_to_chars's too: measured on a painted
// stack (the deepest byte a call changed), and shown in a signal handler on an alternate stack of
// 8 KiB with an unmapped guard page below it, where a deeper call would fault.
//
// Its own executable: it switches stacks (ucontext, sigaltstack), which the sanitizers do not
// follow.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "qefgcvt_charconv.h"
#include "support.h"

namespace {

using namespace qtest;

constexpr size_t kStackBound = 4096;
constexpr size_t kFastPathBound = 512;
// The bounds are the optimised library's; an unoptimised build keeps every temporary in a frame.
#ifdef __OPTIMIZE__
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif
#define SKIP_UNLESS_OPTIMISED() \
    if (!kOptimised) GTEST_SKIP() << "the stack bound is the optimised build's"

// A call of fn, or where format is nonzero of qefgcvt_to_chars in that format, ndigit its
// precision, or where shortest is set of qefgcvt_to_chars_shortest in that format.
struct Call {
    Convert fn;
    long double value;
    int ndigit;
    size_t len;
    int format = 0;
    bool shortest = false;
    // A reading: of `text` by qefgcvt_strtold, or where format is nonzero by qefgcvt_from_chars.
    const std::string* text = nullptr;
};

// 0 for qfcvt_r, 1 for qecvt_r, 2 for qefgcvt_to_chars, 3 for qefgcvt_to_chars_shortest, 4 for
// qefgcvt_strtold, 5 for qefgcvt_from_chars.
int kind(const Call& c) {
    if (c.text != nullptr) return c.format != 0 ? 5 : 4;
    return c.shortest ? 3 : c.format != 0 ? 2 : c.fn == Convert{qecvt_r};
}
constexpr int kKinds = 6;

std::string describe(const Call& c) {
    char text[160];
    const char* names[] = {"qfcvt_r", "qecvt_r", "qefgcvt_to_chars", "qefgcvt_to_chars_shortest",
                           "qefgcvt_strtold", "qefgcvt_from_chars"};
    if (c.text != nullptr) {
        std::snprintf(text, sizeof text, "%s(\"%.40s...\" (%zu bytes), format %d)", names[kind(c)],
                      c.text->c_str(), c.text->size(), c.format);
        return text;
    }
    std::snprintf(text, sizeof text, "%s(%La, %d, len %zu, format %d)", names[kind(c)], c.value,
                  c.ndigit, c.len, c.format);
    return text;
}

// The text of the longest call fits: 16,445 places and the integer digits of LDBL_MAX.
constexpr size_t kLargeBuffer = 32768;
char g_buffer[kLargeBuffer];

// The text's end in g_buffer, or nullptr.
char* convert(const Call& c) {
    if (c.text != nullptr) {
        static long double read;
        if (c.format == 0) return qefgcvt_strtold(c.text->c_str(), nullptr) == 0 ? nullptr : g_buffer;
        qefgcvt_from_chars(c.text->data(), c.text->data() + c.text->size(), &read, c.format);
        return g_buffer;
    }
    if (c.shortest) return qefgcvt_to_chars_shortest(g_buffer, g_buffer + c.len, c.value, c.format);
    if (c.format != 0) return qefgcvt_to_chars(g_buffer, g_buffer + c.len, c.value, c.format, c.ndigit);
    int decpt, sign;
    return c.fn(c.value, c.ndigit, &decpt, &sign, g_buffer, c.len) == 0 ? g_buffer + std::strlen(g_buffer) + 1
                                                                         : nullptr;
}

// The bytes the whole text of c takes (terminator included, where there is one), or 0 where it
// does not fit the large buffer: the exact size and one less are the buffers that test the
// room rule.
size_t text_bytes(Call c) {
    c.len = kLargeBuffer;
    const char* end = convert(c);
    return end != nullptr ? static_cast<size_t>(end - g_buffer) : 0;
}

// A stack of its own, mapped with an unmapped guard page below it.
class MappedStack {
public:
    explicit MappedStack(size_t bytes) : bytes_(bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        mapping_ = static_cast<unsigned char*>(
            mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (mapping_ == MAP_FAILED) std::abort();
        mprotect(mapping_, page, PROT_NONE);
        base_ = mapping_ + page;
        mapped_ = bytes + page;
    }
    ~MappedStack() { munmap(mapping_, mapped_); }
    MappedStack(const MappedStack&) = delete;
    MappedStack& operator=(const MappedStack&) = delete;

    unsigned char* base() const { return base_; }
    size_t bytes() const { return bytes_; }

private:
    size_t bytes_;
    unsigned char* mapping_;
    unsigned char* base_;
    size_t mapped_;
};

// Runs calls on a painted stack and reports the deepest byte each changed, net of what the
// switch and the trampoline use.
class PaintedStack {
public:
    PaintedStack() : stack_(16 * 1024) { baseline_ = depth_of(nullptr); }

    size_t depth(const Call& c) { return depth_of(&c) - baseline_; }

private:
    static inline const Call* running_ = nullptr;

    static void trampoline() {
        if (running_ != nullptr) convert(*running_);
    }

    // The deepest byte of the stack that two runs under different paints changed: a byte the
    // call writes with the paint's own value escapes one paint, not both.
    size_t depth_of(const Call* c) {
        size_t deepest = 0;
        for (const unsigned char paint : {0x5C, 0xA3}) {
            std::memset(stack_.base(), paint, stack_.bytes());
            run_on_stack(c);
            size_t untouched = 0;
            while (untouched < stack_.bytes() && stack_.base()[untouched] == paint) ++untouched;
            deepest = std::max(deepest, stack_.bytes() - untouched);
        }
        return deepest;
    }

    [[gnu::noinline]] void run_on_stack(const Call* c) {
        ucontext_t here, there;
        getcontext(&there);
        there.uc_stack.ss_sp = stack_.base();
        there.uc_stack.ss_size = stack_.bytes();
        there.uc_link = &here;
        makecontext(&there, trampoline, 0);
        running_ = c;
        swapcontext(&here, &there);
    }

    MappedStack stack_;
    size_t baseline_;
};

// The classes that reach deepest: both ends of the range at many places and digits, short
// fractions and integers far beyond the fast path's places, zero, pseudo-denormals and the
// non-finite.
std::vector<Call> extreme_calls() {
    const long double values[] = {
        0.0L, -0.0L, 1.5L, 1.0L + 0x1p-55L, 0.1L, 1e19L, 0x1p64L, 0x1p63L - 1,
        LDBL_MAX, -LDBL_MAX, 0x1p16000L, 1e4000L, 1e300L, 9.999999999e4931L,
        LDBL_MIN, LDBL_TRUE_MIN, -LDBL_TRUE_MIN, 0x1p-16400L, 1e-4900L, 1e-300L, 0x1.fffp-16383L,
        from_bits(0x0000, 0x8000000000000001),  // a pseudo-denormal
        from_bits(0x0000, 0xFFFFFFFFFFFFFFFF),
        HUGE_VALL, from_bits(0x7FFF, 0xC000000000000000)};
    const int fixed_places[] = {0, 1, 19, 20, 100, 5000, 16445, 16500, -1, -19, -100, -5000, INT_MIN, INT_MAX};
    const int digits[] = {0, 1, 17, 19, 20, 21, 40, 100, 1000, 5000, 17000, -3};
    const int precisions[] = {-1, 0, 1, 17, 40, 60, 61, 100, 125, 1000, 5000, 11514, 16445, 16500};
    std::vector<Call> calls;
    for (const long double v : values) {
        for (const int n : fixed_places) calls.push_back({qfcvt_r, v, n, kLargeBuffer});
        for (const int n : digits) calls.push_back({qecvt_r, v, n, kLargeBuffer});
        for (const int format : {1, 2, 3, 4})
            for (const int p : precisions) calls.push_back({nullptr, v, p, kLargeBuffer, format});
        for (const int format : {0, 1, 2, 3, 4}) calls.push_back({nullptr, v, 0, kLargeBuffer, format, true});
    }
    return calls;
}

// Any encoding, any finite magnitude, and common magnitudes, at counts of every size.
std::vector<Call> random_calls(int count) {
    std::mt19937_64 rng(20261231);
    std::vector<Call> calls;
    for (int i = 0; i < count; ++i) {
        Call c{rng() & 1 ? Convert{qfcvt_r} : Convert{qecvt_r}, 0.0L, 0, kLargeBuffer};
        switch (rng() % 3) {
            case 0: c.value = from_bits(static_cast<uint16_t>(rng()), rng()); break;
            case 1: c.value = random_finite(rng, 0, 0x7FFE); break;
            default: c.value = random_finite(rng, 16383 - 70, 16383 + 70); break;
        }
        c.ndigit = rng() % 4 == 0 ? static_cast<int>(rng() % 17000) : static_cast<int>(rng() % 140) - 40;
        if (rng() % 3 == 0) c.format = 1 + static_cast<int>(rng() % 4);
        if (rng() % 5 == 0) {
            c.shortest = true;
            c.format = static_cast<int>(rng() % 5);
        }
        calls.push_back(c);
    }
    return calls;
}

// Each call with the large buffer, with the exact size of its text and with one byte less.
std::vector<Call> with_tight_buffers(const std::vector<Call>& calls) {
    std::vector<Call> all;
    for (const Call& c : calls) {
        all.push_back(c);
        if (const size_t bytes = text_bytes(c); bytes != 0) {
            all.push_back({c.fn, c.value, c.ndigit, bytes, c.format, c.shortest});
            all.push_back({c.fn, c.value, c.ndigit, bytes - 1, c.format, c.shortest});
        }
    }
    return all;
}

struct Setting {
    int mode;
    unsigned precision;
    const char* locale;
};
constexpr Setting kSettings[] = {{FE_TONEAREST, 3, "C"}, {FE_UPWARD, 3, "C"},
                                 {FE_DOWNWARD, 2, "C"}, {FE_TOWARDZERO, 0, "C"},
                                 {FE_TONEAREST, 3, "ps_AF.UTF-8"}};

struct Deepest {
    size_t bytes = 0;
    std::string call;

    void see(size_t depth, const Call& c) {
        if (depth > bytes) *this = {depth, describe(c)};
    }
};

TEST(StackBound, EveryCallOnAPaintedStack) {
    SKIP_UNLESS_OPTIMISED();
    PaintedStack stack;
    std::vector<Call> calls = extreme_calls();
    const std::vector<Call> random = random_calls(20000);
    calls.insert(calls.end(), random.begin(), random.end());
    calls = with_tight_buffers(calls);
    Deepest deepest[kKinds];
    for (const Setting& s : kSettings) {
        ScopedRounding mode(s.mode);
        ScopedPrecision precision(s.precision);
        ScopedLocale locale(s.locale);
        ASSERT_TRUE(locale.ok()) << s.locale << " is missing: generate it with localedef";
        for (const Call& c : calls) {
            deepest[kind(c)].see(stack.depth(c), c);
        }
    }
    for (const Deepest& d : deepest) {
        if (d.call.empty()) continue;  // the readers: their own test
        std::printf("deepest: %zu bytes, %s\n", d.bytes, d.call.c_str());
        EXPECT_LE(d.bytes, kStackBound) << d.call;
    }
    RecordProperty("deepest_qfcvt_r", static_cast<int>(deepest[0].bytes));
    RecordProperty("deepest_qecvt_r", static_cast<int>(deepest[1].bytes));
    RecordProperty("deepest_qefgcvt_to_chars", static_cast<int>(deepest[2].bytes));
    RecordProperty("deepest_qefgcvt_to_chars_shortest", static_cast<int>(deepest[3].bytes));
}

// Decimal digit strings for the readers' deepest texts: n * k, and a + b (digits alone, a and b
// of the same length).
std::string times(const std::string& n, int k) {
    std::string out(n.size() + 2, '0');
    int carry = 0;
    for (size_t i = n.size(); i-- > 0;) {
        const int d = (n[i] - '0') * k + carry;
        out[i + 2] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    out[1] = static_cast<char>('0' + carry % 10);
    out[0] = static_cast<char>('0' + carry / 10);
    return out.substr(out.find_first_not_of('0'));
}
std::string plus(const std::string& a, const std::string& b) {
    std::string out(a.size() + 1, '0');
    int carry = 0;
    for (size_t i = a.size(); i-- > 0;) {
        const int d = (a[i] - '0') + (b[i] - '0') + carry;
        out[i + 1] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    out[0] = static_cast<char>('0' + carry);
    return out[0] == '0' ? out.substr(1) : out;
}

// The exact digits of v (fixed, or all the significant ones), as this library writes them.
std::string exact_digits(long double v, int format, int precision) {
    char* end = qefgcvt_to_chars(g_buffer, g_buffer + kLargeBuffer, v, format, precision);
    std::string s(g_buffer, end);
    if (format == QEFGCVT_SCIENTIFIC) s = s.substr(0, s.find('e'));
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    return s;
}

// The texts that reach deepest: the midpoints whose decision reads the most digits (above the
// smallest denormal, 11,496 digits; below 2^16384, 4,933 integer digits), their twins a unit off
// in the millionth digit, a text of 10^6 random digits, and the common and extreme texts.
std::vector<std::string> deepest_texts() {
    std::vector<std::string> texts;
    // 1.5 * 2^-16445: 2^-16445's 11,496 exact digits (4.0e-4951 to 3.6e-4951 as written) times 15.
    const std::string least = exact_digits(LDBL_TRUE_MIN, QEFGCVT_SCIENTIFIC, 11600);
    std::string mid = times(least.substr(0, least.find_last_not_of('0') + 1), 15);
    texts.push_back("0." + std::string(4950, '0') + mid);
    // LDBL_MAX + 2^16319, below 2^16384.
    const std::string max = exact_digits(LDBL_MAX, QEFGCVT_FIXED, 0);
    std::string half = exact_digits(0x1p16319L, QEFGCVT_FIXED, 0);
    half.insert(0, max.size() - half.size(), '0');
    texts.push_back(plus(max, half));
    for (size_t i = 0, n = texts.size(); i < n; ++i) {
        texts.push_back(texts[i] + (texts[i].find('.') == std::string::npos ? "." : "") +
                        std::string(1000000 - texts[i].size(), '0') + "1");
        std::string below = texts[i];
        below.back() = static_cast<char>(below.back() - 1);
        texts.push_back(below + (below.find('.') == std::string::npos ? "." : "") +
                        std::string(1000000 - below.size(), '9'));
    }
    std::mt19937_64 rng(1000000);
    std::string random = "0.";
    for (int i = 0; i < 1000000; ++i) random += static_cast<char>('0' + rng() % 10);
    texts.push_back(random);
    for (const char* t : {"0.1", "1e4932", "1.18973149535723176502e4932", "1e-4951", "3.6451995318824746025e-4951",
                          "0x1.ffffffffffffffffffffffffffffffffffffp-16383", "nan(0x123)", "-infinity", "1e",
                          "123456789012345678901234567890123456789012345678901234567890e-4990"})
        texts.push_back(t);
    return texts;
}

TEST(StackBound, ReadersOnAPaintedStack) {
    SKIP_UNLESS_OPTIMISED();
    PaintedStack stack;
    const std::vector<std::string> texts = deepest_texts();
    // The midpoints are ties: to even, twice the least denormal and infinity.
    EXPECT_EQ(qefgcvt_strtold(texts[0].c_str(), nullptr), 2 * LDBL_TRUE_MIN);
    EXPECT_EQ(qefgcvt_strtold(texts[1].c_str(), nullptr), HUGE_VALL);
    EXPECT_EQ(qefgcvt_strtold(texts[2].c_str(), nullptr), 2 * LDBL_TRUE_MIN);
    EXPECT_EQ(qefgcvt_strtold(texts[3].c_str(), nullptr), LDBL_TRUE_MIN);
    Deepest deepest[kKinds];
    for (const Setting& s : kSettings) {
        ScopedRounding mode(s.mode);
        ScopedLocale locale(s.locale);
        ASSERT_TRUE(locale.ok()) << s.locale << " is missing: generate it with localedef";
        for (const std::string& text : texts)
            for (const int format : {0, 3, 1, 2, 4}) {  // strtold, then from_chars in each format
                Call c{nullptr, 0.0L, 0, 0, format};
                c.text = &text;
                deepest[kind(c)].see(stack.depth(c), c);
            }
    }
    for (const int k : {4, 5}) {
        std::printf("deepest: %zu bytes, %s\n", deepest[k].bytes, deepest[k].call.c_str());
        EXPECT_LE(deepest[k].bytes, kStackBound) << deepest[k].call;
    }
    RecordProperty("deepest_qefgcvt_strtold", static_cast<int>(deepest[4].bytes));
    RecordProperty("deepest_qefgcvt_from_chars", static_cast<int>(deepest[5].bytes));
}

// Common magnitudes at the places and digits the fast path takes.
TEST(StackBound, FastPath) {
    SKIP_UNLESS_OPTIMISED();
    PaintedStack stack;
    std::mt19937_64 rng(512);
    Deepest deepest;
    for (const RoundingMode& m : kRoundingModes) {
        ScopedRounding mode(m.mode);
        for (int i = 0; i < 4000; ++i) {
            const long double v = random_finite(rng, 16383 - 60, 16383 + 60);
            const Call calls[] = {{qfcvt_r, v, static_cast<int>(rng() % 18), 64},
                                  {qecvt_r, v, 1 + static_cast<int>(rng() % 19), 64},
                                  {nullptr, v, static_cast<int>(rng() % 18), 64, QEFGCVT_FIXED}};
            for (const Call& c : calls) {
                deepest.see(stack.depth(c), c);
            }
        }
    }
    std::printf("deepest: %zu bytes, %s\n", deepest.bytes, deepest.call.c_str());
    EXPECT_LE(deepest.bytes, kFastPathBound) << deepest.call;
}

// The extreme calls inside a signal handler on an alternate stack of 8 KiB with a guard page
// below it: the kernel's signal frame (some 3 KB, more with wider vector registers) and the call
// together fit, else the guard page faults and the test dies.
const std::vector<Call>* g_handler_calls = nullptr;
volatile sig_atomic_t g_handler_done = 0;

void convert_in_handler(int) {
    for (const Setting& s : kSettings) {
        if (s.locale[0] != 'C') continue;  // the handler keeps the process's locale
        std::fesetround(s.mode);
        ScopedPrecision precision(s.precision);
        for (const Call& c : *g_handler_calls) convert(c);
    }
    g_handler_done = 1;
}

TEST(StackBound, ExtremeCallsInASignalHandlerOnAnEightKibAlternateStack) {
    SKIP_UNLESS_OPTIMISED();
    const std::vector<Call> calls = with_tight_buffers(extreme_calls());
    g_handler_calls = &calls;
    MappedStack stack(8192);
    stack_t alternate{}, saved{};
    alternate.ss_sp = stack.base();
    alternate.ss_size = stack.bytes();
    ASSERT_EQ(sigaltstack(&alternate, &saved), 0);
    struct sigaction action {}, previous{};
    action.sa_handler = convert_in_handler;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    raise(SIGUSR1);
    sigaction(SIGUSR1, &previous, nullptr);
    sigaltstack(&saved, nullptr);
    EXPECT_EQ(g_handler_done, 1);
}

}  // namespace
