// Both conversions leave the caller's floating-point environment as they found it: under any
// set of trapped exceptions no SIGFPE, and the x87 status and control words and MXCSR (see
// fp_environment.h) the same after the call as before, flags raised before the call included.
//
// Every encoding class of either sign, under every rounding mode, with no trap, each trap alone
// and all five, with no flag, inexact alone or every masked flag raised beforehand, under each
// x87 precision, at extreme digit counts and buffer sizes. The platform formatter's members keep
// the environment too, on the cases the conversions hand them (formatter.h). A failure reports,
// per class and trap set, the calls that trapped and the calls that changed the environment,
// and the first of each for each class.
#include <gtest/gtest.h>

#include <climits>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "fp_environment.h"
#include "platform/platform_formatter.h"
#include "qefgcvt_r.h"
#include "support.h"

namespace {

using qtest::FpEnvironment;

// Malformed: an encoding the x87 never produces, which formatters never see (decoded.h).
enum class Kind { kZero, kNonzero, kNonFinite, kMalformed };

struct EncodingClass {
    const char* name;
    Kind kind;
    uint16_t exponent_field;
    uint64_t significand;
};

constexpr EncodingClass kClasses[] = {
    {"zero", Kind::kZero, 0x0000, 0},
    {"subnormal", Kind::kNonzero, 0x0000, 0x0000000123456789},
    {"pseudo-denormal", Kind::kMalformed, 0x0000, 0x8000000000000001},
    {"LDBL_TRUE_MIN", Kind::kNonzero, 0x0000, 1},
    {"LDBL_MIN", Kind::kNonzero, 0x0001, 0x8000000000000000},
    {"normal small", Kind::kNonzero, 0x3C17, 0xC90FDAA22168C235},    // about 3.5e-301
    {"normal typical", Kind::kNonzero, 0x4009, 0xC90FDAA22168C235},  // 3216.99...
    {"normal huge", Kind::kNonzero, 0x7000, 0xC90FDAA22168C235},     // about 1.6e1233
    {"LDBL_MAX", Kind::kNonzero, 0x7FFE, 0xFFFFFFFFFFFFFFFF},
    {"infinity", Kind::kNonFinite, 0x7FFF, 0x8000000000000000},
    {"quiet NaN", Kind::kNonFinite, 0x7FFF, 0xC000000000000000},
    {"signalling NaN", Kind::kNonFinite, 0x7FFF, 0xA000000000000000},
    {"pseudo-NaN", Kind::kMalformed, 0x7FFF, 0x4000000000000000},
    {"pseudo-infinity", Kind::kMalformed, 0x7FFF, 0},
    {"unnormal", Kind::kMalformed, 0x3FFF, 0x4000000000000000},
};
constexpr int kSigns = 2;
constexpr int kClassRows = static_cast<int>(std::size(kClasses)) * kSigns;

struct TrapSet {
    const char* name;
    int traps;
};
constexpr TrapSet kTrapSets[] = {
    {"none", 0},
    {"invalid", FE_INVALID},
    {"divbyzero", FE_DIVBYZERO},
    {"overflow", FE_OVERFLOW},
    {"underflow", FE_UNDERFLOW},
    {"inexact", FE_INEXACT},
    {"all", qtest::kAllTraps},
};
constexpr int kTrapColumns = static_cast<int>(std::size(kTrapSets));

// The rest of what a call finds, besides its traps and rounding mode: flags raised before the
// call (those of them that are masked), under each x87 precision. Inexact alone is what most
// callers have raised.
struct Arrival {
    int raised;
    uint16_t precision;
};
constexpr Arrival kArrivals[] = {{0, qtest::kExtendedPrecision},
                                 {qtest::kAllExceptions, qtest::kDoublePrecision},
                                 {0, qtest::kSinglePrecision},
                                 {FE_INEXACT, qtest::kExtendedPrecision}};

constexpr int kDigitCounts[] = {INT_MIN, -5000, -3, 0, 2, 17, 100, 5000, INT_MAX};
// Holds LDBL_MAX at 5000 places, 4933 + 1 + 5000 digits and a NUL, and is a power of two.
constexpr size_t kLargeBuffer = 16384;

// A function under test and the cases it takes.
struct Subject {
    const char* name;
    const char* test_name;
    qtest::Convert fn;
    bool (*takes)(Kind kind, bool negative, int ndigit, size_t len);
};

void PrintTo(const Subject& subject, std::ostream* os) { *os << subject.name; }

bool every_case(Kind, bool, int, size_t) { return true; }

// PlatformFormatter::fixed_digits as the conversions call it: for a finite magnitude at 0 or
// more places.
bool fixed_takes(Kind kind, bool negative, int precision, size_t) {
    return kind != Kind::kNonFinite && kind != Kind::kMalformed && !negative && precision >= 0;
}
int platform_fixed(long double v, int precision, int* decpt, int*, char* buf,
                   size_t len) noexcept {
    const qefgcvt::Direction direction = qefgcvt::direction_of(std::fegetround(), false);
    return qefgcvt::PlatformFormatter::fixed_digits(qefgcvt::decode(v).magnitude(), direction,
                                                    qefgcvt::TextRoom(precision, len), decpt, buf);
}

// PlatformFormatter::non_finite_text takes an infinity or a NaN.
bool non_finite_takes(Kind kind, bool, int, size_t) { return kind == Kind::kNonFinite; }
int platform_non_finite(long double v, int, int*, int*, char*, size_t) noexcept {
    char scratch[qefgcvt::kNonFiniteTextBytes];
    qefgcvt::PlatformFormatter::non_finite_text(qefgcvt::decode(v), scratch);
    return 0;
}

// PlatformFormatter::scientific_digits takes a finite v > 0, and ndigit digits that fit.
bool scientific_takes(Kind kind, bool negative, int ndigit, size_t len) {
    return kind == Kind::kNonzero && !negative && ndigit >= 0 &&
           (ndigit == 0 || static_cast<size_t>(ndigit) < len);
}
int platform_scientific(long double v, int ndigit, int* decpt, int*, char* buf,
                        size_t len) noexcept {
    const qefgcvt::Direction direction = qefgcvt::direction_of(std::fegetround(), false);
    return qefgcvt::PlatformFormatter::scientific_digits(qefgcvt::decode(v).magnitude(), ndigit,
                                                         direction, decpt, buf, len);
}

// Where a SIGFPE lands: the handler jumps back into run(), out of the call that trapped.
sigjmp_buf trap_landing;

extern "C" void land_trap(int) { siglongjmp(trap_landing, 1); }

// SIGFPE goes to land_trap while the object lives.
class TrapCatcher {
public:
    TrapCatcher() {
        struct sigaction action {};
        action.sa_handler = land_trap;
        sigemptyset(&action.sa_mask);
        sigaction(SIGFPE, &action, &saved_);
    }
    ~TrapCatcher() { sigaction(SIGFPE, &saved_, nullptr); }
    TrapCatcher(const TrapCatcher&) = delete;
    TrapCatcher& operator=(const TrapCatcher&) = delete;

private:
    struct sigaction saved_ {};
};

struct Case {
    qtest::Convert fn;
    long double value;
    int ndigit;
    size_t len;
    qtest::Entry entry;
};

struct Outcome {
    bool trapped = false;
    FpEnvironment before, after;
};

// The call in its own environment, a trap caught; the clean environment back afterwards. The
// buffer holds kLargeBuffer bytes, of which the call sees len.
Outcome run(const Case& c, const FpEnvironment& clean, char* buf) {
    static Outcome outcome;  // static: what the call wrote stays valid across the jump
    outcome = Outcome{};
    int decpt, sign;
    if (sigsetjmp(trap_landing, 1) == 0) {
        qtest::enter_environment(clean, c.entry);
        outcome.before = qtest::read_environment();
        c.fn(c.value, c.ndigit, &decpt, &sign, buf, c.len);
        qtest::wait_for_pending_exception();
        outcome.after = qtest::read_environment();
    } else {
        outcome.trapped = true;
    }
    qtest::leave_environment(clean);
    return outcome;
}

// The bytes the call needs at this digit count, in this mode: one more than its digits, from a
// call in a large buffer with every exception masked; 1 where even that call fails.
size_t tight_length(qtest::Convert fn, long double value, int ndigit, int mode,
                    const FpEnvironment& clean, char* buf) {
    buf[0] = '\0';
    qtest::enter_environment(clean, {0, 0, mode, qtest::kExtendedPrecision});
    int decpt, sign;
    const int status = fn(value, ndigit, &decpt, &sign, buf, kLargeBuffer);
    qtest::leave_environment(clean);
    return status == 0 ? std::strlen(buf) + 1 : 1;
}

struct Cell {
    int calls = 0;
    int trapped = 0;
    int changed = 0;
};

std::string describe(const char* function, const char* value, const Case& c,
                     const char* mode, const char* traps, const Outcome& o) {
    const std::string what =
        o.trapped ? "SIGFPE" : qtest::environment_change(o.before, o.after);
    char text[256];
    std::snprintf(text, sizeof text, "%s(%s, %d, len %zu) %s, traps %s, raised 0x%02x, "
                  "precision 0x%03x: %s", function, value, c.ndigit, c.len, mode, traps,
                  c.entry.raised, c.entry.precision, what.c_str());
    return text;
}

// Every case the subject takes; the table of failures, or "" when there is none.
std::string failures_of(const Subject& subject, int* calls) {
    const char* function = subject.name;
    const qtest::Convert fn = subject.fn;
    FpEnvironment clean = qtest::read_environment();
    clean.status = 0;
    clean.mxcsr &= ~uint32_t{qtest::kAllExceptions};
    std::vector<char> buf(kLargeBuffer);
    Cell cells[kClassRows][kTrapColumns];
    std::string first_trap[kClassRows], first_change[kClassRows];
    Cell total;

    const TrapCatcher catcher;
    for (int row = 0; row < kClassRows; ++row) {
        const EncodingClass& k = kClasses[row / kSigns];
        const bool negative = row % kSigns != 0;
        char name[32];
        std::snprintf(name, sizeof name, "%s%s", negative ? "-" : "+", k.name);
        const long double value =
            qtest::from_bits(static_cast<uint16_t>(k.exponent_field | (negative ? 0x8000 : 0)),
                             k.significand);
        for (const qtest::RoundingMode& mode : qtest::kRoundingModes) {
            for (const int ndigit : kDigitCounts) {
                if (!subject.takes(k.kind, negative, ndigit, kLargeBuffer)) continue;
                const size_t tight =
                    tight_length(fn, value, ndigit, mode.mode, clean, buf.data());
                for (const size_t len : {size_t{0}, tight, kLargeBuffer}) {
                    if (!subject.takes(k.kind, negative, ndigit, len)) continue;
                    for (int column = 0; column < kTrapColumns; ++column) {
                        const int traps = kTrapSets[column].traps;
                        for (const Arrival& arrival : kArrivals) {
                            const int raised = arrival.raised & ~traps;
                            const Case c{fn, value, ndigit, len,
                                         {traps, raised, mode.mode, arrival.precision}};
                            const Outcome o = run(c, clean, buf.data());
                            const bool changed = !o.trapped && !(o.before == o.after);
                            Cell& cell = cells[row][column];
                            ++cell.calls;
                            cell.trapped += o.trapped;
                            cell.changed += changed;
                            std::string& first = o.trapped ? first_trap[row] : first_change[row];
                            if ((o.trapped || changed) && first.empty())
                                first = describe(function, name, c, mode.name,
                                                 kTrapSets[column].name, o);
                        }
                    }
                }
            }
        }
        for (const Cell& cell : cells[row]) {
            total.calls += cell.calls;
            total.trapped += cell.trapped;
            total.changed += cell.changed;
        }
    }
    *calls = total.calls;
    if (total.trapped == 0 && total.changed == 0) return "";

    // One line per class: SIGFPEs/changed environments under each trap set, "." for none.
    char line[256];
    std::snprintf(line, sizeof line, "%s: %d calls, %d SIGFPE, %d changed environments; per "
                  "class and trap set, SIGFPE/changed (- where no call):\n%-22s", function,
                  total.calls, total.trapped, total.changed, "");
    std::string report = line;
    for (const TrapSet& t : kTrapSets) {
        std::snprintf(line, sizeof line, "%10s", t.name);
        report += line;
    }
    report += "\n";
    for (int row = 0; row < kClassRows; ++row) {
        std::snprintf(line, sizeof line, "%s%-21s", row % kSigns ? "-" : "+",
                      kClasses[row / kSigns].name);
        report += line;
        for (const Cell& cell : cells[row]) {
            char counts[24] = ".";
            if (cell.calls == 0) counts[0] = '-';
            if (cell.trapped != 0 || cell.changed != 0)
                std::snprintf(counts, sizeof counts, "%d/%d", cell.trapped, cell.changed);
            std::snprintf(line, sizeof line, "%10s", counts);
            report += line;
        }
        report += "\n";
    }
    report += "first SIGFPE and first changed environment per class:\n";
    for (int row = 0; row < kClassRows; ++row) {
        for (const std::string* first : {&first_trap[row], &first_change[row]})
            if (!first->empty()) report += "  " + *first + "\n";
    }
    return report;
}

class CallerEnvironment : public testing::TestWithParam<Subject> {};

TEST_P(CallerEnvironment, ComesBackAsItWentIn) {
    int calls = 0;
    const std::string failures = failures_of(GetParam(), &calls);
    EXPECT_TRUE(failures.empty()) << failures;
    EXPECT_GT(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Subjects, CallerEnvironment,
    testing::Values(Subject{"qfcvt_r", "qfcvt_r", qfcvt_r, every_case},
                    Subject{"qecvt_r", "qecvt_r", qecvt_r, every_case},
                    Subject{"PlatformFormatter::fixed_digits", "platform_fixed", platform_fixed,
                            fixed_takes},
                    Subject{"PlatformFormatter::non_finite_text", "platform_non_finite",
                            platform_non_finite, non_finite_takes},
                    Subject{"PlatformFormatter::scientific_digits", "platform_scientific",
                            platform_scientific, scientific_takes}),
    [](const testing::TestParamInfo<Subject>& param) {
        return std::string(param.param.test_name);
    });

}  // namespace
