#include "endgame/endgame_eval.h"

#include "endgame/endgame.h"
#include "engine/endgame_bits.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace endgame {
namespace {

constexpr char Border = '|';
constexpr char Empty = '.';
constexpr char XDisc = 'X';
constexpr char ODisc = 'O';

constexpr int FirstSquareCell = 10;
constexpr int LastSquareCell = 80;

// Square tables, row by row from A1.
using TSquareTable = std::array<int, 64>;
constexpr TSquareTable FrontierWeight = {
    0, 6, 4, 5, 5, 4, 6, 0, //
    6, 6, 5, 5, 5, 5, 6, 6, //
    4, 5, 5, 4, 4, 5, 5, 4, //
    5, 5, 4, 4, 4, 4, 5, 5, //
    5, 5, 4, 4, 4, 4, 5, 5, //
    4, 5, 5, 4, 4, 5, 5, 4, //
    6, 6, 5, 5, 5, 5, 6, 6, //
    0, 6, 4, 5, 5, 4, 6, 0, //
};
constexpr TSquareTable MobilityBonus = {
    7, 0, 7, 6, 6, 7, 0, 7, //
    0, 0, 5, 6, 6, 5, 0, 0, //
    7, 5, 6, 7, 7, 6, 5, 7, //
    6, 6, 7, 7, 7, 7, 6, 6, //
    6, 6, 7, 7, 7, 7, 6, 6, //
    7, 5, 6, 7, 7, 6, 5, 7, //
    0, 0, 5, 6, 6, 5, 0, 0, //
    7, 0, 7, 6, 6, 7, 0, 7, //
};
constexpr TSquareTable FrontierPenalty = {
    0,  18, 14, 16, 16, 14, 18, 0,  //
    18, 20, 16, 14, 14, 16, 20, 18, //
    14, 16, 16, 14, 14, 16, 16, 14, //
    16, 14, 14, 14, 14, 14, 14, 16, //
    16, 14, 14, 14, 14, 14, 14, 16, //
    14, 16, 16, 14, 14, 16, 16, 14, //
    18, 20, 16, 14, 14, 16, 20, 18, //
    0,  18, 14, 16, 16, 14, 18, 0,  //
};

// A square table in the layout of the scratch arrays, zero on the border cells; its cell 0 is
// at Pad.
using TCellTable = std::array<int8_t, TOrderingEvaluator::PaddedCells>;

constexpr TCellTable CellTable(const TSquareTable& squares)
{
    TCellTable cells{};
    for (int sq = 0; sq < 64; ++sq)
        cells[TOrderingEvaluator::Pad + CellOf(sq % 8, sq / 8)] = static_cast<int8_t>(squares[sq]);
    return cells;
}
constexpr TCellTable FrontierWeightCells = CellTable(FrontierWeight);
constexpr TCellTable MobilityBonusCells = CellTable(MobilityBonus);
constexpr TCellTable FrontierPenaltyCells = CellTable(FrontierPenalty);

const int8_t* AtCell0(const TCellTable& table)
{
    return table.data() + TOrderingEvaluator::Pad;
}

// Corners with the two edge steps leaving them.
struct TCorner {
    int Cell;
    int Step1;
    int Step2;
};
constexpr TCorner Corners[4] = {{10, 1, 9}, {73, 1, -9}, {17, -1, 9}, {80, -1, -9}};

char Opponent(char me)
{
    return me == XDisc ? ODisc : XDisc;
}

void Add(int8_t* cells, int p, int amount)
{
    cells[p] = static_cast<int8_t>(cells[p] + amount);
}

using bits::Bit;
using bits::Count;
using bits::TBits;

constexpr TBits FileA = 0x0101010101010101, FileH = FileA << 7;
constexpr TBits Rank1 = 0xFF, Rank8 = Rank1 << 56;

// The scans run along rows (weight 8), columns (8) and the two diagonal directions (4), each line
// from the square with the lowest bit, and cover only the diagonals of three squares or more.
// Shift is the step between neighbours in bits; HasNext and HasPrev are the squares of scanned
// lines with a neighbour after and before them on the same line.
struct TDirection {
    int Shift;
    int Weight;
    TBits Lines;
    TBits HasNext;
    TBits HasPrev;
};

constexpr TBits DiagonalSquares(int dx)
{
    TBits b = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int x = sq % 8, y = sq / 8, d = dx > 0 ? x - y : x + y - 7;
        if (d >= -5 && d <= 5) b |= Bit(sq);
    }
    return b;
}
constexpr TBits DownDiagonals = DiagonalSquares(1); // towards the lower right
constexpr TBits UpDiagonals = DiagonalSquares(-1);  // towards the lower left

