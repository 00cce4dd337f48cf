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
template <int D> inline TBits Step(TBits b)
{
    if constexpr (D > 0)
        return b << D;
    else
        return b >> -D;
}

// The moves of p in direction D: squares beyond a run of o that starts next to a disc of p. A
// run on a 10-square line is at most 8 long: two single steps, then three double steps through
// pairs of o.
template <int D> inline TBits MovesInDirection(TBits p, TBits o)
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

// The squares with a neighbour off the board (or on a removed cell) on the axis given by step.
constexpr TBits MakeBorder(TBits squares, int dx, int dy)
{
    TBits b = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            if (!((squares >> (y * Stride + x)) & 1)) continue;
            for (int sign = -1; sign <= 1; sign += 2) {
                const int nx = x + sign * dx, ny = y + sign * dy;
                if (nx < 0 || nx >= Side || ny < 0 || ny >= Side ||
                    !((squares >> (ny * Stride + nx)) & 1))
                    b |= BitAt(x, y);
            }
        }
    return b;
}

// Every line of a board in one direction (each as its squares on the board), for the test of
// full lines.
struct TLines {
    TBits Line[2 * Side - 1];
    int Count = 0;
};

constexpr TLines MakeLines(TBits squares, int dx, int dy)
{
    TLines lines{};
    for (int y0 = 0; y0 < Side; ++y0)
        for (int x0 = 0; x0 < Side; ++x0) {
            // A line starts where the step back leaves the grid.
            const int px = x0 - dx, py = y0 - dy;
            if (px >= 0 && px < Side && py >= 0 && py < Side) continue;
            TBits line = 0;
            for (int x = x0, y = y0; x >= 0 && x < Side && y >= 0 && y < Side; x += dx, y += dy)
                line |= BitAt(x, y);
            line &= squares;
            if (line) lines.Line[lines.Count++] = line;
        }
    return lines;
}

// Squares by how good they usually are to play near the end: corners (cells no line can flank),
// edges off the corners, the inner squares, the edge squares beside a corner, the inner squares
// beside one.
constexpr int PriorityGroups = 5;

struct TPriority {
    TBits Group[PriorityGroups];
};

constexpr TPriority MakePriority(TBits squares)
{
    const TBits h = MakeBorder(squares, 1, 0), v = MakeBorder(squares, 0, 1);
    const TBits d = MakeBorder(squares, 1, 1), u = MakeBorder(squares, 1, -1);
    const TBits corners = h & v & d & u, edges = (h | v | d | u) & ~corners;
    TBits nextToCorner = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            if (!((corners >> (y * Stride + x)) & 1)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && nx < Side && ny >= 0 && ny < Side) nextToCorner |= BitAt(nx, ny);
                }
        }
    nextToCorner &= squares & ~corners;
    TPriority p{};
    p.Group[0] = corners;
    p.Group[1] = edges & ~nextToCorner;
    p.Group[2] = squares & ~corners & ~edges & ~nextToCorner;
    p.Group[3] = edges & nextToCorner;
    p.Group[4] = nextToCorner & ~edges;
    return p;
}

