#pragma once

#include "solver/exactsolver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TGameBoard;

// Everything of the exact analysis that depends on the board: which boards have a solver, how a
// position of the engine becomes the solver's, and the square numbering between the two. The
// worker, the cache, the review and the windows above it see only positions and board squares
// (y * width + x), so another board's solver plugs in here alone.
namespace analysis {

// One position of any board as the engine holds it.
struct TBoardPosition {
    int Variant = 0;
    std::array<int32_t, 100> Cells{}; // y * width + x: 0 empty, 1 black, 2 white, -1 no square
    int Side = 1;                     // colour to move
};

// Position n of the engine's record.
TBoardPosition PositionAt(const TGameBoard& engine, int n);

// Whether positions of this board can be solved.
bool Solvable(int variant);

int EmptiesOf(const TBoardPosition& position);

// A key that tells positions apart: the board line of the position.
std::string KeyOf(const TBoardPosition& position);

// The exact score of every legal move of a solvable position, squares as the board numbers them.
exact::TSolveResult SolveAllMoves(exact::TExactSolver& solver, const TBoardPosition& position,
                                  exact::TCountRule rule,
                                  const std::function<void(const exact::TMoveScore&)>& onMove);

// A score as the board and the review show it: "+4", "0", "-2".
std::string ScoreText(int score);

} // namespace analysis
