#include "analysis/analysisboard.h"

#include "engine/boardstring.h"
#include "engine/gameboard.h"

namespace analysis {

TBoardPosition PositionAt(const TGameBoard& engine, int n)
{
    const TBoardText text = BoardTextAt(engine, n);
    TBoardPosition position;
    position.Variant = text.Variant;
    std::copy(std::begin(text.Cells), std::end(text.Cells), position.Cells.begin());
    position.Side = text.SideToMove;
    return position;
}

bool Solvable(int variant)
{
    return variant >= 0 && variant <= 2;
}

int EmptiesOf(const TBoardPosition& position)
{
    const int squares = TGameBoard::SideOf(position.Variant) * TGameBoard::SideOf(position.Variant);
    int empties = 0;
    for (int s = 0; s < squares; ++s) empties += position.Cells[s] == 0;
    return empties;
}

std::string KeyOf(const TBoardPosition& position)
{
    TBoardText text;
    text.Variant = position.Variant;
    std::copy(position.Cells.begin(), position.Cells.end(), text.Cells);
    text.SideToMove = position.Side;
    return FormatBoardText(text);
}

exact::TSolveResult SolveAllMoves(exact::TExactSolver& solver, const TBoardPosition& position,
                                  exact::TCountRule rule,
                                  const std::function<void(const exact::TMoveScore&)>& onMove)
{
    // The solvers number their squares y * 8 + x and y * 10 + x, as the boards do.
    if (position.Variant != 0) {
        const exact::TBoard10 board =
            position.Variant == 2 ? exact::TBoard10::Octo : exact::TBoard10::Perfect;
        return solver.SolveAll(
            exact::PositionFromCells(board, position.Cells.data(), position.Side), rule, onMove);
    }
    return solver.SolveAll(exact::PositionFromCells(position.Cells.data(), position.Side), rule,
                           onMove);
}

std::string ScoreText(int score)
{
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

} // namespace analysis
