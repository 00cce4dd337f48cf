#include "session/movelines.h"

#include "engine/gameboard.h"

namespace {

std::string LineNumber(int index)
{
    std::string n = std::to_string(index);
    return index < 10 ? " " + n : n;
}

} // namespace

bool PassFollows(const TGameBoard& engine, int n)
{
    if (n < 1) return false;
    const bool gameEndsHere = engine.IsGameOverAt(n);
    return !gameEndsHere && engine.SideToMoveAt(n) == engine.SideToMoveAt(n - 1);
}

std::vector<TMoveLine> BuildMoveLines(const TGameBoard& engine)
{
    std::vector<TMoveLine> lines;
    lines.push_back({TMoveLine::Start, 0, -1, 0});
    for (int n = 0; n < engine.GetMoveCount(); ++n) {
        if (static_cast<int>(lines.size()) >= MaxMoveLines) break;
        lines.push_back({TMoveLine::Move, n + 1, engine.MoveAt(n), engine.SideToMoveAt(n)});
        if (PassFollows(engine, n + 1) && static_cast<int>(lines.size()) < MaxMoveLines)
            lines.push_back({TMoveLine::Pass, n + 1, -1, 0});
    }
    return lines;
}

std::string MoveLineText(int index, const std::string& label)
{
    return LineNumber(index) + ": " + label;
}

std::string PassLineText(int index)
{
    return LineNumber(index) + ":パス";
}

std::string StartLineText()
{
    return "開始";
}

std::string SquareLabel(const TGameBoard& engine, int square, int colour)
{
    const int w = engine.GetWidth();
    if (square < 0 || square >= w * engine.GetHeight()) return std::string();
    const char column = static_cast<char>((colour == 2 ? 'a' : 'A') + square % w);
    return std::string(1, column) + std::to_string(square / w + 1);
}
