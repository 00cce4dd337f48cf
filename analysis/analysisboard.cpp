#include "analysis/analysisboard.h"

#include "engine/boardstring.h"
#include "engine/gameboard.h"

namespace analysis {

namespace {

constexpr int Side8 = 8;

exact::TPosition8 Position8(const TBoardPosition& position)
{
    exact::TPosition8 p;
    for (int s = 0; s < Side8 * Side8; ++s) {
        const int32_t cell = position.Cells[s];
        if (cell == position.Side)
            p.Mover |= uint64_t{1} << s;
        else if (cell == 3 - position.Side)
            p.Opponent |= uint64_t{1} << s;
    }
    return p;
}

} // namespace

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
    return variant == 0;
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
    // The 8 x 8 solver numbers its squares y * 8 + x, as the Standard board does.
    return solver.SolveAll(Position8(position), rule, onMove);
}

std::string ScoreText(int score)
{
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

} // namespace analysis
