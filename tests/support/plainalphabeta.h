#pragma once

#include "engine/boardstring.h"
#include "solver/exactsolver.h"

#include <cstdint>
#include <vector>

// A plain alpha-beta on an array of cells, for holding the exact solver to: any of the three
// boards, moves tried in square order, no table, no ordering, nothing clever, so that it is
// obviously right (and slow). Tests and benchmarks only.
namespace exact::plain {

struct TCells {
    int Variant = 0;       // 0 Standard, 1 Perfect, 2 Octo
    int8_t Cell[100] = {}; // y * side + x: 0 empty, 1 the side to move, 2 the other, -1 removed
};

// A board line's position as the side to move sees it.
TCells CellsOf(const TBoardText& board);

// The exact final difference for the side to move, within (alpha, beta) fail-hard.
int Solve(const TCells& position, TCountRule rule, int alpha = -101, int beta = 101,
          uint64_t* nodes = nullptr);

struct TScores {
    TRootKind Kind = TRootKind::Moves;
    int Score = 0;                 // the best move's, or the value after the pass, or the final
    std::vector<TMoveScore> Moves; // every legal move in square order, each exact
};

// Every legal move's exact score, each searched with a full window.
TScores ScoreEveryMove(const TCells& position, TCountRule rule);

} // namespace exact::plain
