// library_identity: loads two builds of this library side by side (dlopen) and checks, on random
// cases, that both give the same result byte for byte for qfcvt_r and qecvt_r: the return value,
// errno, *decpt, *sign, every byte of the buffer up to len (unwritten bytes included), the
// floating-point flags and control words the call leaves, and 8 untouched bytes past len.
//
//   library_identity OLD.so NEW.so [--cases N] [--seed S] [--threads T] [--readable-only]
//
// e.g. library_identity /tmp/old/src/libqefgcvt_r.so build/src/libqefgcvt_r.so --cases 1000000
// runs 10^6 cases (the default) on 2 threads (the default) and prints the count compared, the
// first 20 mismatches in full and the time. Exit status: 0 when every call agrees, 1 on a
// mismatch, 2 on a usage or loading error. scripts/compare_with.sh builds and runs it.
//
// A case is one value, an ndigit for each function, a rounding mode, an x87 precision and the
// locale of its slice; each function is then called with a 20000-byte buffer, with the smallest
// buffer OLD fits its text in and one byte less, with a random length 0..40 and, now and then,
// with a null buffer. The cases are cut into 8 slices a locale, each with a seed of its own, which
// the threads take in turn: a seed gives the same cases whatever the thread count. A mismatch
// only in bytes no caller may read (past the terminator, or of a failed call) fails the run too,
// and is counted apart; with --readable-only it is counted and shown but fails nothing.
#include <dlfcn.h>
#include <locale.h>
#include <langinfo.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "loaded_library.h"
#include "long_double_bits.h"
#include "random_values.h"

namespace {

using tools::Convert;
using tools::Library;

[[noreturn]] void die(const std::string& why) { tools::die("library_identity", why); }
Library load(const char* path) { return tools::load_library(path, "library_identity"); }

// ---- Values ----------------------------------------------------------------------------------

using qtest::Bits;
using qtest::bits_of;
using qtest::from_bits;
using qtest::random_value;

// The binary exponent of v's leading one bit, read off its bits as the x87 reads them; INT_MIN
// for a zero significand and for the infinities and NaNs.
int leading_bit_exponent(long double v) {
    const Bits b = bits_of(v);
    const int field = b.sign_exponent & 0x7FFF;
    if (b.significand == 0 || field == 0x7FFF) return INT_MIN;
    return (field == 0 ? 1 : field) - 16383 - (64 - std::bit_width(b.significand));
}

// Counts at the boundaries: of int, of the exponent range, of the places a subnormal has. The
// first kLightExtremes cost little whatever the value (a text that cannot fit fails at once).
constexpr int kExtremeCounts[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -4933, -1, 0,
                                  4933,    16445,       16500};
constexpr size_t kLightExtremes = 7;

int extreme_count(std::mt19937_64& rng, bool heavy) {
    return kExtremeCounts[rng() % (heavy ? std::size(kExtremeCounts) : kLightExtremes)];
}

// ndigit for qfcvt_r: typical (0..20), small (-30..30), moderate (21..120), the extremes and,
// in heavy cases, large counts (-5000..5000) and counts from about the place of v's first digit
// (thousands for a tiny v).
int random_places(std::mt19937_64& rng, bool heavy, long double v) {
    const uint64_t pick = rng() % 100;
    if (heavy && pick < 40) return static_cast<int>(rng() % 10001) - 5000;
    if (heavy && pick < 70) {  // the first digit's place, less 2 to plus 20
        const int e = leading_bit_exponent(v);
        if (e == INT_MIN) return static_cast<int>(rng() % 21);
        const int first = -static_cast<int>(std::floor(e * 0.30102999566398120));
        return first - 2 + static_cast<int>(rng() % 23);
    }
    if (pick < 40) return static_cast<int>(rng() % 21);
    if (pick < 75) return static_cast<int>(rng() % 61) - 30;
    if (pick < 97) return 21 + static_cast<int>(rng() % 100);
    return extreme_count(rng, heavy);
}

// ndigit for qecvt_r: typical (0..20), small (-30..30), moderate (21..120), the extremes and,
// in heavy cases, large counts (-5000..5000).
int random_digits(std::mt19937_64& rng, bool heavy) {
    const uint64_t pick = rng() % 100;
    if (heavy && pick < 50) return static_cast<int>(rng() % 10001) - 5000;
    if (pick < 45) return static_cast<int>(rng() % 21);
    if (pick < 80) return static_cast<int>(rng() % 61) - 30;
    if (pick < 97) return 21 + static_cast<int>(rng() % 100);
    return extreme_count(rng, heavy);
}

// ---- The floating-point environment of a case ------------------------------------------------

struct RoundingMode {
    int mode;
    const char* name;
};
constexpr RoundingMode kRoundingModes[] = {{FE_TONEAREST, "to nearest"},
                                           {FE_UPWARD, "upward"},
                                           {FE_DOWNWARD, "downward"},
                                           {FE_TOWARDZERO, "toward zero"}};

struct Precision {
    uint16_t bits;  // the x87 control word's precision field (bits 8-9)
    const char* name;
};
constexpr Precision kPrecisions[] = {{0x0000, "24 bits"}, {0x0200, "53 bits"}, {0x0300, "64 bits"}};

uint16_t control_word() {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}
void set_control_word(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw) : "memory"); }

