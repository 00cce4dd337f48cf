#include "engine/gameboard.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int Black = 1;
constexpr int White = 2;
constexpr int NoSquare = -1;

// The twelve cells missing from the Octo board, as indices on the 10 x 10 grid.
constexpr int OctoRemoved[12] = {0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99};

int FloorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool IsKnownVariant(int variant)
{
    return variant >= 0 && variant <= 2;
}

// Where a square goes under a transform; every board is square, so one size serves.
void TransformSquare(int kind, int n, int x, int y, int& tx, int& ty)
{
    switch (kind) {
    case 0:
        tx = y;
        ty = x;
        break;
    case 1:
        tx = n - 1 - y;
        ty = n - 1 - x;
        break;
    default:
        tx = n - 1 - x;
        ty = n - 1 - y;
        break;
    }
}

} // namespace

TGameBoard::TGameBoard()
    : BoardColor(0xFF9900), CornerColor(0x660000), MarginColor(0xCCFFFF), LineColor(0),
      BlackColor(0), WhiteColor(0xFFFFFF)
{
    std::memset(Boards, 0, sizeof Boards);
    std::memset(Moves, 0, sizeof Moves);
    std::memset(Sides, 0, sizeof Sides);
    std::memset(Counts, 0, sizeof Counts);
    for (int i = 0; i < 10; ++i) {
        ColumnLabels[0][i] = std::string(1, char('A' + i));
        ColumnLabels[1][i] = std::string(1, char('a' + i));
        RowLabels[0][i] = RowLabels[1][i] = std::to_string(i + 1);
    }
    const int32_t empty[MaxCells] = {};
    LoadBoard(0, empty, Black);
}

TGameBoard::~TGameBoard() = default;

int TGameBoard::SquaresOf(int variant)
{
    switch (variant) {
    case 0:
        return 64;
    case 1:
        return 100;
    default:
        return 88;
    }
}

bool TGameBoard::IsRemovedOctoCell(int index)
{
    return std::find(std::begin(OctoRemoved), std::end(OctoRemoved), index) !=
           std::end(OctoRemoved);
}

void TGameBoard::StartRecord(int variant, int setup)
{
    Current = 0;
    MoveCount = 0;
    StartEmpties = 0;
    Variant = variant;
    Setup = setup;
}

void TGameBoard::SetDimensions(int variant)
{
    Width = Height = SideOf(variant);
}

void TGameBoard::NewGame(int variant, int setup)
{
    // An unknown board would leave nothing sensible to draw or save; keep the current game.
    if (!IsKnownVariant(variant)) return;
    StartRecord(variant, setup);
    if (EditMode) return;

    int32_t* board = Boards[0];
    std::fill(board, board + MaxCells, 0);
    PlacementPhase = false;
    SetDimensions(variant);
    if (variant == 2)
        for (int cell : OctoRemoved) board[cell] = NoSquare;

    const int squares = SquaresOf(variant);
    if (setup == 0 || setup == 1) {
        const int l = Width / 2 - 1; // left column and top row of the centre block
        const int tl = l * Width + l, tr = tl + 1, bl = tl + Width, br = bl + 1;
        if (setup == 0) {
            board[tl] = White;
            board[tr] = Black;
            board[bl] = Black;
            board[br] = White;
        } else {
            board[tl] = Black;
            board[tr] = Black;
            board[bl] = White;
            board[br] = White;
        }
        StartEmpties = squares - 4;
        Counts[0][0] = Counts[0][1] = 2;
    } else {
        StartEmpties = squares;
        Counts[0][0] = Counts[0][1] = 0;
        PlacementPhase = true;
    }
    Sides[0] = Black;
    GameOver = false;
}

void TGameBoard::LoadBoard(int variant, const int32_t* cells, int colour)
{
    if (EditMode || !IsKnownVariant(variant)) return;
    StartRecord(variant, -1);
    Counts[0][0] = Counts[0][1] = 0;
    SetDimensions(variant);

    int32_t* board = Boards[0];
    std::fill(board, board + MaxCells, 0);
    for (int i = 0; i < Width * Height; ++i) {
        int32_t v = cells[i];
        if (variant == 2 && IsRemovedOctoCell(i))
            v = NoSquare;
        else if (v != Black && v != White)
            v = 0; // anything else the caller hands over is an empty square
        board[i] = v;
        if (v == Black) ++Counts[0][0];
        if (v == White) ++Counts[0][1];
        if (v == 0) ++StartEmpties;
    }
    PlacementPhase = StartEmpties == SquaresOf(variant);

    if (LegalMoveCount(colour) > 0) {
        Sides[0] = colour;
        GameOver = false;
    } else if (LegalMoveCount(3 - colour) > 0) {
        Sides[0] = 3 - colour;
        GameOver = false;
    } else {
        // Nobody can move; the preferred colour stays on the turn marker.
        Sides[0] = colour;
        GameOver = true;
    }
}

