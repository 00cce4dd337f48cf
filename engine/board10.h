#pragma once

#include <cstdint>

// Bitboards of the two 10 x 10 boards for the exact solver: Perfect, and Octo, the same board
// without the three cells of each corner (those never hold a disc, are never played and never
// count).
//
// Each row takes 11 bits of a 128-bit word, the last a guard that never holds a disc: square
// (x, y) is bit y * 11 + x. A step in any of the eight directions is then a shift by 1, 10, 11 or
// 12 that moves a disc on an edge into a guard bit (or out of the word), never onto another
// square, so the line scans need no edge masks: whatever lands on a guard bit or beyond bit 109
// is cut by the AND with the opponent's discs or with the empty squares. A removed Octo cell is
// simply absent from the board's squares; it stops every line as an empty square does.
//
// Everything has internal linkage and uses the compiler's builtins, like the 8 x 8 primitives, so
// that a unit built for a wider instruction set never shares a function body with a plain one.
namespace exact::board10 {
namespace {

using TBits = unsigned __int128;

constexpr int Side = 10;
constexpr int Stride = 11;
constexpr int SquareCount = 100; // squares of the grid, y * 10 + x
constexpr int BitCount = 110;    // bits of the grid with the guards, y * 11 + x

constexpr TBits One = 1;

constexpr int BitOfSquare(int square)
{
    return square / Side * Stride + square % Side;
}

constexpr int SquareOfBit(int bit)
{
    return bit / Stride * Side + bit % Stride;
}

constexpr TBits BitAt(int x, int y)
{
    return One << (y * Stride + x);
}

// The twelve cells missing from the Octo board, as squares of the 10 x 10 grid.
constexpr int OctoRemoved[12] = {0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99};

constexpr TBits MakeGrid()
{
    TBits b = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) b |= BitAt(x, y);
    return b;
}

constexpr TBits MakeOctoSquares()
{
    TBits b = MakeGrid();
    for (int sq : OctoRemoved) b &= ~(One << BitOfSquare(sq));
    return b;
}

constexpr TBits PerfectSquares = MakeGrid();
constexpr TBits OctoSquares = MakeOctoSquares();

inline int Count(TBits b)
{
    return __builtin_popcountll(static_cast<uint64_t>(b)) +
           __builtin_popcountll(static_cast<uint64_t>(b >> 64));
}

inline bool Any(TBits b)
{
    return (static_cast<uint64_t>(b) | static_cast<uint64_t>(b >> 64)) != 0;
}

// The lowest set bit's index; b must not be zero.
inline int LowestBit(TBits b)
{
    const uint64_t lo = static_cast<uint64_t>(b);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<uint64_t>(b >> 64));
}

inline TBits LowestOnly(TBits b)
{
    return b & (0 - b);
}

// A shift by one step in direction D (a bit distance, negative towards bit 0).
template <int D>
inline TBits Step(TBits b)
{
    if constexpr (D > 0)
        return b << D;
    else
        return b >> -D;
}

// The moves of p in direction D: squares beyond a run of o that starts next to a disc of p. A
// run on a 10-square line is at most 8 long: two single steps, then three double steps through
// pairs of o.
template <int D>
inline TBits MovesInDirection(TBits p, TBits o)
{
    TBits t = o & Step<D>(p);
    t |= o & Step<D>(t);
    const TBits pairs = o & Step<D>(o);
    t |= pairs & Step<2 * D>(t);
    t |= pairs & Step<2 * D>(t);
    t |= pairs & Step<2 * D>(t);
    return Step<D>(t);
}

// Every square where p could play on a board of the given squares.
inline TBits Moves(TBits p, TBits o, TBits squares)
{
    const TBits m = MovesInDirection<1>(p, o) | MovesInDirection<-1>(p, o) |
                    MovesInDirection<Stride>(p, o) | MovesInDirection<-Stride>(p, o) |
                    MovesInDirection<Stride + 1>(p, o) | MovesInDirection<-Stride - 1>(p, o) |
                    MovesInDirection<Stride - 1>(p, o) | MovesInDirection<1 - Stride>(p, o);
    return m & squares & ~(p | o);
}

// The eight rays from a bit, each up to the board's edge: the four towards higher bits first.
struct TRays {
    TBits Up[4];
    TBits Down[4];
};

struct TRayTable {
    TRays Bit[BitCount];
};

constexpr TRayTable MakeRays()
{
    TRayTable t{};
    constexpr int dx[4] = {1, 0, 1, -1}, dy[4] = {0, 1, 1, 1};
    for (int bit = 0; bit < BitCount; ++bit) {
        const int x0 = bit % Stride, y0 = bit / Stride;
        if (x0 >= Side) continue;
        for (int d = 0; d < 4; ++d)
            for (int sign = 1; sign >= -1; sign -= 2) {
                TBits ray = 0;
                for (int x = x0 + sign * dx[d], y = y0 + sign * dy[d];
                     x >= 0 && x < Side && y >= 0 && y < Side; x += sign * dx[d], y += sign * dy[d])
                    ray |= BitAt(x, y);
                (sign > 0 ? t.Bit[bit].Up[d] : t.Bit[bit].Down[d]) = ray;
            }
    }
    return t;
}