bool has_sse() {
#if defined(__x86_64__) || defined(__SSE__)
    return true;
#else
    return __builtin_cpu_supports("sse");
#endif
}

// The x87 status word's exception flags, stack fault, summary and stack top (not the condition
// codes, which every comparison overwrites).
constexpr uint16_t kStatusBits = 0x387F;
constexpr uint32_t kMxcsrFlags = 0x3F;

// The rounding mode and precision of one case, set for this thread while the object lives: the
// tool's own arithmetic (making values) runs outside, only integer work inside.
class CaseEnvironment {
public:
    CaseEnvironment(const RoundingMode& mode, const Precision& precision)
        : saved_mode_(std::fegetround()), saved_control_(control_word()) {
        std::fesetround(mode.mode);
        set_control_word(static_cast<uint16_t>((control_word() & ~0x0300) | precision.bits));
    }
    ~CaseEnvironment() {
        std::fesetround(saved_mode_);
        set_control_word(saved_control_);
    }
    CaseEnvironment(const CaseEnvironment&) = delete;
    CaseEnvironment& operator=(const CaseEnvironment&) = delete;

private:
    int saved_mode_;
    uint16_t saved_control_;
};

// ---- Calls and their comparison --------------------------------------------------------------

constexpr size_t kLargeLen = 20000;  // room for any text: 4933 integer digits, 16500 places
constexpr size_t kGuardBytes = 8;
constexpr int kErrnoSentinel = 0x2E5A;
constexpr int kDecptSentinel = 0x5A5A5A5A;
constexpr int kSignSentinel = -0x3C3C3C3D;

// The byte every buffer holds at offset i before a call: never a digit or a NUL, and no two
// neighbours alike, so that unwritten and shifted bytes show.
unsigned char pattern_byte(size_t i) { return static_cast<unsigned char>(0x80 | (i * 37 % 127)); }

// What one call leaves behind, but the buffer.
struct Outcome {
    int status;
    int error;  // errno
    int decpt;
    int sign;
    uint16_t status_word;  // kStatusBits of it
    uint16_t control;
    uint32_t mxcsr;  // 0 without SSE

    bool operator==(const Outcome&) const = default;
};

