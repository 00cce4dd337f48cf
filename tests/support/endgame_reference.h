#pragma once

#include "endgame/endgame.h"

#include <cstdint>
#include <cstdio>

// The endgame search written step by step on the 91-cell board, kept as the yardstick of the fast
// search in endgame.cpp: both must visit the same tree in the same order with the same values, so
// they choose the same move and count the same calls of each routine. It has a static state of
// its own and builds into the tests and the benchmarks only, never into the program.
namespace endgame_reference {

// As endgame::Search: the search-board cell of the chosen move, or -1.
int Search(const int32_t* squares, bool swapColours);
void RequestStop();
endgame::TSearchCounts LastSearchCounts();
void SetPoolLimit(int nodes);
int PoolLimit();
void SetDiagnosticOutput(std::FILE* out);

// The static evaluation alone, from the side of black ('X') on the 64 squares given row by row,
// its scratch carried on from the previous call as within one search; ResetEvaluation starts
// afresh as a search does.
int Evaluate(const int32_t* squares);
void ResetEvaluation();

} // namespace endgame_reference
