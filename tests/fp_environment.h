// The floating-point environment a caller hands to a conversion, read and set through the
// instructions themselves: the x87 status word (fnstsw), control word (fnstcw) and MXCSR
// (stmxcsr), where the processor has it.
//
// A call under test runs as
//   enter_environment(clean, {FE_INEXACT, FE_OVERFLOW, FE_UPWARD, kDoublePrecision});
//   const FpEnvironment before = read_environment();
//   qfcvt_r(...);
//   wait_for_pending_exception();  // x87 traps fire at the next waiting instruction
//   const FpEnvironment after = read_environment();
//   leave_environment(clean);
// and keeps the caller's environment when after == before.
#pragma once

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qtest {

// The five exceptions a caller may trap, and the x87's sixth, the denormal operand, which no
// standard macro names. Each is the same bit in the x87 status word (flag), the x87 control word
// (mask) and MXCSR's flags; MXCSR's masks are the flags shifted left by 7.
inline constexpr int kTrappable[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW,
                                     FE_INEXACT};
inline constexpr int kAllTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW |
                                 FE_INEXACT;
inline constexpr int kDenormalOperand = 0x02;
inline constexpr int kAllExceptions = kAllTraps | kDenormalOperand;  // 0x3F, in all three words
static_assert(kAllExceptions == 0x3F, "the x87 and SSE exception bits");
inline constexpr int kMxcsrMaskShift = 7;      // MXCSR bits 7-12 mask what bits 0-5 flag
inline constexpr uint32_t kMxcsrRoundingShift = 3;  // x87 rounding bits 10-11, MXCSR bits 13-14
inline constexpr uint16_t kRoundingBits = 0x0C00;   // x87 control word bits 10-11
// x87 control word bits 8-9: the significand bits that arithmetic keeps.
inline constexpr uint16_t kPrecisionBits = 0x0300;
inline constexpr uint16_t kExtendedPrecision = 0x0300;  // 64 bits
inline constexpr uint16_t kDoublePrecision = 0x0200;    // 53 bits
inline constexpr uint16_t kSinglePrecision = 0x0000;    // 24 bits
static_assert((FE_TONEAREST | FE_UPWARD | FE_DOWNWARD | FE_TOWARDZERO) == kRoundingBits,
              "fesetround's modes are the x87 rounding field");
// The status word's condition codes C0-C3 (bits 8, 9, 10, 14): scratch results of every
// comparison, which no caller reads across a call; every other bit counts.
inline constexpr uint16_t kConditionCodes = 0x4700;

inline bool has_sse() {
#if defined(__x86_64__) || defined(__SSE__)
    return true;
#else
    return __builtin_cpu_supports("sse");
#endif
}

struct FpEnvironment {
    uint16_t status = 0;  // without the condition codes
    uint16_t control = 0;
    uint32_t mxcsr = 0;  // 0 where there is none

    bool operator==(const FpEnvironment&) const = default;
};

inline FpEnvironment read_environment() {
    FpEnvironment e;
    __asm__ volatile("fnstsw %0" : "=m"(e.status) : : "memory");
    __asm__ volatile("fnstcw %0" : "=m"(e.control) : : "memory");
    e.status &= static_cast<uint16_t>(~kConditionCodes);
    if (has_sse()) __asm__ volatile("stmxcsr %0" : "=m"(e.mxcsr) : : "memory");
    return e;
}

inline void wait_for_pending_exception() { __asm__ volatile("fwait" : : : "memory"); }

// fninit empties the register stack: no value may stay there across it.
#define QTEST_X87_STACK "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

// The clean environment back, whatever a trap left behind: fninit clears every flag and pending
// exception and empties the register stack; then the clean control word and MXCSR.
inline void leave_environment(const FpEnvironment& clean) {
    __asm__ volatile("fninit\n\tfldcw %0" : : "m"(clean.control)
                     : "memory", QTEST_X87_STACK);
    if (has_sse()) __asm__ volatile("ldmxcsr %0" : : "m"(clean.mxcsr) : "memory");
}

// What a call finds: `traps` unmasked, the flags `raised` set (only masked ones: a raised flag
// under an unmasked exception would trap at once), rounding `mode` in the x87 and in MXCSR
// alike, and the x87 `precision`.
struct Entry {
    int traps;
    int raised;
    int mode;
    uint16_t precision;
};

// The clean environment changed as `entry` says.
inline void enter_environment(const FpEnvironment& clean, const Entry& entry) {
    struct {
        uint16_t control, control_unused, status, status_unused;
        uint32_t rest[5];  // tags, pointers and opcode: 28 bytes in all
    } x87;
    static_assert(sizeof x87 == 28, "the layout fnstenv and fldenv use");
    __asm__ volatile("fninit\n\tfnstenv %0" : "=m"(x87) : : "memory", QTEST_X87_STACK);
    x87.control = static_cast<uint16_t>(
        ((clean.control | kAllExceptions) & ~entry.traps & ~kRoundingBits & ~kPrecisionBits) |
        entry.mode | entry.precision);
    x87.status = static_cast<uint16_t>(entry.raised);
    __asm__ volatile("fldenv %0" : : "m"(x87) : "memory");
    if (!has_sse()) return;
    const uint32_t all_masks = uint32_t{kAllExceptions} << kMxcsrMaskShift;
    const uint32_t mxcsr =
        (((clean.mxcsr | all_masks) & ~(uint32_t(entry.traps) << kMxcsrMaskShift) &
          ~(uint32_t{kRoundingBits} << kMxcsrRoundingShift) & ~uint32_t{kAllExceptions}) |
         (uint32_t(entry.mode) << kMxcsrRoundingShift) | uint32_t(entry.raised));
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

// "status 0x0000 -> 0x0020, mxcsr 0x1f80 -> 0x1fa0": the words that differ.
inline std::string environment_change(const FpEnvironment& before, const FpEnvironment& after) {
    std::string text;
    const auto word = [&](const char* name, uint32_t from, uint32_t to) {
        if (from == to) return;
        char part[64];
        std::snprintf(part, sizeof part, "%s%s 0x%04x -> 0x%04x", text.empty() ? "" : ", ", name,
                      static_cast<unsigned>(from), static_cast<unsigned>(to));
        text += part;
    };
    word("status", before.status, after.status);
    word("control", before.control, after.control);
    word("mxcsr", before.mxcsr, after.mxcsr);
    return text;
}

}  // namespace qtest