// Calls fn with a buffer of len bytes preset to `pattern`, followed by kGuardBytes more, or with
// a null buffer; flags cleared, sentinels in errno, *decpt and *sign.
Outcome call(Convert fn, long double value, int ndigit, unsigned char* buf, size_t len,
             const std::vector<unsigned char>& pattern) {
    if (buf != nullptr) std::memcpy(buf, pattern.data(), len + kGuardBytes);
    Outcome o{};
    o.decpt = kDecptSentinel;
    o.sign = kSignSentinel;
    const bool sse = has_sse();
    __asm__ volatile("fnclex" : : : "memory");
    if (sse) {
        uint32_t mxcsr;
        __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
        mxcsr &= ~kMxcsrFlags;
        __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
    }
    errno = kErrnoSentinel;
    o.status = fn(value, ndigit, &o.decpt, &o.sign, reinterpret_cast<char*>(buf), len);
    o.error = errno;
    __asm__ volatile("fnstsw %0" : "=m"(o.status_word) : : "memory");
    o.status_word &= kStatusBits;
    o.control = control_word();
    if (sse) __asm__ volatile("stmxcsr %0" : "=m"(o.mxcsr) : : "memory");
    return o;
}

// A mismatch as the report shows it; the texts are made later, outside the case's environment.
struct Mismatch {
    Bits value;
    const char* function;
    int ndigit;
    const char* mode;
    const char* precision;
    const char* locale;
    long long len;  // -1: a null buffer of `null_len` bytes
    size_t null_len;
    Outcome old_outcome, new_outcome;
    std::string old_bytes, new_bytes;  // the buffer, and the guard bytes after it
};

// bytes[from, from + count) with every byte but printable ASCII as <xx>: "12<00><8f>".
std::string escaped(const std::string& bytes, size_t from, size_t count) {
    std::string text;
    for (size_t i = from; i < bytes.size() && i < from + count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        char part[8];
        if (c >= 0x20 && c < 0x7F && c != '<') {
            part[0] = static_cast<char>(c);
            part[1] = '\0';
        } else {
            std::snprintf(part, sizeof part, "<%02x>", c);
        }
        text += part;
    }
    return text;
}

std::string describe(const Outcome& o, const std::string& bytes, size_t len) {
    char head[192];
    std::snprintf(head, sizeof head,
                  "return %d, errno %d, decpt %d, sign %d, x87 status 0x%04x control 0x%04x, "
                  "mxcsr 0x%08x",
                  o.status, o.error, o.decpt, o.sign, o.status_word, o.control, o.mxcsr);
    std::string text = head;
    if (!bytes.empty()) {
        const size_t nul = bytes.find('\0');
        const size_t shown = std::min<size_t>(nul == std::string::npos ? len : nul, 100);
        text += ", buffer \"" + escaped(bytes, 0, std::min(shown, len)) + "\"";
        if (shown < len) text += " + " + std::to_string(len - shown) + " more bytes";
    }
    return text;
}

std::string report(const Mismatch& m) {
    unsigned char raw[10];
    std::memcpy(raw, &m.value.significand, 8);
    std::memcpy(raw + 8, &m.value.sign_exponent, 2);
    char value[96];
    int at = std::snprintf(value, sizeof value, "%04x:%016llx (bytes", m.value.sign_exponent,
                           static_cast<unsigned long long>(m.value.significand));
    for (unsigned char b : raw) at += std::snprintf(value + at, sizeof value - at, " %02x", b);
    std::snprintf(value + at, sizeof value - at, ")");
    const size_t len = m.len < 0 ? 0 : static_cast<size_t>(m.len);
    std::string text = std::string(m.function) + "(" + value + ", ndigit " +
                       std::to_string(m.ndigit) + "), rounding " + m.mode + ", precision " +
                       m.precision + ", locale " + m.locale + ", len " +
                       (m.len < 0 ? "null buffer " + std::to_string(m.null_len)
                                  : std::to_string(m.len)) +
                       "\n    old: " + describe(m.old_outcome, m.old_bytes, len) +
                       "\n    new: " + describe(m.new_outcome, m.new_bytes, len);
    for (size_t i = 0; i < m.old_bytes.size(); ++i) {
        if (m.old_bytes[i] == m.new_bytes[i]) continue;
        const size_t from = i < 8 ? 0 : i - 8;
        text += "\n    first differing byte at " + std::to_string(i) +
                (i >= len ? " (a guard byte past len)" : "") + ": old \"" +
                escaped(m.old_bytes, from, 24) + "\", new \"" + escaped(m.new_bytes, from, 24) +
                "\" from byte " + std::to_string(from);
        break;
    }
    for (size_t i = len; i < m.old_bytes.size(); ++i)
        if (m.old_bytes[i] != static_cast<char>(pattern_byte(i)) ||
            m.new_bytes[i] != static_cast<char>(pattern_byte(i))) {
            text += "\n    a guard byte past len written: byte " + std::to_string(i);
            break;
        }
    return text;
}

