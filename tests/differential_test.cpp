// The native formatter against the platform formatter: random values of every class
// (random_values.h, the generator tools/library_identity draws from too), precisions
// and digit counts from extreme to typical, buffers at the fit boundary, all four rounding modes
// and three locales. Both whole conversions must agree (status, digits, decpt, sign), and so must
// the formatter seam itself (text and returned length).
//
// QEFGCVT_DIFFERENTIAL_CASES sets the number of cases (default 10^6), QEFGCVT_DIFFERENTIAL_THREADS
// the threads they are shared among (default 4), QEFGCVT_DIFFERENTIAL_HEAVY the heavy cases per
// million (default 50000: whole-range magnitudes, subnormals, thousands of places) and
// QEFGCVT_DIFFERENTIAL_SEED a different sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "conversion/locale_radix.h"
#include "differential.h"
#include "formatter_adapter.h"
#include "support.h"

namespace {

using namespace qtest;
using qefgcvt::PlatformFormatter;

// Room for any text the cases ask for: 4933 integer digits and up to 6000 places.
constexpr size_t kLargeLen = 12000;
constexpr int kMaxSeamPrecision = 6000;

// ndigit for qfcvt_r: mostly typical, with negative counts and the extremes; thousands of
// places in heavy cases; and for a fraction, places that show from none to 20 of its digits.
int random_places(std::mt19937_64& rng, bool heavy, long double v) {
    const uint64_t pick = rng() % 100;
    if (heavy && pick < 50) return 1000 + static_cast<int>(rng() % 4000);
    if (pick < 60) return static_cast<int>(rng() % 21);
    if (pick < 75) return -static_cast<int>(rng() % 40) - 1;
    const bool fraction = std::isfinite(v) && v != 0 && std::fabs(v) < 1;
    if (pick < 88 || (pick < 92 && !fraction)) return 21 + static_cast<int>(rng() % 100);
    if (pick < 92) {  // about the place of the first digit, less 2 to plus 20
        const int first = -static_cast<int>(std::floor(std::log10(std::fabs(v))));
        return first - 2 + static_cast<int>(rng() % 23);
    }
    static constexpr int kExtremes[] = {INT_MIN, INT_MIN + 1, -5000, INT_MAX, INT_MAX - 1, 11000};
    return kExtremes[rng() % (std::size(kExtremes) - (heavy ? 0 : 1))];
}

// ndigit for qecvt_r.
int random_digits(std::mt19937_64& rng, bool heavy) {
    const uint64_t pick = rng() % 100;
    if (heavy && pick < 50) return 1000 + static_cast<int>(rng() % 4000);
    if (pick < 75) return 1 + static_cast<int>(rng() % 21);
    if (pick < 85) return static_cast<int>(rng() % 200);
    if (pick < 92) return -static_cast<int>(rng() % 10);
    static constexpr int kExtremes[] = {INT_MIN, INT_MAX, 0, 11000};
    return kExtremes[rng() % (std::size(kExtremes) - (heavy ? 0 : 1))];
}

// One of the candidate buffer sizes, within 0 .. kLargeLen.
size_t pick(std::mt19937_64& rng, const std::vector<long long>& lens) {
    const long long len = lens[rng() % lens.size()];
    return static_cast<size_t>(std::clamp(len, 0LL, static_cast<long long>(kLargeLen)));
}

std::string describe(long double v, int n, size_t len, const char* what) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, sizeof v);
    uint16_t se;
    uint64_t m;
    std::memcpy(&m, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    char text[160];
    std::snprintf(text, sizeof text, "%s: bits %04x:%016llx (%La) n %d len %zu", what, se,
                  static_cast<unsigned long long>(m), v, n, len);
    return text;
}

class Shard {
public:
    Shard(uint64_t seed, long long heavy_per_million)
        : rng_(seed), heavy_per_million_(heavy_per_million), text_(kLargeLen), other_(kLargeLen) {}