constexpr TRayTable Rays = MakeRays();

// The discs of o that a disc of p at bit turns over. Along a ray the first square that is not
// o's ends the run; the run turns when that square holds a disc of p. Towards higher bits that
// square is the lowest such bit of the ray, towards lower bits the highest.
inline TBits Flips(int bit, TBits p, TBits o)
{
    const TRays& r = Rays.Bit[bit];
    TBits flips = 0;
    for (int d = 0; d < 4; ++d) {
        const TBits ray = r.Up[d];
        const TBits end = LowestOnly(ray & ~o);
        if (Any(end & p)) flips |= ray & (end - 1);
    }
    for (int d = 0; d < 4; ++d) {
        const TBits ray = r.Down[d];
        const TBits stops = ray & ~o;
        const uint64_t hi = static_cast<uint64_t>(stops >> 64), lo = static_cast<uint64_t>(stops);
        if ((hi | lo) == 0) continue;
        const int top = hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(lo);
        const TBits end = One << top;
        if (Any(end & p)) flips |= ray & (0 - (end << 1));
    }
    return flips;
}

// The four 5 x 5 quarters, for parity: an odd number of empties in a quarter means the side to
// move there may get its last square.
constexpr TBits MakeQuarter(int q)
{
    TBits b = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) b |= BitAt(x + 5 * (q & 1), y + 5 * (q >> 1));
    return b;
}

constexpr TBits Quarters[4] = {MakeQuarter(0), MakeQuarter(1), MakeQuarter(2), MakeQuarter(3)};

constexpr int QuarterOfBit(int bit)
{
    return (bit % Stride >= 5 ? 1 : 0) + (bit / Stride >= 5 ? 2 : 0);
}

// The outer corner squares of a board and the squares next to them, which a move gives away.
// Octo's corners are the cells diagonally inside its cut-off corners: (1,1) and its mirrors are
// where a line along the cut meets the edges.
constexpr TBits CornerBits(bool octo)
{
    if (!octo) return BitAt(0, 0) | BitAt(9, 0) | BitAt(0, 9) | BitAt(9, 9);
    // The diagonal cut leaves (2,0), (0,2) and (1,1) as the board's outer corner cells, each
    // unflankable along the edge it ends.
    TBits b = 0;
    for (int m = 0; m < 4; ++m) {
        const int fx = m & 1, fy = m >> 1;
        auto at = [&](int x, int y) { return BitAt(fx ? 9 - x : x, fy ? 9 - y : y); };
        b |= at(2, 0) | at(0, 2) | at(1, 1);
    }
    return b;
}

constexpr TBits MakeNextToCorners(bool octo)
{
    const TBits corners = CornerBits(octo);
    const TBits squares = octo ? OctoSquares : PerfectSquares;
    TBits b = 0;
    for (int bit = 0; bit < BitCount; ++bit) {
        if (!((corners >> bit) & 1)) continue;
        const int x0 = bit % Stride, y0 = bit / Stride;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = x0 + dx, y = y0 + dy;
                if (x >= 0 && x < Side && y >= 0 && y < Side) b |= BitAt(x, y);
            }
    }
    return b & squares & ~corners;
}

// One of the two 10 x 10 boards as the solver's board type.
template <bool IsOcto>
struct TBoard {
    using TMask = TBits;
    static constexpr bool Octo = IsOcto;
    static constexpr TBits Squares = IsOcto ? OctoSquares : PerfectSquares;
    static constexpr int SquareTotal = IsOcto ? 88 : 100;
    static constexpr TBits Corners = CornerBits(IsOcto);
    static constexpr TBits NextToCorners = MakeNextToCorners(IsOcto);

    static TBits Moves(TBits p, TBits o) { return board10::Moves(p, o, Squares); }
    static TBits Flips(int bit, TBits p, TBits o) { return board10::Flips(bit, p, o); }
    static TBits Empties(TBits p, TBits o) { return Squares & ~(p | o); }
    static int Count(TBits b) { return board10::Count(b); }

    // The final difference for p with every square taken or left: standard counting gives the
    // empties to the winner, the other rule to nobody.
    static int FinalScore(TBits p, TBits o, bool emptiesToWinner)
    {
        const int mine = Count(p), theirs = Count(o);
        const int diff = mine - theirs;
        if (!emptiesToWinner || diff == 0) return diff;
        const int empties = SquareTotal - mine - theirs;
        return diff > 0 ? diff + empties : diff - empties;
    }
};

using TPerfect = TBoard<false>;
using TOcto = TBoard<true>;

} // namespace
} // namespace exact::board10
