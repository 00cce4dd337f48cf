#include "boardstring.h"

#include "gameboard.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int CellOfChar(char c)
{
    switch (c) {
    case 'X':
        return 1;
    case 'O':
        return 2;
    case '-':
    case '.':
        return 0;
    case '#':
        return -1;
    default:
        return -2;
    }
}

} // namespace

bool ParseBoardText(std::string_view text, TBoardText& out)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    std::size_t count = 0;
    while (count < text.size() && count < 100 && CellOfChar(text[count]) != -2) ++count;
    // A 64-cell board is followed by blanks or the side letter; a run of 100 cells is 10 x 10.
    // The side letter itself is a cell character, so it is taken off the run's end.
    std::size_t cells = 0;
    if (count >= 100 && text.size() > 100)
        cells = 100;
    else if (count >= 64 && count <= 65)
        cells = 64;
    else
        return false;

    std::string_view rest = text.substr(cells);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return false;
    int side = 0;
    if (rest.front() == 'X')
        side = 1;
    else if (rest.front() == 'O')
        side = 2;
    else
        return false;
    rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() != ';') return false;

    TBoardText board;
    board.SideToMove = side;
    bool anyRemoved = false;
    bool removedElsewhere = false;
    bool allCorners = true;
    for (std::size_t i = 0; i < cells; ++i) {
        const int cell = CellOfChar(text[i]);
        board.Cells[i] = cell;
        const bool corner = cells == 100 && TGameBoard::IsRemovedOctoCell(int(i));
        if (cell == -1) {
            anyRemoved = true;
            if (!corner) removedElsewhere = true;
        } else if (corner) {
            allCorners = false;
        }
    }
    if (removedElsewhere || (anyRemoved && !allCorners)) return false;
    board.Variant = cells == 64 ? 0 : (anyRemoved ? 2 : 1);
    out = board;
    return true;
}

std::string FormatBoardText(const TBoardText& board)
{
    const int squares = board.Variant == 0 ? 64 : 100;
    std::string line;
    line.reserve(squares + 3);
    for (int i = 0; i < squares; ++i) {
        const int cell = board.Cells[i];
        line += cell == 1 ? 'X' : cell == 2 ? 'O' : cell < 0 ? '#' : '-';
    }
    line += ' ';
    line += board.SideToMove == 2 ? 'O' : 'X';
    line += ';';
    return line;
}

TBoardText BoardTextAt(const TGameBoard& engine, int n)
{
    TBoardText board;
    board.Variant = engine.GetVariant();
    const int w = engine.GetWidth();
    for (int s = 0; s < w * engine.GetHeight(); ++s)
        board.Cells[s] = engine.CellAt(n, s % w, s / w);
    board.SideToMove = engine.SideToMoveAt(n);
    return board;
}