    void run(long long cases) {
        for (long long i = 0; i < cases; ++i) {
            const bool heavy = static_cast<long long>(rng_() % 1000000) < heavy_per_million_;
            const long double v = random_value(rng_, heavy);
            if (!platform_is_oracle_for(v)) continue;
            ++compared;
            check_all(FormattersUnderTest{}, v, heavy);
        }
    }
    long long compared = 0;  // the cases the platform formatter is an oracle for
    long long mismatches = 0;
    std::vector<std::string> first_mismatches;

private:
    template <class... F>
    void check_all(TypeList<F...>, long double v, bool heavy) {
        (check_fixed<F>(v, affordable(v, random_places(rng_, heavy, v))), ...);
        (check_exponent<F>(v, affordable(v, random_digits(rng_, heavy))), ...);
        (check_seam<F>(v, heavy), ...);
    }

    // The platform formatter spends seconds on an infinity or a NaN at a precision near INT_MAX
    // (the conversions hand it over unchanged); such a case trims the count to 11000.
    static int affordable(long double v, int ndigit) {
        return std::isfinite(v) || ndigit < 11000 ? ndigit : 11000;
    }

    void mismatch(std::string what) {
        if (++mismatches <= 10) first_mismatches.push_back(std::move(what));
    }

    void expect_same(const Result& native, const Result& platform, const std::string& what) {
        if (native == platform) return;
        std::ostringstream os;
        os << what << " native " << native << " platform " << platform;
        mismatch(os.str());
    }

    template <class F>
    void check_fixed(long double v, int ndigit) {
        const Result large = call(qefgcvt::fixed_digits<PlatformFormatter>, v, ndigit, kLargeLen);
        std::vector<long long> lens = {static_cast<long long>(kLargeLen), 0, 1, 2};
        if (large.status == 0 && std::isfinite(v)) {
            // The formatter's text: the integer digits, then the radix and the places. With
            // rounding to the left, the boundary is whether the zeros have room.
            const long long n = ndigit >= 0 ? std::max(large.decpt, 1) +
                                                  (ndigit > 0 ? qefgcvt::locale_radix().length + ndigit : 0)
                                            : large.decpt;
            lens.insert(lens.end(), {n - 1, n, n + 1, n + 2});
        }
        const size_t len = pick(rng_, lens);
        const Result platform =
            len == kLargeLen ? large : call(qefgcvt::fixed_digits<PlatformFormatter>, v, ndigit, len);
        expect_same(call(qefgcvt::fixed_digits<F>, v, ndigit, len), platform,
                    describe(v, ndigit, len, qefgcvt::FormatterName<F>::kFixed));
    }

    template <class F>
    void check_exponent(long double v, int ndigit) {
        // Subnormals may take the platform formatter's exponent, read from a text rounded toward
        // zero: no oracle where the platform ignores the mode.
        if (!kPlatformFollowsRoundingMode && std::fabs(v) < LDBL_MIN) return;
        const long long r = static_cast<long long>(qefgcvt::locale_radix().length);
        const long long n = ndigit > 0 ? ndigit : 1;
        const size_t len = pick(rng_, {static_cast<long long>(kLargeLen), 0, 1, 2, 3, n + r,
                                       n + r + 1, n + r + 2, n + r + 3});
        expect_same(call(qefgcvt::exponent_digits<F>, v, ndigit, len),
                    call(qefgcvt::exponent_digits<PlatformFormatter>, v, ndigit, len),
                    describe(v, ndigit, len, qefgcvt::FormatterName<F>::kExponent));
    }

