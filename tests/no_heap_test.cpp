// No conversion touches the heap. This executable replaces malloc, calloc, realloc, free,
// aligned_alloc, posix_memalign and operator new with versions that count their calls while a
// conversion runs, and forward to the platform's C library. Calls made inside the platform's
// C library (its formatter's, say) reach them too.
//
// A formatter that does not promise kUsesNoHeap (the platform formatter may allocate for long
// texts): in that configuration the count is reported and the check skipped. The native
// formatter, the default, must allocate nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <vector>

#include "conversion/formatter.h"
#include "formatter_list.h"
#include "qefgcvt_charconv.h"
#include "reading_cases.h"
#include "support.h"

namespace {

// Heap calls seen on this thread while a conversion ran.
thread_local bool counting = false;
thread_local long heap_calls = 0;

void note_heap_call() {
    if (counting) ++heap_calls;
}

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);
using AlignedAllocFn = void* (*)(size_t, size_t);
using PosixMemalignFn = int (*)(void**, size_t, size_t);

struct RealHeap {
    MallocFn malloc = nullptr;
    CallocFn calloc = nullptr;
    ReallocFn realloc = nullptr;
    FreeFn free = nullptr;
    AlignedAllocFn aligned_alloc = nullptr;
    PosixMemalignFn posix_memalign = nullptr;
};
RealHeap real;
bool resolving = false;

// Looking the real functions up may itself allocate: those blocks come from here, zeroed as
// calloc promises, and are never given back. 4 KiB: a few small blocks for the lookup.
alignas(16) unsigned char early_arena[4096];
size_t early_used = 0;

void* early_allocate(size_t n) {
    n = (n + 15) & ~size_t{15};  // keeps every block 16-byte aligned
    if (n > sizeof early_arena - early_used) return nullptr;
    void* block = early_arena + early_used;
    early_used += n;
    return block;
}
bool is_early(const void* p) {
    const auto* byte = static_cast<const unsigned char*>(p);
    return byte >= early_arena && byte < early_arena + sizeof early_arena;
}

template <class Fn>
Fn next_definition(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Whether the real functions are at hand; false only while they are being looked up.
bool resolved() {
    if (real.free != nullptr) return true;
    if (resolving) return false;
    resolving = true;
    RealHeap found;
    found.malloc = next_definition<MallocFn>("malloc");
    found.calloc = next_definition<CallocFn>("calloc");
    found.realloc = next_definition<ReallocFn>("realloc");
    found.aligned_alloc = next_definition<AlignedAllocFn>("aligned_alloc");
    found.posix_memalign = next_definition<PosixMemalignFn>("posix_memalign");
    found.free = next_definition<FreeFn>("free");
    real = found;
    resolving = false;
    return real.free != nullptr;
}

void* allocate(size_t n) { return resolved() ? real.malloc(n) : early_allocate(n); }
void release(void* p) {
    if (p != nullptr && !is_early(p) && resolved()) real.free(p);
}

}  // namespace

extern "C" {

void* malloc(size_t n) noexcept {
    note_heap_call();
    return allocate(n);
}

void* calloc(size_t count, size_t size) noexcept {
    note_heap_call();
    if (resolved()) return real.calloc(count, size);
    return size != 0 && count > SIZE_MAX / size ? nullptr : early_allocate(count * size);
}

void* realloc(void* p, size_t n) noexcept {
    note_heap_call();
    if (!is_early(p)) return resolved() ? real.realloc(p, n) : early_allocate(n);
    void* moved = allocate(n);  // an early block moves to the real heap
    const size_t available = static_cast<size_t>(early_arena + sizeof early_arena -
                                                 static_cast<unsigned char*>(p));
    if (moved != nullptr) std::memcpy(moved, p, n < available ? n : available);
    return moved;
}

void free(void* p) noexcept {
    note_heap_call();
    release(p);
}

void* aligned_alloc(size_t alignment, size_t n) noexcept {
    note_heap_call();
    return resolved() ? real.aligned_alloc(alignment, n) : nullptr;
}

int posix_memalign(void** p, size_t alignment, size_t n) noexcept {
    note_heap_call();
    return resolved() ? real.posix_memalign(p, alignment, n) : ENOMEM;
}

}  // extern "C"

