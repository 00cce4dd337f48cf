#include "engine/instructionset.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace instructionset {
namespace {

std::atomic<bool> Bmi2Allowed{true};

#if defined(__x86_64__) || defined(__i386__)
// AMD processors before Zen 3 (family 19h) run pdep and pext as slow microcode.
bool FastPdepPext()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return false;
    const bool amd = b == 0x68747541 && d == 0x69746e65 && c == 0x444d4163; // "AuthenticAMD"
    if (!amd) return true;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const unsigned base = (a >> 8) & 0xF;
    const unsigned family = base == 0xF ? base + ((a >> 20) & 0xFF) : base;
    return family >= 0x19;
}
#endif

bool ProcessorSuitsBmi2()
{
#if defined(__x86_64__) || defined(__i386__)
    // AVX2 too: the exact solver's build finds moves four directions at a time (every processor
    // with fast BMI2 has it, and the check includes the system's support of its registers).
    static const bool suits = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
                              __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2") &&
                              FastPdepPext();
    return suits;
#else
    return false;
#endif
}

} // namespace

void AllowBmi2(bool allowed)
{
    Bmi2Allowed = allowed;
}

bool UseBmi2()
{
    return Bmi2Allowed && ProcessorSuitsBmi2();
}

} // namespace instructionset
