#include "endgame/endgame_solver.h"

#include "endgame/endgame_solver_body.h"

#if defined(VELMORA_ENDGAME_BMI2)
#include <cpuid.h>
#endif

namespace endgame::solver {
namespace {

bool Bmi2Allowed = true;

#if defined(VELMORA_ENDGAME_BMI2)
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

bool ProcessorSuitsBmi2Build()
{
#if defined(VELMORA_ENDGAME_BMI2)
    static const bool suits = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
                              __builtin_cpu_supports("bmi2") && FastPdepPext();
    return suits;
#else
    return false;
#endif
}

TAlphaBeta Chosen()
{
    return Bmi2Allowed && bmi2::AlphaBeta && ProcessorSuitsBmi2Build() ? bmi2::AlphaBeta
                                                                       : plain::AlphaBeta;
}

} // namespace

#if !defined(VELMORA_ENDGAME_BMI2)
const TAlphaBeta bmi2::AlphaBeta = nullptr;
#endif

int plain::AlphaBeta(uint64_t p, uint64_t o, TSquareList squares, int e, int alpha, int beta,
                     bool lastWasMove, uint64_t& calls)
{
    return Solve(p, o, squares, e, alpha, beta, lastWasMove, calls);
}

int AlphaBeta(uint64_t p, uint64_t o, TSquareList squares, int e, int alpha, int beta,
              bool lastWasMove, uint64_t& calls)
{
    return Chosen()(p, o, squares, e, alpha, beta, lastWasMove, calls);
}

void AllowBmi2Build(bool allowed)
{
    Bmi2Allowed = allowed;
}

bool UsesBmi2Build()
{
    return Chosen() == bmi2::AlphaBeta;
}

} // namespace endgame::solver