// What all threads share: the counts and the first mismatches of each kind.
struct Tally {
    std::atomic<long long> comparisons{0};
    std::atomic<long long> mismatches{0};
    std::atomic<long long> unspecified_only{0};  // of the mismatches
    std::mutex lock;
    std::vector<Mismatch> first_visible, first_unspecified;  // up to kShown each
};
constexpr size_t kShown = 20;

// Whether two calls that left the same outcome and intact guard bytes differ only in buffer
// bytes no caller may read: those after the terminator of a success, or any of a failure's.
bool differ_in_unspecified_bytes_only(const Outcome& o, const unsigned char* old_buf,
                                      const unsigned char* new_buf, size_t len) {
    if (o.status != 0) return true;
    const void* nul = std::memchr(old_buf, '\0', len);
    if (nul == nullptr) return false;
    const size_t text = static_cast<size_t>(static_cast<const unsigned char*>(nul) - old_buf) + 1;
    return std::memcmp(old_buf, new_buf, text) == 0;
}

// Heavy cases a thousand: whole-range magnitudes, thousands of places. A heavy case costs some
// 45 us on x86_64, a light one 5: the 3% take a fifth of the time.
constexpr uint64_t kHeavyPerThousand = 30;

const char* const kLocales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8"};

// One slice of the cases: its own random sequence, in one locale.
class Slice {
public:
    Slice(const Library& old_lib, const Library& new_lib, const char* locale, uint64_t seed,
          Tally& tally)
        : old_(old_lib), new_(new_lib), locale_(locale), rng_(seed), tally_(tally),
          pattern_(kLargeLen + kGuardBytes), old_buf_(pattern_.size()), new_buf_(pattern_.size()) {
        for (size_t i = 0; i < pattern_.size(); ++i) pattern_[i] = pattern_byte(i);
    }

    void run(long long cases) {
        const locale_t loc = newlocale(LC_ALL_MASK, locale_, nullptr);
        if (loc == nullptr) die(std::string("locale ") + locale_ + " vanished");
        const locale_t saved = uselocale(loc);
        radix_length_ = std::strlen(nl_langinfo(RADIXCHAR));
        for (long long i = 0; i < cases; ++i) run_case();
        uselocale(saved);
        freelocale(loc);
        tally_.comparisons += comparisons_;
    }

private:
    void run_case() {
        const bool heavy = rng_() % 1000 < kHeavyPerThousand;
        const long double v = random_value(rng_, heavy);
        const int places = random_places(rng_, heavy, v);
        const int digits = random_digits(rng_, heavy);
        const RoundingMode& mode = kRoundingModes[rng_() % std::size(kRoundingModes)];
        const Precision& precision = kPrecisions[rng_() % std::size(kPrecisions)];
        const size_t small_fixed = rng_() % 41, small_exponent = rng_() % 41;
        const bool null_buffer = rng_() % 100 == 0;
        CaseEnvironment environment(mode, precision);
        check_function(old_.fixed, new_.fixed, "qfcvt_r", v, places, small_fixed, null_buffer,
                       mode, precision);
        check_function(old_.exponent, new_.exponent, "qecvt_r", v, digits, small_exponent,
                       null_buffer, mode, precision);
    }

    void check_function(Convert old_fn, Convert new_fn, const char* name, long double v, int ndigit,
                        size_t small_len, bool null_buffer, const RoundingMode& mode,
                        const Precision& precision) {
        const Call c{old_fn, new_fn, name, v, ndigit, &mode, &precision};
        compare(c, kLargeLen);
        if (old_outcome_.status == 0) {
            const size_t fit = smallest_fit(c, hint(c));
            compare(c, fit);
            if (fit > 0) compare(c, fit - 1);
        }
        compare(c, small_len);
        if (null_buffer) compare(c, small_len, true);
    }