constexpr int DirectionCount = 4;
constexpr TDirection Directions[DirectionCount] = {
    {1, 8, ~TBits{0}, ~FileH, ~FileA},
    {8, 8, ~TBits{0}, ~Rank8, ~Rank1},
    {9, 4, DownDiagonals, DownDiagonals & ~FileH & ~Rank8, DownDiagonals & ~FileA & ~Rank1},
    {7, 4, UpDiagonals, UpDiagonals & ~FileA & ~Rank8, UpDiagonals & ~FileH & ~Rank1},
};

// Each scanned line with its squares, its first and last square, the border cells before and
// after it, and its weight.
struct TLineEnds {
    TBits Squares;
    TBits First;
    TBits Last;
    uint8_t Before;
    uint8_t After;
    uint8_t Weight;
};
constexpr int LineCount = 38;

constexpr std::array<TLineEnds, LineCount> MakeLineEnds()
{
    std::array<TLineEnds, LineCount> lines{};
    int n = 0;
    const int cellSteps[DirectionCount] = {1, 9, 10, 8};
    for (int dir = 0; dir < DirectionCount; ++dir)
        for (int sq = 0; sq < 64; ++sq) {
            const TDirection& d = Directions[dir];
            // A line starts at a scanned square without a neighbour before it.
            if ((d.Lines & Bit(sq)) == 0 || (d.HasPrev & Bit(sq)) != 0) continue;
            TLineEnds& line = lines[n++];
            int last = sq;
            line.Squares = Bit(sq);
            while ((d.HasNext & Bit(last)) != 0) line.Squares |= Bit(last += d.Shift);
            line.First = Bit(sq);
            line.Last = Bit(last);
            line.Before = static_cast<uint8_t>(CellOf(sq % 8, sq / 8) - cellSteps[dir]);
            line.After = static_cast<uint8_t>(CellOf(last % 8, last / 8) + cellSteps[dir]);
            line.Weight = static_cast<uint8_t>(d.Weight);
        }
    return lines;
}
constexpr std::array<TLineEnds, LineCount> LineEnds = MakeLineEnds();

// The squares of c reached from seed by stepping back (towards lower bits) through c, and forward.
inline TBits FillBack(TBits seed, TBits c, const TDirection& d)
{
    const int k = d.Shift;
    const TBits p1 = c & d.HasNext, p2 = p1 & (p1 >> k), p4 = p2 & (p2 >> 2 * k);
    seed |= p1 & (seed >> k);
    seed |= p2 & (seed >> 2 * k);
    return seed | (p4 & (seed >> 4 * k));
}
inline TBits FillForward(TBits seed, TBits c, const TDirection& d)
{
    const int k = d.Shift;
    const TBits p1 = c & d.HasPrev, p2 = p1 & (p1 << k), p4 = p2 & (p2 << 2 * k);
    seed |= p1 & (seed << k);
    seed |= p2 & (seed << 2 * k);
    return seed | (p4 & (seed << 4 * k));
}

// Bit-sliced counting: plane k of a count holds bit k of every square's number.
inline void CountFour(const TBits (&in)[4], TBits (&out)[3])
{
    const TBits s1 = in[0] ^ in[1], c1 = in[0] & in[1], s2 = in[2] ^ in[3], c2 = in[2] & in[3];
    const TBits t = s1 & s2;
    out[0] = s1 ^ s2;
    out[1] = c1 ^ c2 ^ t;
    out[2] = (c1 & c2) | (t & (c1 ^ c2));
}

// Adds the three-plane number n times 2^shift to the count acc.
template <int Planes> inline void AddPlanes(TBits (&acc)[Planes], const TBits (&n)[3], int shift)
{
    TBits carry = 0;
    for (int k = shift; k < Planes; ++k) {
        const TBits add = k - shift < 3 ? n[k - shift] : 0;
        const TBits sum = acc[k] ^ add ^ carry;
        carry = (acc[k] & add) | (carry & (acc[k] ^ add));
        acc[k] = sum;
    }
}

