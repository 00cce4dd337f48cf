#pragma once

#include <cstdint>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

// Bitboard primitives of the endgame search: bit y * 8 + x is the square in column x and row y,
// p the discs of the side to move and o its opponent's.
//
// A move's flips are found line by line: each of the four lines through the square is gathered
// into a byte, two small tables give the flipped squares of that line, and the byte is spread
// back. With BMI2 (the second build of the alpha-beta) pext and pdep gather and spread; the plain
// build uses shifts and multiplications.
//
// Everything here has internal linkage and uses the compiler's builtins rather than library
// templates, so that a translation unit built for a wider instruction set never shares a
// function body with one built for the plain one.
namespace endgame::bits {
namespace {

using TBits = uint64_t;

constexpr int SquareCount = 64;
// The four lines through a square: its row, its column, the diagonal to the lower right and the
// one to the upper right.
constexpr int LineCount = 4;
constexpr int RowLine = 0, ColumnLine = 1, DownLine = 2, UpLine = 3;

constexpr TBits Bit(int square)
{
    return TBits{1} << square;
}

constexpr int Min(int a, int b)
{
    return a < b ? a : b;
}

// The lines through a square and the square's place in each line's gathered byte: by column for
// the row and the diagonals in the plain build (a diagonal has one square per column; the columns
// it misses stay empty), in bit order in the pext build, by row for the column in both.
struct alignas(64) TSquareLines {
    TBits Line[LineCount];
    TBits Neighbours;             // a move here must touch an opponent's disc
    uint16_t PlaceRow[LineCount]; // 256 * place: the start of the place's row in the line tables
    uint8_t Row;                  // the row's first bit, 8 * y
    uint8_t Column;               // x
};

struct TLineTable {
    TSquareLines Square[SquareCount];
};

constexpr TLineTable MakeLines()
{
    TLineTable t{};
    for (int sq = 0; sq < SquareCount; ++sq) {
        const int x = sq % 8, y = sq / 8;
        TSquareLines& s = t.Square[sq];
        for (int t2 = 0; t2 < SquareCount; ++t2) {
            const int dx = t2 % 8 - x, dy = t2 / 8 - y;
            if (dy == 0) s.Line[RowLine] |= Bit(t2);
            if (dx == 0) s.Line[ColumnLine] |= Bit(t2);
            if (dx == dy) s.Line[DownLine] |= Bit(t2);
            if (dx == -dy) s.Line[UpLine] |= Bit(t2);
            if (t2 != sq && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) s.Neighbours |= Bit(t2);
        }
        s.Row = static_cast<uint8_t>(8 * y);
        s.Column = static_cast<uint8_t>(x);
#if defined(__BMI2__)
        const int downPlace = Min(x, y), upPlace = Min(7 - x, y);
#else
        const int downPlace = x, upPlace = x;
#endif
        const int place[LineCount] = {x, y, downPlace, upPlace};
        for (int l = 0; l < LineCount; ++l) s.PlaceRow[l] = static_cast<uint16_t>(256 * place[l]);
    }
    return t;
}
constexpr TLineTable Lines = MakeLines();

// Bits set, without a library call on the plain x86-64 instruction set.
inline int Count(TBits b)
{
#if defined(__POPCNT__)
    return __builtin_popcountll(b);
#else
    b -= (b >> 1) & 0x5555555555555555;
    b = (b & 0x3333333333333333) + ((b >> 2) & 0x3333333333333333);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((b * 0x0101010101010101) >> 56);
#endif
}

// One line gathered into a byte, and a byte of it spread back onto the board.
template <int LineIndex> inline unsigned Gather(TBits b, const TSquareLines& s)
{
#if defined(__BMI2__)
    return static_cast<unsigned>(_pext_u64(b, s.Line[LineIndex]));
#else
    if constexpr (LineIndex == RowLine)
        return static_cast<unsigned>((b >> s.Row) & 0xFF);
    else if constexpr (LineIndex == ColumnLine)
        return static_cast<unsigned>(
            (((b >> s.Column) & 0x0101010101010101) * 0x0102040810204080) >> 56);
    else
        return static_cast<unsigned>(((b & s.Line[LineIndex]) * 0x0101010101010101) >> 56);
#endif
}

// Exact for the bits a line's flips can hold: never its end squares, whose products in the
// column's multiplication could carry.
template <int LineIndex> inline TBits Spread(unsigned byte, const TSquareLines& s)
{
    const TBits b = static_cast<TBits>(byte);
#if defined(__BMI2__)
    return _pdep_u64(b, s.Line[LineIndex]);
#else
    if constexpr (LineIndex == RowLine)
        return b << s.Row;
    else if constexpr (LineIndex == ColumnLine)
        return ((b * 0x0002040810204081) & 0x0101010101010101) << s.Column;
    else
        return (b * 0x0101010101010101) & s.Line[LineIndex];
#endif
}

// Tables over one line of eight squares with the move at place i, each a row of 256 entries per
// place (entry 256 * i + byte). Outflank for the opponent's discs o has the places where a disc
// of the mover would close a run of o next to i, at most one on each side; Flipped for closing
// places c has the places between i and c. LastFlips for the mover's discs p is twice the number
// of flips when every other place but i is the opponent's: the last empty square, where all 63
// others are filled. A place the line does not reach holds no disc of either side, so no run is
// closed there.
struct TLineFlipTable {
    uint8_t Outflank[8 * 256];
    uint8_t Flipped[8 * 256];
    uint8_t LastFlips[8 * 256];
};

// The place beyond the run of o's discs next to i in the direction step, or -1 when there is no
// such run or it reaches the end of the line.
constexpr int ClosingPlace(int i, int step, int o)
{
    int j = i + step;
    while (j >= 0 && j <= 7 && (o & (1 << j)) != 0) j += step;
    return j != i + step && j >= 0 && j <= 7 ? j : -1;
}

constexpr TLineFlipTable MakeLineFlipTable()
{
    TLineFlipTable t{};
    for (int i = 0; i < 8; ++i)
        for (int line = 0; line < 256; ++line) {
            const int at = 256 * i + line, o = line & ~(1 << i);
            for (int step = -1; step <= 1; step += 2) {
                if (const int j = ClosingPlace(i, step, o); j >= 0) t.Outflank[at] |= 1 << j;
                // At the last square every place but i that is not the mover's is the opponent's.
                const int j2 = ClosingPlace(i, step, ~line & 0xFF & ~(1 << i));
                if (j2 >= 0 && (line & (1 << j2)) != 0)
                    t.LastFlips[at] += static_cast<uint8_t>(2 * (j2 > i ? j2 - i - 1 : i - j2 - 1));
            }
            for (int j = 0; j < 8; ++j)
                if ((line & (1 << j)) != 0)
                    for (int k = Min(i, j) + 1; k < (i < j ? j : i); ++k) t.Flipped[at] |= 1 << k;
        }
    return t;
}
constexpr TLineFlipTable LineFlips = MakeLineFlipTable();

template <int LineIndex> inline TBits LineFlipsOf(const TSquareLines& s, TBits p, TBits o)
{
    const unsigned row = s.PlaceRow[LineIndex];
    const unsigned closing =
        LineFlips.Outflank[row + Gather<LineIndex>(o, s)] & Gather<LineIndex>(p, s);
    return Spread<LineIndex>(LineFlips.Flipped[row + closing], s);
}

// The discs of o that p flips by playing the empty square sq; none when the move is illegal.
[[gnu::always_inline]] inline TBits Flips(int sq, TBits p, TBits o)
{
    const TSquareLines& s = Lines.Square[sq];
    return LineFlipsOf<RowLine>(s, p, o) | LineFlipsOf<ColumnLine>(s, p, o) |
           LineFlipsOf<DownLine>(s, p, o) | LineFlipsOf<UpLine>(s, p, o);
}

// Flips, with the quick answer for a square beside none of the opponent's discs.
[[gnu::always_inline]] inline TBits FlipsIfTouching(int sq, TBits p, TBits o)
{
    return (Lines.Square[sq].Neighbours & o) != 0 ? Flips(sq, p, o) : 0;
}

// Twice the discs that p flips at the last empty square sq, the opponent holding every other
// square.
[[gnu::always_inline]] inline int LastFlipsTwice(int sq, TBits p)
{
    const TSquareLines& s = Lines.Square[sq];
    return LineFlips.LastFlips[s.PlaceRow[RowLine] + Gather<RowLine>(p, s)] +
           LineFlips.LastFlips[s.PlaceRow[ColumnLine] + Gather<ColumnLine>(p, s)] +
           LineFlips.LastFlips[s.PlaceRow[DownLine] + Gather<DownLine>(p, s)] +
           LineFlips.LastFlips[s.PlaceRow[UpLine] + Gather<UpLine>(p, s)];
}

} // namespace
} // namespace endgame::bits