    struct Call {
        Convert old_fn, new_fn;
        const char* name;
        long double value;
        int ndigit;
        const RoundingMode* mode;
        const Precision* precision;
    };

    // Calls both at len and compares all they leave; true when they agree. Keeps OLD's outcome.
    bool compare(const Call& c, size_t len, bool null_buffer = false) {
        ++comparisons_;
        unsigned char* old_buf = null_buffer ? nullptr : old_buf_.data();
        unsigned char* new_buf = null_buffer ? nullptr : new_buf_.data();
        old_outcome_ = call(c.old_fn, c.value, c.ndigit, old_buf, len, pattern_);
        const Outcome n = call(c.new_fn, c.value, c.ndigit, new_buf, len, pattern_);
        const size_t span = null_buffer ? 0 : len + kGuardBytes;
        const bool same =
            old_outcome_ == n && std::memcmp(old_buf_.data(), new_buf_.data(), span) == 0 &&
            (null_buffer ||
             std::memcmp(old_buf_.data() + len, pattern_.data() + len, kGuardBytes) == 0);
        if (same) return true;
        ++tally_.mismatches;
        const bool unspecified_only =
            !null_buffer && old_outcome_ == n &&
            std::memcmp(new_buf_.data() + len, pattern_.data() + len, kGuardBytes) == 0 &&
            std::memcmp(old_buf_.data() + len, pattern_.data() + len, kGuardBytes) == 0 &&
            differ_in_unspecified_bytes_only(n, old_buf_.data(), new_buf_.data(), len);
        if (unspecified_only) ++tally_.unspecified_only;
        std::vector<Mismatch>& shown =
            unspecified_only ? tally_.first_unspecified : tally_.first_visible;
        {
            std::lock_guard<std::mutex> guard(tally_.lock);
            if (shown.size() >= kShown) return false;
        }
        Mismatch m{bits_of(c.value), c.name, c.ndigit, c.mode->name, c.precision->name, locale_,
                   null_buffer ? -1 : static_cast<long long>(len), len, old_outcome_, n,
                   std::string(reinterpret_cast<const char*>(old_buf_.data()), span),
                   std::string(reinterpret_cast<const char*>(new_buf_.data()), span)};
        std::lock_guard<std::mutex> guard(tally_.lock);
        if (shown.size() < kShown) shown.push_back(std::move(m));
        return false;
    }

    // Where OLD's text most likely just fits, from its large-buffer result in old_buf_: the
    // digits with the integer part, the radix and the places they stand for, and the NUL.
    size_t hint(const Call& c) const {
        const size_t digits = std::strlen(reinterpret_cast<const char*>(old_buf_.data()));
        if (digits == 0 || old_buf_[0] < '0' || old_buf_[0] > '9') return digits + 1;
        if (c.old_fn == old_.exponent) return digits + (digits > 1 ? radix_length_ : 0) + 1;
        const int ndigit = c.ndigit;
        if (ndigit <= 0) return digits + 1;
        const long long integer = std::max(old_outcome_.decpt, 1);
        return static_cast<size_t>(integer) + radix_length_ + static_cast<size_t>(ndigit) + 1;
    }

    // The smallest len at which OLD succeeds, given that it succeeds at kLargeLen: a probe at
    // the hint and next to it, then bisection. Assumes success is monotonic in len; otherwise
    // it still finds a len at which OLD succeeds and fails one byte below.
    size_t smallest_fit(const Call& c, size_t hint) {
        long long fails = -1, fits = static_cast<long long>(kLargeLen);
        const auto probe = [&](long long len) {
            if (len <= fails || len >= fits) return;
            int decpt, sign;
            const bool ok = c.old_fn(c.value, c.ndigit, &decpt, &sign,
                                     reinterpret_cast<char*>(scratch_.data()),
                                     static_cast<size_t>(len)) == 0;
            (ok ? fits : fails) = len;
        };
        const long long h = static_cast<long long>(std::min(hint, kLargeLen));
        probe(h);
        probe(fits == h ? h - 1 : h + 1);
        while (fits - fails > 1) probe(fails + (fits - fails) / 2);
        return static_cast<size_t>(fits);
    }