template <int Planes> inline void CountEight(const TBits (&in)[8], TBits (&out)[Planes])
{
    TBits low[3], high[3];
    CountFour({in[0], in[1], in[2], in[3]}, low);
    CountFour({in[4], in[5], in[6], in[7]}, high);
    for (int k = 0; k < 3; ++k) out[k] = low[k];
    AddPlanes(out, high, 0);
}

// Spread[byte] has byte i set to bit i of byte: one row of a bit plane as eight cells.
constexpr std::array<uint64_t, 256> MakeSpread()
{
    std::array<uint64_t, 256> spread{};
    for (int v = 0; v < 256; ++v)
        for (int i = 0; i < 8; ++i)
            if ((v & (1 << i)) != 0) spread[v] |= uint64_t{1} << (8 * i);
    return spread;
}
constexpr std::array<uint64_t, 256> Spread = MakeSpread();

// Writes a count's numbers into the square cells of cells, row by row.
template <int Planes> void StoreSliced(const TBits (&plane)[Planes], int8_t* cells)
{
    for (int y = 0; y < 8; ++y) {
        uint64_t row = 0;
        for (int k = 0; k < Planes; ++k) row |= Spread[(plane[k] >> (8 * y)) & 0xFF] << k;
        std::memcpy(cells + CellOf(0, y), &row, sizeof row);
    }
}

// Byte vectors for the passes over the cells, sixteen cells at a time: unsigned, so that they wrap
// like the scratch arrays (a comparison gives a mask of signed bytes); signed words for the sums,
// eight cells at a time, from the bytes read as signed.
using TBytes = uint8_t __attribute__((vector_size(16)));
using TMask = int8_t __attribute__((vector_size(16)));
using THalf = int8_t __attribute__((vector_size(8)));
using TWords = int16_t __attribute__((vector_size(16)));
using TUnsignedWords = uint16_t __attribute__((vector_size(16)));