// One of the two 10 x 10 boards as the exact solver's board type; a square is a bit index.
template <bool IsOcto> struct TBoard {
    using TBits = board10::TBits;
    static constexpr bool Octo = IsOcto;
    static constexpr int Squares = SquareCount;        // at most this many moves or empties
    static constexpr int BitCount = board10::BitCount; // square numbers run below this
    static constexpr TBits Playable = IsOcto ? OctoSquares : PerfectSquares;
    static constexpr int Total = IsOcto ? 88 : 100;
    static constexpr int TableTag = IsOcto ? 2 : 1; // beside the 8 x 8 board's entries
    // Null-window nodes above this many empties share their moves with idle threads.
    static constexpr int SplitMin = 14;

    static constexpr TBits Bit(int sq) { return One << sq; }
    static int Count(TBits b) { return board10::Count(b); }
    static int First(TBits b) { return LowestBit(b); }
    static TBits WithoutFirst(TBits b) { return b & (b - 1); }

    static TBits Moves(TBits p, TBits o) { return board10::Moves(p, o, Playable); }
    // The squares next to any of b (a step in one of the eight directions).
    static TBits Neighbours(TBits b)
    {
        return (Step<1>(b) | Step<-1>(b) | Step<Stride>(b) | Step<-Stride>(b) |
                Step<Stride + 1>(b) | Step<-Stride - 1>(b) | Step<Stride - 1>(b) |
                Step<1 - Stride>(b)) &
               Playable;
    }
    // The discs of o that p flips by playing the empty square sq; none when the move is illegal.
    static TBits Flips(int sq, TBits p, TBits o) { return board10::Flips(sq, p, o); }
    // The number of discs p flips at sq, the last empty square.
    static int LastFlips(int sq, TBits p) { return Count(Flips(sq, p, Playable & ~p & ~Bit(sq))); }

    static constexpr TPriority PriorityTable = MakePriority(Playable);
    static constexpr int PriorityGroups = board10::PriorityGroups;
    static constexpr const TBits* Priority = PriorityTable.Group;
    static constexpr TBits Corners = PriorityTable.Group[0];

    // The four 5 x 5 quarters, for the parity of their empty squares.
    static constexpr int Regions = 4;
    static constexpr const TBits* Region = Quarters;

    static uint64_t Hash(TBits p, TBits o)
    {
        const uint64_t p0 = static_cast<uint64_t>(p), p1 = static_cast<uint64_t>(p >> 64);
        const uint64_t o0 = static_cast<uint64_t>(o), o1 = static_cast<uint64_t>(o >> 64);
        uint64_t h = p0 * 0x9E3779B97F4A7C15 ^ (o0 << 17 | o0 >> 47) * 0xC2B2AE3D27D4EB4F ^
                     p1 * 0x94D049BB133111EB ^ (o1 << 29 | o1 >> 35) * 0xD6E8FEB86659FD93;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9;
        return h ^ (h >> 32);
    }

    // Corners of b and b's discs beside them that a corner of b holds on every line: stable as
    // they stand (one step of Stable from the corners, full lines left out).
    static TBits CornerStable(TBits b)
    {
        const TBits c = b & Corners;
        if (!c) return 0;
        return c | (b & (BorderH | Step<1>(c) | Step<-1>(c)) &
                    (BorderV | Step<Stride>(c) | Step<-Stride>(c)) &
                    (BorderD | Step<Stride + 1>(c) | Step<-Stride - 1>(c)) &
                    (BorderU | Step<Stride - 1>(c) | Step<1 - Stride>(c)));
    }

    // Discs of p that no sequence of moves can flip (a subset of them): a disc is stable when on
    // each of its four lines it cannot be flanked, because the line is full, or a neighbour on
    // that line is off the board or a stable disc of p.
    static TBits Stable(TBits p, TBits o)
    {
        const TBits filled = p | o;
        const TBits h = Full(filled, RowLines) | BorderH;
        const TBits v = Full(filled, ColumnLines) | BorderV;
        const TBits d = Full(filled, DownLines) | BorderD;
        const TBits u = Full(filled, UpLines) | BorderU;
        TBits stable = p & h & v & d & u;
        if (!stable) return 0;
        for (;;) {
            const TBits next =
                stable | (p & (h | Step<1>(stable) | Step<-1>(stable)) &
                          (v | Step<Stride>(stable) | Step<-Stride>(stable)) &
                          (d | Step<Stride + 1>(stable) | Step<-Stride - 1>(stable)) &
                          (u | Step<Stride - 1>(stable) | Step<1 - Stride>(stable)));
            if (next == stable) return stable;
            stable = next;
        }
    }

private:
    static constexpr TBits BorderH = MakeBorder(Playable, 1, 0),
                           BorderV = MakeBorder(Playable, 0, 1);
    static constexpr TBits BorderD = MakeBorder(Playable, 1, 1),
                           BorderU = MakeBorder(Playable, 1, -1);
    static constexpr TLines RowLines = MakeLines(Playable, 1, 0),
                            ColumnLines = MakeLines(Playable, 0, 1);
    static constexpr TLines DownLines = MakeLines(Playable, 1, 1),
                            UpLines = MakeLines(Playable, 1, -1);

    static TBits Full(TBits filled, const TLines& lines)
    {
        TBits full = 0;
        for (int i = 0; i < lines.Count; ++i)
            if ((filled & lines.Line[i]) == lines.Line[i]) full |= lines.Line[i];
        return full;
    }
};

} // namespace
} // namespace exact::board10

namespace exact::detail {
namespace {
using TBoardPerfect = board10::TBoard<false>;
using TBoardOcto = board10::TBoard<true>;
} // namespace
} // namespace exact::detail
