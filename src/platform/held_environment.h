// The caller's floating-point environment, held for the lifetime of a scope and given back bit
// for bit.
//
// Construction saves the x87 control and status words and, where the processor has one, MXCSR;
// then masks every exception in both, keeping the rounding mode, the x87 precision control and
// MXCSR's denormal modes. Destruction restores what it saved, exception flags included: flags
// raised inside the scope vanish, flags raised before it stay, and no trap fires, since a flag
// the caller left raised is one whose trap the caller masked (an unmasked raised flag would
// already have trapped). Only the x87 stack top and tags are left as they are at destruction,
// as they describe the registers, not the environment.
//
// With FE_INEXACT unmasked and FE_OVERFLOW raised on entry,
//   { const HeldEnvironment held; std::snprintf(buf, len, "%.3Lf", 0.1L); }
// neither traps nor leaves FE_INEXACT raised: FE_OVERFLOW alone is raised afterwards.
//
// It holds calls to functions the compiler cannot see into, as the platform formatter makes
// them: the compiler may move inlined arithmetic across the scope's edges.
#pragma once

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__)
#error "the held environment is the x87 environment and MXCSR"
#endif

namespace qefgcvt {

// What fnstenv stores, 28 bytes in the 32-bit layout that both targets use.
struct X87Environment {
    uint16_t control;
    uint16_t control_unused;
    uint16_t status;
    uint16_t status_unused;
    uint32_t tags;
    uint32_t last_instruction_and_operand[4];  // pointers and opcode, 4 doublewords
};
static_assert(sizeof(X87Environment) == 28, "the layout fnstenv and fldenv use");

inline constexpr uint16_t kX87ExceptionBits = 0x003F;  // control word masks, status word flags
// Status word bits 0-7: the six flags, the stack fault and the exception summary, all that
// fnclex clears.
inline constexpr uint16_t kX87FlagBits = 0x00FF;
inline constexpr uint16_t kStackTopBits = 0x3800;  // status word bits 11-13: TOP
inline constexpr uint32_t kSseMaskBits = 0x1F80;   // MXCSR bits 7-12: the six exception masks

// Whether MXCSR exists: always on x86_64; on i686 where the processor has SSE, which the
// platform's C library may then set (fesetround sets both rounding fields).
inline bool has_mxcsr() noexcept {
#if defined(__x86_64__) || defined(__SSE__)
    return true;
#else
    return __builtin_cpu_supports("sse");
#endif
}

class HeldEnvironment {
public:
    HeldEnvironment() noexcept : sse_(has_mxcsr()) {
        __asm__ volatile("fnstcw %0\n\tfnstsw %1" : "=m"(control_), "=m"(status_) : : "memory");
        const uint16_t masked = control_ | kX87ExceptionBits;
        __asm__ volatile("fldcw %0" : : "m"(masked) : "memory");
        if (sse_) {
            __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_) : : "memory");
            const uint32_t held = mxcsr_ | kSseMaskBits;
            __asm__ volatile("ldmxcsr %0" : : "m"(held) : "memory");
        }
    }

    // The x87 part costs a control word load when the scope raised no new flag, a clear besides
    // when the caller had none raised, and a whole environment's store and load otherwise.
    ~HeldEnvironment() {
        uint16_t status;
        __asm__ volatile("fnstsw %0" : "=m"(status) : : "memory");
        if (((status ^ status_) & kX87FlagBits) == 0) {
            __asm__ volatile("fldcw %0" : : "m"(control_) : "memory");
        } else if ((status_ & kX87FlagBits) == 0) {
            __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(control_) : "memory");
        } else {
            restore_raised_flags();
        }
        if (sse_) __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_) : "memory");
    }

    HeldEnvironment(const HeldEnvironment&) = delete;
    HeldEnvironment& operator=(const HeldEnvironment&) = delete;

private:
    // The saved control word and flags through the whole environment, the only way to raise
    // flags; the stack top and tags stay as they are.
    void restore_raised_flags() const noexcept {
        X87Environment current;
        __asm__ volatile("fnstenv %0" : "=m"(current) : : "memory");
        current.control = control_;
        current.status = static_cast<uint16_t>((status_ & ~kStackTopBits) |
                                               (current.status & kStackTopBits));
        __asm__ volatile("fldenv %0" : : "m"(current) : "memory");
    }

    uint16_t control_;
    uint16_t status_;
    uint32_t mxcsr_ = 0;
    bool sse_;
};

}  // namespace qefgcvt