    const Library& old_;
    const Library& new_;
    const char* locale_;
    std::mt19937_64 rng_;
    Tally& tally_;
    std::vector<unsigned char> pattern_, old_buf_, new_buf_;
    std::vector<unsigned char> scratch_ = std::vector<unsigned char>(kLargeLen);
    Outcome old_outcome_{};
    size_t radix_length_ = 1;
    long long comparisons_ = 0;
};

long long number(std::string_view flag, const char* text) {
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || n < 0)
        die(std::string(flag) + " takes a non-negative number, not " + text);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const char* paths[2] = {nullptr, nullptr};
    int given = 0;
    long long cases = 1000000, seed = 1, threads = 2;
    bool readable_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--readable-only") {
            readable_only = true;
            continue;
        }
        long long* target = arg == "--cases" ? &cases : arg == "--seed" ? &seed
                          : arg == "--threads" ? &threads : nullptr;
        if (target != nullptr && i + 1 < argc) {
            *target = number(arg, argv[++i]);
        } else if (!arg.starts_with("--") && given < 2) {
            paths[given++] = argv[i];
        } else {
            die("usage: library_identity OLD.so NEW.so [--cases N] [--seed S] [--threads T] [--readable-only]");
        }
    }
    if (given != 2) die("usage: library_identity OLD.so NEW.so [--cases N] [--seed S] [--threads T] [--readable-only]");
    const Library old_lib = load(paths[0]);
    const Library new_lib = load(paths[1]);
    if (old_lib.handle == new_lib.handle)
        die("OLD and NEW are one file, loaded once: compare with a copy of it");

    std::vector<const char*> locales;
    for (const char* name : kLocales) {
        const locale_t loc = newlocale(LC_ALL_MASK, name, nullptr);
        if (loc == nullptr) {
            std::printf("locale %s is not installed: its cases run in the others\n", name);
            continue;
        }
        freelocale(loc);
        locales.push_back(name);
    }

    // Slices fixed by the seed alone, whatever the thread count: 8 a locale, taken in turn.
    const long long slices = 8 * static_cast<long long>(locales.size());
    Tally tally;
    std::atomic<long long> next{0};
    const auto start = std::chrono::steady_clock::now();
    const auto worker = [&] {
        for (long long s; (s = next++) < slices;) {
            Slice slice(old_lib, new_lib, locales[s % locales.size()],
                        static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(s),
                        tally);
            slice.run(cases / slices + (s < cases % slices));
        }
    };
    std::vector<std::thread> pool;
    for (long long t = 0; t < std::max(threads, 1LL); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The first 20: those a caller can see first, then those in unspecified bytes.
    std::vector<Mismatch>& shown = tally.first_visible;
    for (Mismatch& m : tally.first_unspecified)
        if (shown.size() < kShown) shown.push_back(std::move(m));
    for (size_t i = 0; i < shown.size(); ++i)
        std::printf("mismatch %zu: %s\n", i + 1, report(shown[i]).c_str());
    std::string in_locales;
    for (const char* name : locales) in_locales += std::string(in_locales.empty() ? "" : ", ") + name;
    std::printf("%s vs %s: %lld cases in %s, seed %lld: %lld call pairs compared, %lld "
                "mismatches (%lld of them only in bytes past the terminator or of a failed "
                "call), %.2f s on %lld threads (%.2f s per 10^6 cases)\n",
                old_lib.path, new_lib.path, cases, in_locales.c_str(), seed,
                tally.comparisons.load(), tally.mismatches.load(), tally.unspecified_only.load(),
                seconds, std::max(threads, 1LL),
                cases > 0 ? seconds * 1e6 / static_cast<double>(cases) : 0.0);
    const long long failing = tally.mismatches - (readable_only ? tally.unspecified_only.load() : 0);
    return failing == 0 ? 0 : 1;
}
