// The exact solver's search built with POPCNT, BMI and BMI2; taken only on a processor that runs
// them fast (the same test as the endgame search's build, see endgame_solver.h).
#include "solver/board10.h"
#include "solver/exactsolver_board8.h"
#include "solver/exactsolver_search.h"

#if !defined(__BMI2__) || !defined(__POPCNT__)
#error "this file is built with -mpopcnt -mbmi -mbmi2"
#endif

namespace exact::detail {
namespace {

int Bmi2Entry(TThreadState& state, uint64_t p, uint64_t o, int alpha, int beta)
{
    return TSearch<TBoard8>(state).Root(p, o, alpha, beta);
}

template <class B>
int Bmi2WideEntry(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta)
{
    return TSearch<B>(state).Root(p, o, alpha, beta);
}

} // namespace

const TSearchEntry Bmi2Search = Bmi2Entry;
const TWideSearchEntry Bmi2SearchPerfect = Bmi2WideEntry<TBoardPerfect>;
const TWideSearchEntry Bmi2SearchOcto = Bmi2WideEntry<TBoardOcto>;

} // namespace exact::detail