    // The formatter calls themselves: "%.*Lf" of signed values laid out again from the digit
    // result through the adapter, against snprintf on the value as the x87 reads it.
    template <class F>
    void check_seam(long double v, bool heavy) {
        const int precision = heavy ? static_cast<int>(rng_() % kMaxSeamPrecision)
                                    : static_cast<int>(rng_() % 130) - 2;
        const qefgcvt::Decoded x = qefgcvt::decode(v);
        const int n = std::snprintf(text_.data(), kLargeLen, "%.*Lf", precision, qefgcvt::encode(x));
        const size_t len = pick(rng_, {n, n + 1LL, static_cast<long long>(kLargeLen)});
        const SeamText seam = seam_text<F>(v, precision, len);
        const bool fits = static_cast<size_t>(n) < len;
        if (seam.status != (fits ? 0 : -1) || (fits && seam.text != text_.data()))
            mismatch(describe(v, precision, len, "fixed") + " " + qefgcvt::FormatterName<F>::kName +
                     " " + std::to_string(seam.status) + " \"" + seam.text + "\" snprintf " +
                     std::to_string(n) + " \"" + text_.data() + "\"");

        if (!(x.finite() && !x.zero() && x.exponent < 0 &&
              (x.exponent <= -64 || (x.significand >> -x.exponent) == 0)) ||
            !kPlatformFollowsRoundingMode)
            return;  // the magnitudes in (0, 1), where the platform follows the mode
        const qefgcvt::Direction direction = qefgcvt::direction_of(std::fegetround(), false);
        const int ndigit = static_cast<int>(rng_() % 30);
        int expected = 0, got = 0;
        PlatformFormatter::scientific_digits(x.magnitude(), ndigit, direction, &expected,
                                             text_.data(), kLargeLen);
        F::scientific_digits(x.magnitude(), ndigit, direction, &got, other_.data(), kLargeLen);
        if (got != expected || (ndigit > 0 && std::strcmp(text_.data(), other_.data()) != 0))
            mismatch(describe(v, ndigit, kLargeLen, "scientific_digits") + " " +
                     qefgcvt::FormatterName<F>::kName + " " + std::to_string(got) + " " +
                     (ndigit > 0 ? other_.data() : "") + " platform " + std::to_string(expected) +
                     " " + (ndigit > 0 ? text_.data() : ""));
    }

    std::mt19937_64 rng_;
    long long heavy_per_million_;
    std::vector<char> text_, other_;
};

long long from_environment(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoll(text) : fallback;
}

// Every (locale, rounding mode) pair gets its share of the cases, each on its own thread pool
// slot: the mode and the locale are per thread.
TEST(Differential, NativeAndPlatformFormattersAgree) {
    const long long cases = from_environment("QEFGCVT_DIFFERENTIAL_CASES", 1000000);
    // One thread where the locale is the whole process's.
    const long long threads = from_environment("QEFGCVT_DIFFERENTIAL_THREADS", kLocalePerThread ? 4 : 1);
    // Whole-range magnitudes and thousands of places cost the platform up to 2 ms a text.
    const long long heavy_per_million = from_environment("QEFGCVT_DIFFERENTIAL_HEAVY", 50000);
    constexpr int kPairs = static_cast<int>(std::size(kLocales) * std::size(kRoundingModes));
    constexpr int kSlicesPerPair = 8;  // finer than the threads, to share the work evenly
    constexpr int kSlices = kPairs * kSlicesPerPair;

    std::mutex lock;
    int next_slice = 0;
    long long compared = 0, mismatches = 0;
    std::vector<std::string> reports;
    bool locale_missing = false;
    auto worker = [&] {
        for (;;) {
            int slice;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next_slice == kSlices) return;
                slice = next_slice++;
            }
            const int pair = slice % kPairs;
            const char* locale = kLocales[pair / std::size(kRoundingModes)];
            const RoundingMode& mode = kRoundingModes[pair % std::size(kRoundingModes)];
            ScopedLocale in_locale(locale);
            ScopedRounding in_mode(mode.mode);
            Shard shard(0x5EED0000u + static_cast<uint64_t>(slice) * 7919 +
                            static_cast<uint64_t>(from_environment("QEFGCVT_DIFFERENTIAL_SEED", 0)),
                        heavy_per_million);
            if (in_locale.ok()) shard.run(cases / kSlices + (slice < cases % kSlices));
            std::lock_guard<std::mutex> guard(lock);
            locale_missing |= !in_locale.ok();
            compared += shard.compared;
            mismatches += shard.mismatches;
            for (const std::string& r : shard.first_mismatches)
                reports.push_back(std::string(locale) + ", " + mode.name + ": " + r);
        }
    };
    std::vector<std::thread> pool;
    for (long long t = 0; t < (threads > 0 ? threads : 1); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();

    EXPECT_FALSE(locale_missing) << "a test locale is not installed";
    for (size_t i = 0; i < reports.size() && i < 20; ++i) ADD_FAILURE() << reports[i];
    EXPECT_EQ(mismatches, 0) << "of " << cases << " cases";
    std::printf("%lld cases, %lld compared, %lld mismatches\n", cases, compared, mismatches);
}

}  // namespace