// The array, nothrow and aligned forms of the platform's C++ library end in these or in the
// functions above.
void* operator new(size_t n) {
    note_heap_call();
    if (void* p = allocate(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    note_heap_call();
    release(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using namespace qtest;

// The conversions under count; the harness's own allocations stay outside.
class CountingWindow {
public:
    CountingWindow() { counting = true; }
    ~CountingWindow() { counting = false; }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;
};

int counted_qfcvt_r(long double value, int ndigit, int* decpt, int* sign, char* buf,
                    size_t len) noexcept {
    CountingWindow window;
    return qfcvt_r(value, ndigit, decpt, sign, buf, len);
}
int counted_qecvt_r(long double value, int ndigit, int* decpt, int* sign, char* buf,
                    size_t len) noexcept {
    CountingWindow window;
    return qecvt_r(value, ndigit, decpt, sign, buf, len);
}

// Room for the longest text below: "0", a two-byte radix, the 16445 places of the smallest
// subnormal 2^-16445 (each factor 2^-1 adds one) and the terminator.
constexpr size_t kRoomy = 16445 + 4;

struct Case {
    Convert convert;
    long double value;
    int ndigit;
    size_t len = kRoomy;
    int status = 0;
};

std::vector<Case> cases() {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    std::vector<Case> all;
    for (Convert fn : {Convert{counted_qfcvt_r}, Convert{counted_qecvt_r}}) {
        const Case named[] = {
            {fn, 1.5L, 2},
            {fn, -0.012L, 17},
            {fn, 98.761L, 0},
            {fn, 567.0L, -2},
            {fn, 1e20L, 19},
            {fn, 3.14159265358979323846L, 100},
            {fn, LDBL_MAX, 5000},
            {fn, -LDBL_MAX, -5000},
            {fn, 1e4900L, 17},
            {fn, 1e-4900L, 4917},
            {fn, LDBL_MIN, 25},
            {fn, LDBL_TRUE_MIN, 11000},
            {fn, LDBL_TRUE_MIN, 16445},                                // every digit of it
            {fn, -LDBL_TRUE_MIN * 12345, 19},
            {fn, 0.0L, 5000},
            {fn, -0.0L, 3},
            {fn, inf, 3},
            {fn, -nan, 3},
            {fn, from_bits(0x0000, uint64_t{1} << 63), 20},            // pseudo-denormal
            {fn, from_bits(0x4000, 0x1234567890ABCDEF), 5},            // unnormal
            {fn, from_bits(0x7FFF, 0), 5},                             // pseudo-infinity
            {fn, from_bits(0xFFFF, 0x0000000000000001), 5},            // pseudo-NaN
            {fn, 1.0L, INT_MAX, 32, -1},                               // rejected at once
            {fn, LDBL_MAX, 5000, 4933, -1},                            // needs twice as much
            {fn, 1.5L, 2, 0, -1},
        };
        all.insert(all.end(), std::begin(named), std::end(named));
    }
    // Random values over the whole range, normal and subnormal, with digit counts up to 60.
    std::mt19937_64 rng(20261230);
    for (int i = 0; i < 400; ++i) {
        const long double v = random_finite(rng, 0, 0x7FFE);
        const int ndigit = static_cast<int>(rng() % 61);
        all.push_back({i % 2 ? Convert{counted_qfcvt_r} : Convert{counted_qecvt_r}, v, ndigit});
    }
    return all;
}

// The counters see every kind of call, or a clean count would prove nothing.
TEST(NoHeap, CountersSeeEveryKindOfCall) {
    void* (*volatile allocate_block)(size_t) = std::malloc;
    void* (*volatile allocate_zeroed)(size_t, size_t) = std::calloc;
    void* (*volatile resize_block)(void*, size_t) = std::realloc;
    void (*volatile free_block)(void*) = std::free;
    char* (*volatile duplicate)(const char*) = strdup;  // allocates inside the C library
    heap_calls = 0;
    {
        CountingWindow window;
        free_block(resize_block(allocate_block(16), 64));
        free_block(allocate_zeroed(4, 4));
        free_block(duplicate("text"));
        int* volatile number = new int(7);
        delete number;
    }
    EXPECT_EQ(heap_calls, 9);
    free_block(allocate_block(16));
    EXPECT_EQ(heap_calls, 9);  // nothing counts outside a window
}

TEST(NoHeap, ConversionsAllocateNothing) {
    const std::vector<Case> all = cases();
    long conversions = 0;
    heap_calls = 0;
    for (const char* locale_name : kLocales) {
        ScopedLocale locale(locale_name);
        ASSERT_TRUE(locale.ok()) << locale_name << " is missing: generate it with localedef";
        for (const RoundingMode& m : kRoundingModes) {
            ScopedRounding mode(m.mode);
            for (const Case& c : all) {
                const long before = heap_calls;
                const Result r = call(c.convert, c.value, c.ndigit, c.len);
                ++conversions;
                ASSERT_EQ(r.status, c.status) << c.value << " with " << c.ndigit;
                ASSERT_TRUE(r.guards_intact && r.terminated);
                if (qefgcvt::kUsesNoHeap<qefgcvt::SelectedFormatter>) {
                    EXPECT_EQ(heap_calls, before)
                        << (c.convert == counted_qfcvt_r ? "qfcvt_r " : "qecvt_r ") << c.value
                        << " with " << c.ndigit << ", " << m.name << ", " << locale_name;
                }
            }
        }
    }
    if (!qefgcvt::kUsesNoHeap<qefgcvt::SelectedFormatter>)
        GTEST_SKIP() << "the public functions use the platform formatter: " << heap_calls
                     << " heap calls in " << conversions << " conversions";
    EXPECT_EQ(heap_calls, 0);
}

// libqefgcvt_charconv allocates nothing either, in every format, in large buffers and in
// buffers of the text's exact size (where general keeps only what the buffer holds).
TEST(NoHeap, ToCharsAllocatesNothing) {
    static char text[40000];
    const long double values[] = {1.5L, -0.012L, 1e20L, LDBL_MAX, -LDBL_MAX, 1e4900L, 1e-4900L,
                                  LDBL_MIN, LDBL_TRUE_MIN, 0.0L, from_bits(0x0000, UINT64_MAX >> 1),
                                  from_bits(0x0000, uint64_t{1} << 63), 1.0L + 0x1p-63L,
                                  std::numeric_limits<long double>::infinity()};
    heap_calls = 0;
    for (const long double v : values) {
        for (const int format : {QEFGCVT_SCIENTIFIC, QEFGCVT_FIXED, QEFGCVT_GENERAL, QEFGCVT_HEX}) {
            for (const int precision : {-1, 0, 17, 60, 61, 125, 5000, 11514, 16445}) {
                char* end = qefgcvt_to_chars(text, text + sizeof text, v, format, precision);
                ASSERT_NE(end, nullptr);
                const size_t size = static_cast<size_t>(end - text);
                CountingWindow window;
                qefgcvt_to_chars(text, text + sizeof text, v, format, precision);
                qefgcvt_to_chars(text, text + size, v, format, precision);
                qefgcvt_to_chars(text, text + size - 1, v, format, precision);
            }
        }
    }
    EXPECT_EQ(heap_calls, 0);
}

// Nor do its readers: every reading case (reading_cases.h) in its modes, the texts of up to
// 30,000 characters among them; run once before, so that its report's output buffer is there.
TEST(NoHeap, ReadersAllocateNothing) {
    ASSERT_EQ(run_reading_cases(), 0);
    heap_calls = 0;
    {
        CountingWindow window;
        run_reading_cases();
    }
    EXPECT_EQ(heap_calls, 0);
}

}  // namespace