bool TGameBoard::CanPlay(int x, int y, int colour) const
{
    if (!OnBoard(x, y)) return false;
    const int32_t* board = Boards[Current];
    if (board[y * Width + x] != 0) return false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            if (FlipsInDirection(board, x, y, dx, dy, colour) > 0) return true;
        }
    return false;
}

// The discs that a disc of colour at (x, y) would turn in one direction: the run of opposing
// discs up to the first disc of colour, or none when the run ends at an empty square or the edge.
int TGameBoard::FlipsInDirection(const int32_t* cells, int x, int y, int dx, int dy,
                                 int colour) const
{
    int n = 0;
    x += dx;
    y += dy;
    while (OnBoard(x, y)) {
        const int32_t v = cells[y * Width + x];
        if (v < 1) return 0;
        if (v == colour) return n;
        ++n;
        x += dx;
        y += dy;
    }
    return 0;
}

int TGameBoard::LegalMoveCount(int colour) const
{
    int count = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (CanPlay(x, y, colour)) ++count;
    return count;
}

bool TGameBoard::InCentreBlock(int x, int y) const
{
    return x >= Width / 2 - 1 && x <= Width / 2 && y >= Height / 2 - 1 && y <= Height / 2;
}

void TGameBoard::AppendPosition(const int32_t* cells, int square)
{
    Moves[Current] = square;
    ++Current;
    MoveCount = Current;
    std::memcpy(Boards[Current], cells, sizeof Boards[Current]);
}

int TGameBoard::PlayMove(int x, int y, int colour)
{
    if (!OnBoard(x, y) || (colour != Black && colour != White)) return 0;
    if (Current >= MaxMoves) return 0;
    const int square = y * Width + x;
    if (Boards[Current][square] != 0) return 0;

    int32_t next[MaxCells];
    std::memcpy(next, Boards[Current], sizeof next);
    const int c = colour - 1, o = 2 - colour;

    if (InPlacement()) {
        if (!InCentreBlock(x, y)) return 0;
        next[square] = colour;
        GameOver = false;
        AppendPosition(next, square);
        Sides[Current] = 3 - Sides[Current - 1];
        Counts[Current][c] = Counts[Current - 1][c] + 1;
        Counts[Current][o] = Counts[Current - 1][o];
        return 1;
    }

    int flipped = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int n = FlipsInDirection(next, x, y, dx, dy, colour);
            for (int i = 1; i <= n; ++i) next[(y + i * dy) * Width + (x + i * dx)] = colour;
            flipped += n;
        }
    if (flipped == 0) return 0;

    next[square] = colour;
    GameOver = false;
    AppendPosition(next, square);

    const int mover = Sides[Current - 1];
    if (Current < MaxMoves) {
        if (LegalMoveCount(3 - mover) > 0) {
            Sides[Current] = 3 - mover;
        } else if (LegalMoveCount(mover) > 0) {
            Sides[Current] = mover; // the opponent passes
        } else {
            GameOver = true;
            Sides[Current] = 3 - mover; // the turn marker moves on as after any move
        }
    } else {
        GameOver = true; // a full 10 x 10 board
    }
    Counts[Current][c] = Counts[Current - 1][c] + flipped + 1;
    Counts[Current][o] = Counts[Current - 1][o] - flipped;
    return flipped + 1;
}

int TGameBoard::MoveAt(int n) const
{
    if (n < 0 || n >= MaxMoves) return -1;
    return Moves[n];
}

int TGameBoard::SideToMoveAt(int n) const
{
    if (n >= 0 && n < MaxMoves) return Sides[n];
    // Position 100 is always the end of a full board; its turn follows the last mover.
    if (n == MaxMoves) return 3 - Sides[MaxMoves - 1];
    return 0;
}

int TGameBoard::DiscCountAt(int n, int colour) const
{
    if (n < 0 || n > MaxMoves || (colour != Black && colour != White)) return 0;
    return Counts[n][colour - 1];
}

int TGameBoard::CellAt(int n, int x, int y) const
{
    if (n < 0 || n > MaxMoves || !OnBoard(x, y)) return NoSquare;
    return Boards[n][y * Width + x];
}

std::string TGameBoard::GetMoveString() const
{
    std::string text;
    for (int n = 0; n < MoveCount; ++n) {
        const int side = Sides[n] == White ? 1 : 0;
        text += ColumnLabels[side][Moves[n] % Width];
        text += RowLabels[side][Moves[n] / Width];
    }
    return text;
}

void TGameBoard::GoToMove(int n)
{
    Current = std::clamp(n, 0, static_cast<int>(MoveCount));
}

void TGameBoard::GoBack()
{
    if (Current > 0) --Current;
}

void TGameBoard::GoForward()
{
    if (Current < MoveCount) ++Current;
}

void TGameBoard::GetStartBoard(uint8_t* bytes) const
{
    for (int i = 0; i < Width * Height; ++i) bytes[i] = static_cast<uint8_t>(Boards[0][i]);
}

