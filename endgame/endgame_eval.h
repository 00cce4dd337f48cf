#pragma once

#include <cstdint>

// The static evaluation that orders moves near the root of the endgame search. It scores a
// position from X's side, higher being better for X, and works on the search's 91-cell board
// ('|' border, '.' empty, 'X', 'O'; column c and row r at cell r * 9 + c) with four per-cell
// scratch arrays A, B, C and D of signed bytes that wrap.
//
// Each evaluation clears cells 10 to 80 of the arrays; the border cells outside are cleared only
// by Reset, at the start of a search, and then gather what the line scans add there over the
// whole search, as the cell-by-cell scan does. One search evaluates its positions in the order it
// meets them.
//
// The line scans, the bulk of the work, are done on bitboards for all lines of a direction at
// once, and the passes over the cells sixteen cells at a time; both give every cell exactly what
// walking the lines and cells one by one gives it.
namespace endgame {

class TOrderingEvaluator {
public:
    static constexpr int CellCount = 91;
    // The passes over the cells take sixteen at a time, cells 0 to 95; the scratch arrays have
    // room around them for the neighbours of those cells.
    static constexpr int ChunkCells = 96, Pad = 16, PaddedCells = Pad + ChunkCells + Pad;

    TOrderingEvaluator();
    TOrderingEvaluator(const TOrderingEvaluator&) = delete;
    TOrderingEvaluator& operator=(const TOrderingEvaluator&) = delete;
    void Reset();
    // The position as bitboards (bit y * 8 + x), x the discs of X.
    int Evaluate(uint64_t x, uint64_t o);

private:
    void FillBoard(uint64_t x, uint64_t o);
    void ScanLines(uint64_t x, uint64_t o);
    // The single-bit boards the line scans give, to be counted together: the discs beside an
    // empty square along a row or column (weight 8) and along a diagonal (4), per direction the
    // ends of flippable runs by the empty square (B gains 2), and the empty squares next to a
    // flippable run of O (A gains 1, X closes it) and of X (B gains 1).
    struct TLineGifts {
        uint64_t Straight[4] = {}, Diagonal[4] = {}, RunEnds[4] = {};
        uint64_t XCloses[8] = {}, OCloses[8] = {};
    };
    void ScanDirection(int direction, uint64_t x, uint64_t o, TLineGifts& gifts);
    void AddLineEnds(uint64_t x, uint64_t o);
    // Every walk of the corner term starts on a square and ends on the first border cell it
    // meets, and every cell next to a square is a cell of the board, so no index leaves 0..90.
    char At(int p) const { return Board[p]; }
    static int Read(const int8_t* cells, int p) { return cells[p]; }
    int SkipRun(int p, int step, char v) const;
    int CornerTerm() const;
    int Run(int c, int s) const;
    int Take(int c, int s, char me, bool& finished) const;
    int Side(int c, int s, char me) const;
    void SpreadEmpties(int8_t* w, int8_t* s);
    void WeighDiscs();
    int EmptyTerms(const int8_t* w, const int8_t* s) const;
    void SpreadDiscs();
    int DiscTerms(char colour, const int8_t* s) const;

    alignas(16) char BoardCells[PaddedCells];
    alignas(16) int8_t ACells[PaddedCells] = {}, BCells[PaddedCells] = {};
    alignas(16) int8_t CCells[PaddedCells] = {}, DCells[PaddedCells] = {};
    // What each cell gives its neighbours in a spread pass; zero outside cells 0 to 95.
    alignas(16) int8_t SideCells[PaddedCells] = {}, DiagonalCells[PaddedCells] = {};
    char* const Board = BoardCells + Pad;
    int8_t* const A = ACells + Pad;
    int8_t* const B = BCells + Pad;
    int8_t* const C = CCells + Pad;
    int8_t* const D = DCells + Pad;
    int8_t* const SideAmounts = SideCells + Pad;
    int8_t* const DiagonalAmounts = DiagonalCells + Pad;

    // The bit planes of what the line scans give the squares: A reaches 51, B 8.
    static constexpr int APlanes = 6, BPlanes = 4;
    uint64_t Marks1 = 0, Marks3 = 0; // discs whose A gets bit 0, and bits 0 and 1
};

} // namespace endgame
