// The exact solver's search for the plain instruction set.
#include "solver/board10.h"
#include "solver/exactsolver_board8.h"
#include "solver/exactsolver_search.h"

namespace exact::detail {

int PlainSearch(TThreadState& state, uint64_t p, uint64_t o, int alpha, int beta)
{
    return TSearch<TBoard8>(state).Root(p, o, alpha, beta);
}

int PlainSearchPerfect(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta)
{
    return TSearch<TBoardPerfect>(state).Root(p, o, alpha, beta);
}

int PlainSearchOcto(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta)
{
    return TSearch<TBoardOcto>(state).Root(p, o, alpha, beta);
}

#if !defined(VELMORA_ENDGAME_BMI2)
const TSearchEntry Bmi2Search = nullptr;
const TWideSearchEntry Bmi2SearchPerfect = nullptr;
const TWideSearchEntry Bmi2SearchOcto = nullptr;
#endif

} // namespace exact::detail
