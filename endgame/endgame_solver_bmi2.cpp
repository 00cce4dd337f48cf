// The plain alpha-beta built with POPCNT, BMI and BMI2; called only on a processor that has them
// (see endgame_solver.h).
#include "endgame/endgame_solver_body.h"

#if !defined(__BMI2__) || !defined(__POPCNT__)
#error "this file is built with -mpopcnt -mbmi -mbmi2"
#endif

namespace endgame::solver {
namespace {

int Bmi2AlphaBeta(uint64_t p, uint64_t o, TSquareList squares, int e, int alpha, int beta,
                  bool lastWasMove, uint64_t& calls)
{
    return Solve(p, o, squares, e, alpha, beta, lastWasMove, calls);
}

} // namespace

const TAlphaBeta bmi2::AlphaBeta = Bmi2AlphaBeta;

} // namespace endgame::solver
