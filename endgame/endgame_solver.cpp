#include "endgame/endgame_solver.h"

#include "endgame/endgame_solver_body.h"

#include "engine/instructionset.h"

namespace endgame::solver {
namespace {

TAlphaBeta Chosen()
{
    return bmi2::AlphaBeta && instructionset::UseBmi2() ? bmi2::AlphaBeta : plain::AlphaBeta;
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
    instructionset::AllowBmi2(allowed);
}

bool UsesBmi2Build()
{
    return Chosen() == bmi2::AlphaBeta;
}

} // namespace endgame::solver