int TGameBoard::SquareAt(int px, int py) const
{
    if (CellWidth <= 0 || CellHeight <= 0) return -1;
    const int x = FloorDiv(px - LeftMargin, CellWidth);
    const int y = FloorDiv(py - TopMargin, CellHeight);
    if (!OnBoard(x, y) || Boards[0][y * Width + x] == NoSquare) return -1;
    return y * Width + x;
}

void TGameBoard::SetMargins(int top, int left)
{
    TopMargin = top;
    LeftMargin = left;
}

void TGameBoard::SetCellSize(int width, int height)
{
    CellWidth = width;
    CellHeight = height;
    DiscRadius = static_cast<int>(0.4 * std::min(width, height));
}

int TGameBoard::CellShown(int square) const
{
    if (square < 0 || square >= Width * Height) return NoSquare;
    return Boards[EditMode ? EditBoardIndex : Current][square];
}

bool TGameBoard::GuideShown(int square, const std::vector<TSquareMark>& marks) const
{
    if (!GuideOn || EditMode || CellShown(square) != 0) return false;
    for (const TSquareMark& m : marks)
        if (m.Square == square && MarkShown(m)) return false;
    const int x = square % Width, y = square / Width;
    if (InPlacement()) return InCentreBlock(x, y);
    return CanPlay(x, y, SideToMove());
}

bool TGameBoard::MarkShown(const TSquareMark& mark) const
{
    return !EditMode && CellShown(mark.Square) == 0;
}

void TGameBoard::BeginEdit()
{
    EditMode = true;
    std::memcpy(Boards[EditBoardIndex], Boards[Current], sizeof Boards[EditBoardIndex]);
}

void TGameBoard::SetEditCell(int x, int y, int value)
{
    if (!OnBoard(x, y) || value < 0 || value > 2) return;
    int32_t& cell = Boards[EditBoardIndex][y * Width + x];
    if (cell != NoSquare) cell = value;
}

int TGameBoard::GetEditCell(int x, int y) const
{
    if (!OnBoard(x, y)) return NoSquare;
    return Boards[EditBoardIndex][y * Width + x];
}

void TGameBoard::CommitEdit(int colour)
{
    LoadBoard(Variant, Boards[EditBoardIndex], colour);
}

void TGameBoard::Transform(int kind)
{
    const int n = Width;
    int32_t next[MaxCells];
    for (int p = 0; p <= MoveCount; ++p) {
        std::memcpy(next, Boards[p], sizeof next);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int tx, ty;
                TransformSquare(kind, n, x, y, tx, ty);
                next[ty * n + tx] = Boards[p][y * n + x];
            }
        if (p == 0 && Setup != -1 && std::memcmp(next, Boards[0], sizeof next) != 0)
            Setup = -1; // the mirrored start is no longer the setup's own; keep it as a board
        std::memcpy(Boards[p], next, sizeof next);
    }
    for (int m = 0; m < MoveCount; ++m) {
        int tx, ty;
        TransformSquare(kind, n, Moves[m] % n, Moves[m] / n, tx, ty);
        Moves[m] = ty * n + tx;
    }
}

TGameBoard::TRecordCopy TGameBoard::CopyRecord() const
{
    TRecordCopy copy;
    copy.Width = Width;
    copy.Height = Height;
    copy.Current = Current;
    copy.MoveCount = MoveCount;
    copy.StartEmpties = StartEmpties;
    copy.Variant = Variant;
    copy.Setup = Setup;
    copy.GameOver = GameOver;
    copy.PlacementPhase = PlacementPhase;
    const int positions = std::clamp(MoveCount + 1, 1, MaxMoves + 1);
    copy.Positions.assign(&Boards[0][0], &Boards[0][0] + positions * MaxCells);
    copy.Moves.assign(Moves, Moves + MaxMoves);
    copy.Sides.assign(Sides, Sides + MaxMoves);
    copy.Counts.assign(&Counts[0][0], &Counts[0][0] + (MaxMoves + 1) * 2);
    return copy;
}

void TGameBoard::RestoreRecord(const TRecordCopy& copy)
{
    if (EditMode || copy.Positions.empty() || copy.Positions.size() % MaxCells != 0 ||
        copy.Moves.size() != MaxMoves || copy.Sides.size() != MaxMoves ||
        copy.Counts.size() != (MaxMoves + 1) * 2)
        return;
    Width = copy.Width;
    Height = copy.Height;
    MoveCount = copy.MoveCount;
    Current = copy.Current;
    StartEmpties = copy.StartEmpties;
    Variant = copy.Variant;
    Setup = copy.Setup;
    GameOver = copy.GameOver;
    PlacementPhase = copy.PlacementPhase;
    std::copy(copy.Positions.begin(), copy.Positions.end(), &Boards[0][0]);
    std::copy(copy.Moves.begin(), copy.Moves.end(), Moves);
    std::copy(copy.Sides.begin(), copy.Sides.end(), Sides);
    std::copy(copy.Counts.begin(), copy.Counts.end(), &Counts[0][0]);
}