inline TBytes LoadBytes(const void* p)
{
    TBytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void StoreBytes(void* p, TBytes v)
{
    std::memcpy(p, &v, sizeof v);
}
inline THalf LoadHalf(const void* p)
{
    THalf v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline TWords Widen(THalf v)
{
    return __builtin_convertvector(v, TWords);
}
// Half of each byte, rounded down.
inline TBytes Half(TBytes v)
{
    return reinterpret_cast<TBytes>(reinterpret_cast<TUnsignedWords>(v) >> 1) & 0x7F;
}
inline int SumWords(TWords v)
{
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += v[i];
    return sum;
}

// Adds to spread the side amount of each cell at its four side neighbours and the diagonal
// amount at its four diagonal ones: each cell gathers what its neighbours give.
void SpreadAround(int8_t* spread, const int8_t* sides, const int8_t* diagonals)
{
    for (int c = 0; c < TOrderingEvaluator::ChunkCells; c += 16) {
        const TBytes fromSides = LoadBytes(sides + c - 9) + LoadBytes(sides + c - 1) +
                                 LoadBytes(sides + c + 1) + LoadBytes(sides + c + 9);
        const TBytes fromDiagonals = LoadBytes(diagonals + c - 10) + LoadBytes(diagonals + c - 8) +
                                     LoadBytes(diagonals + c + 8) + LoadBytes(diagonals + c + 10);
        StoreBytes(spread + c, LoadBytes(spread + c) + fromSides + fromDiagonals);
    }
}

} // namespace

TOrderingEvaluator::TOrderingEvaluator()
{
    std::fill(std::begin(BoardCells), std::end(BoardCells), Border);
}

void TOrderingEvaluator::Reset()
{
    for (int8_t* cells : {ACells, BCells, CCells, DCells}) std::fill(cells, cells + PaddedCells, 0);
}

void TOrderingEvaluator::FillBoard(TBits x, TBits o)
{
    // Row by row: eight cells in one word, '.' where neither bit is set.
    constexpr uint64_t empties = uint64_t{0x0101010101010101} * static_cast<uint8_t>(Empty);
    for (int y = 0; y < 8; ++y) {
        const uint64_t row = empties + Spread[(x >> (8 * y)) & 0xFF] * (XDisc - Empty) +
                             Spread[(o >> (8 * y)) & 0xFF] * (ODisc - Empty);
        std::memcpy(Board + CellOf(0, y), &row, sizeof row);
    }
}

int TOrderingEvaluator::SkipRun(int p, int step, char v) const
{
    while (At(p) == v) p += step;
    return p;
}

// The scan of one line walks its runs: a disc run with a square on both sides gets bit 0 when
// both are empty; bits 0 and 1 when one is empty and the other the opponent's, and then also
// B += 2 at its end by the empty square and, at that empty square, 1 for the player who would
// flip the run (A for X, B for O). A disc gets the line's weight in A for each empty neighbour
// along the line. The line's border cells get the weight when the line begins with an empty
// square, and when it ends with one with nothing but one run of one colour before it.
void TOrderingEvaluator::ScanDirection(int direction, TBits x, TBits o, TLineGifts& gifts)
{
    const TDirection& d = Directions[direction];
    const int k = d.Shift;
    const auto next = [&](TBits b) { return (b >> k) & d.HasNext; }; // whose next is in b
    const auto prev = [&](TBits b) { return (b << k) & d.HasPrev; }; // whose previous is in b
    const TBits empty = ~(x | o) & d.Lines, discs = (x | o) & d.Lines;
    TBits* weighed = d.Weight == 8 ? gifts.Straight : gifts.Diagonal;
    weighed[2 * (direction % 2)] = discs & prev(empty);
    weighed[2 * (direction % 2) + 1] = discs & next(empty);

    for (const bool xRuns : {true, false}) {
        const TBits c = (xRuns ? x : o) & d.Lines, other = (xRuns ? o : x) & d.Lines;
        const TBits nextEmpty = c & next(empty), prevEmpty = c & prev(empty);
        const TBits endEmpty = FillBack(nextEmpty, c, d),
                    endOther = FillBack(c & next(other), c, d);
        const TBits startEmpty = FillForward(prevEmpty, c, d);
        const TBits startOther = FillForward(c & prev(other), c, d);
        const TBits emptyOther = startEmpty & endOther, otherEmpty = startOther & endEmpty;
        const TBits flippable = emptyOther | otherEmpty;
        Marks1 |= (startEmpty & endEmpty) | flippable;
        Marks3 |= flippable;
        gifts.RunEnds[direction] |= flippable & (prevEmpty | nextEmpty);
        // The empty squares before and after flippable runs, for the player who flips them.
        TBits* closers = xRuns ? gifts.OCloses : gifts.XCloses;
        closers[2 * direction] = empty & next(emptyOther);
        closers[2 * direction + 1] = empty & prev(otherEmpty);
    }
}

void TOrderingEvaluator::AddLineEnds(TBits x, TBits o)
{
    const TBits empty = ~(x | o);
    for (const TLineEnds& line : LineEnds) {
        if ((line.First & empty) != 0) Add(A, line.Before, line.Weight);
        if ((line.Last & empty) == 0) continue;
        const TBits discs = line.Squares & ~empty, rest = line.Squares & empty;
        const bool prefix = discs < (rest & (TBits{0} - rest));
        if (prefix && ((discs & ~x) == 0 || (discs & ~o) == 0)) Add(A, line.After, line.Weight);
    }
}

// A and B of the squares are this evaluation's alone (cells 10 to 80 are cleared each time);
// the border cells outside keep what earlier evaluations added. The amounts for discs and for
// empty squares fall on different squares, so their bit planes are simply joined.
void TOrderingEvaluator::ScanLines(TBits x, TBits o)
{
    TLineGifts gifts;
    Marks1 = Marks3 = 0;
    for (int dir = 0; dir < DirectionCount; ++dir) ScanDirection(dir, x, o, gifts);

    TBits straight[3], diagonal[3], runEnds[3], a[APlanes] = {}, b[BPlanes] = {};
    CountFour(gifts.Straight, straight);
    CountFour(gifts.Diagonal, diagonal);
    CountFour(gifts.RunEnds, runEnds);
    CountEight(gifts.XCloses, a);
    CountEight(gifts.OCloses, b);
    AddPlanes(a, diagonal, 2); // weight 4
    AddPlanes(a, straight, 3); // weight 8
    AddPlanes(b, runEnds, 1);  // 2 each
    a[0] |= Marks1;
    a[1] |= Marks3;

    std::fill(A + FirstSquareCell, A + LastSquareCell + 1, 0);
    std::fill(B + FirstSquareCell, B + LastSquareCell + 1, 0);
    StoreSliced(a, A);
    StoreSliced(b, B);
    AddLineEnds(x, o);
}

// Stable stretch from a corner along one edge (the same routine for either corner colour).
int TOrderingEvaluator::Run(int c, int s) const
{
    int p = SkipRun(c + s, s, XDisc);
    int v = 0;
    if (At(p) == ODisc) {
        if ((Read(A, p) & 1) == 0) return 0;
        for (; At(p) == ODisc; p += s) v += 4;
        p += s; // the cell right after the run is skipped
    }
    for (; At(p) != Border; p += s) {
        if (At(p) != Empty && (Read(A, p) & 1) == 0) return v;
        v += 2;
    }
    return v;
}

// What me gains along one edge by taking the empty corner c. For O it also settles the corner
// for good (finished) when the run it would take is not beside an empty cell.
int TOrderingEvaluator::Take(int c, int s, char me, bool& finished) const
{
    const char other = Opponent(me);
    int v = 0;
    int p = c + s;
    if (At(p) == other && (Read(A, p) & 2) != 0) {
        p += s;
        for (; At(p) == other; p += s) v += 4;
        if (me == ODisc && (Read(A, p) & 1) == 0) {
            finished = true;
            return v;
        }
    }
    if (At(p) == me && (Read(A, p) & 1) == 0)
        for (; At(p) == me; p += s) v += 4;
    if (At(p) == other) {
        if ((Read(A, p) & 1) == 0) return 0;
        for (; At(p) == other; p += s) v += 4;
        // The cell after the run may be a border cell: its scratch holds what earlier
        // evaluations of this search left there.
        const int r = p;
        const int t = Read(A, r);
        p = r + s;
        if (t != 0) {
            const char next = At(p);
            if (next == other) {
                if ((Read(A, p) & 3) != 1) v = 0;
            } else if (next == me || next == Border) {
                v = 0;
            }
        }
    }
    for (; At(p) != Border; p += s) {
        if (At(p) != Empty && (Read(A, p) & 1) == 0) return v;
        v += 2;
    }
    return v;
}

// Danger of me's disc beside an empty corner whose diagonal neighbour is empty too.
int TOrderingEvaluator::Side(int c, int s, char me) const
{
    int p = c + s;
    if ((Read(A, p) & 1) == 0) return 0;
    if ((Read(A, p) & 2) != 0) return 10;
    p = SkipRun(p, s, me);
    return Read(B, p) != 0 ? 10 : 4;
}

int TOrderingEvaluator::CornerTerm() const
{
    int e = 0;
    for (const TCorner& k : Corners) {
        const int c = k.Cell, s1 = k.Step1, s2 = k.Step2;
        const char corner = Board[c];
        if (corner == XDisc) {
            e += Run(c, s1) + Run(c, s2) + 10;
            continue;
        }
        if (corner == ODisc) {
            e -= Run(c, s1) + Run(c, s2) + 10;
            continue;
        }
        if (A[c] != 0) {
            bool unused = false;
            e += Take(c, s1, XDisc, unused) + Take(c, s2, XDisc, unused) + 14;
        } else if (B[c] != 0) {
            bool finished = At(c + s1 + s2) == XDisc;
            const int t = Take(c, s1, ODisc, finished) + Take(c, s2, ODisc, finished) + 4;
            if (finished) {
                e -= t + 10;
                continue;
            }
        }
        const char diagonal = At(c + s1 + s2);
        if (diagonal == ODisc) {
            e += 10;
        } else if (diagonal == XDisc) {
            e -= 10;
        } else if (diagonal == Empty) {
            for (int s : {s1, s2}) {
                if (At(c + s) == XDisc) e -= Side(c, s, XDisc);
                if (At(c + s) == ODisc) e += Side(c, s, ODisc);
            }
        }
    }
    return e;
}

// Gives each empty cell that closes runs (W not 0) its weight k and the amounts it spreads to its
// side and diagonal neighbours in S; the cells of one chunk are handled side by side.
void TOrderingEvaluator::SpreadEmpties(int8_t* w, int8_t* s)
{
    for (int c = 0; c < ChunkCells; c += 16) {
        const TBytes a = LoadBytes(w + c); // from 1 to 8 where chosen
        const TMask chosen = (LoadBytes(Board + c) == Empty) & (a != 0);
        const TBytes k = a <= 5 ? 9 - a : TBytes{} + 3;
        StoreBytes(w + c, chosen ? k : a);
        const TBytes k2 = k + 6;
        StoreBytes(SideAmounts + c, chosen ? k2 + Half(k2) : TBytes{});
        StoreBytes(DiagonalAmounts + c, chosen ? k2 : TBytes{});
    }
    SpreadAround(s, SideAmounts, DiagonalAmounts);
}

// A frontier disc (its run touches an empty cell and it has an empty neighbour along a line)
// gets B = A + FrontierWeight, every other disc B = 0.
void TOrderingEvaluator::WeighDiscs()
{
    for (int c = 0; c < ChunkCells; c += 16) {
        const TBytes board = LoadBytes(Board + c), a = LoadBytes(A + c); // 0 to 51 at discs
        const TMask disc = (board == XDisc) | (board == ODisc);
        const TMask frontier = ((a & 1) != 0) & (a >= 4);
        const TBytes weighed =
            frontier ? a + LoadBytes(AtCell0(FrontierWeightCells) + c) : TBytes{};
        StoreBytes(B + c, disc ? weighed : LoadBytes(B + c));
    }
}

// The sum over the empty cells with a weight w of max(0, 12 w - s) + MobilityBonus.
int TOrderingEvaluator::EmptyTerms(const int8_t* w, const int8_t* s) const
{
    TWords total{};
    for (int c = 0; c < ChunkCells; c += 8) {
        const THalf weight = LoadHalf(w + c);
        const TWords chosen = Widen((LoadHalf(Board + c) == Empty) & (weight != 0));
        const TWords t = 12 * Widen(weight) - Widen(LoadHalf(s + c));
        total +=
            ((t > 0 ? t : TWords{}) + Widen(LoadHalf(AtCell0(MobilityBonusCells) + c))) & chosen;
    }
    return SumWords(total);
}

// Spreads B + 4 of every frontier disc to its side neighbours and half of it to its diagonal
// ones, in C for X's discs and in D for O's.
void TOrderingEvaluator::SpreadDiscs()
{
    for (const bool x : {true, false}) {
        for (int c = 0; c < ChunkCells; c += 16) {
            const TBytes b = LoadBytes(B + c); // 0 to 57 at discs
            const char colour = x ? XDisc : ODisc;
            const TMask chosen = (LoadBytes(Board + c) == colour) & (b != 0);
            const TBytes amount = b + 4;
            StoreBytes(SideAmounts + c, chosen ? amount : TBytes{});
            StoreBytes(DiagonalAmounts + c, chosen ? Half(amount) : TBytes{});
        }
        SpreadAround(x ? C : D, SideAmounts, DiagonalAmounts);
    }
}

// The sum over colour's frontier discs of max(0, 10 B - s) + FrontierPenalty + 6.
int TOrderingEvaluator::DiscTerms(char colour, const int8_t* s) const
{
    TWords total{};
    for (int c = 0; c < ChunkCells; c += 8) {
        const THalf b = LoadHalf(B + c);
        const TWords chosen = Widen((LoadHalf(Board + c) == colour) & (b != 0));
        const TWords t = 10 * Widen(b) - Widen(LoadHalf(s + c));
        total += ((t > 0 ? t : TWords{}) + Widen(LoadHalf(AtCell0(FrontierPenaltyCells) + c)) + 6) &
                 chosen;
    }
    return SumWords(total);
}

int TOrderingEvaluator::Evaluate(TBits x, TBits o)
{
    FillBoard(x, o);
    ScanLines(x, o);
    std::fill(C + FirstSquareCell, C + LastSquareCell + 1, 0);
    std::fill(D + FirstSquareCell, D + LastSquareCell + 1, 0);

    const int e = CornerTerm();
    SpreadEmpties(A, C);
    SpreadEmpties(B, D);
    WeighDiscs();
    // A disc whose runs touch no empty cell counts one for its owner.
    const int q = Count(x & ~Marks1) - Count(o & ~Marks1);
    const int t1 = EmptyTerms(A, C);
    const int t2 = EmptyTerms(B, D);

    std::fill(C + FirstSquareCell, C + LastSquareCell + 1, 0);
    std::fill(D + FirstSquareCell, D + LastSquareCell + 1, 0);
    SpreadDiscs();
    const int t3 = DiscTerms(XDisc, C);
    const int t4 = DiscTerms(ODisc, D);
    return t1 + t4 - t2 - t3 + 100 * q + 25 * e;
}

} // namespace endgame
