#pragma once

#include "solver/evaluation.h"

#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The patterns of the evaluation, shared by the evaluation itself, the weights file's loader and
// the training.
//
// Each pattern type is given once, at its place near a1 (its base squares); its other copies are
// the same squares read on a mirrored or rotated board, so one extraction routine and one weight
// table serve every copy. A pattern's index is the base-3 number of its squares' states (0 empty,
// 1 mover, 2 opponent), the first base square being the lowest digit.
//
// A type whose squares a symmetry maps onto themselves (the 3 x 3 corner by the a1-h8 diagonal, an
// edge by its mirror) reads different indices for mirrored positions on the same copy; the weights
// of such indices are one weight (CanonicalMaps), which makes the whole evaluation symmetric.
namespace eval::patterns {

enum TType {
    Corner9,  // a1-c3 block
    Corner10, // a1-e2 block
    Edge10,   // the first row with the X squares b2 and g2
    Row2,
    Row3,
    Row4,
    Diag8, // a1-h8
    Diag7, // b1-h7
    Diag6, // c1-h6
    Diag5, // d1-h5
    Diag4, // e1-h4
    TypeCount
};
static_assert(TypeCount == eval::PatternTypes);

inline constexpr int Length[TypeCount] = {9, 10, 10, 8, 8, 8, 8, 7, 6, 5, 4};
inline constexpr int Pow3[11] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561, 19683, 59049};

// The game stages: two numbers of empty squares each (0-1, 2-3, ..., 58-60).
using eval::StageCount;
inline constexpr int StageOf(int empties)
{
    return (empties < 0 ? 0 : empties > 59 ? 59 : empties) / 2;
}

// The eight symmetries, as boards: view v reads square (x, y) of the original at
//   0 (x, y)   1 (7-x, y)   2 (x, 7-y)   3 (7-x, 7-y)
//   4 (y, x)   5 (7-y, x)   6 (y, 7-x)   7 (7-y, 7-x)
inline constexpr int ViewCount = 8;

inline uint64_t MirrorColumns(uint64_t b)
{
    b = ((b >> 1) & 0x5555555555555555) | ((b & 0x5555555555555555) << 1);
    b = ((b >> 2) & 0x3333333333333333) | ((b & 0x3333333333333333) << 2);
    return ((b >> 4) & 0x0F0F0F0F0F0F0F0F) | ((b & 0x0F0F0F0F0F0F0F0F) << 4);
}

inline uint64_t MirrorRows(uint64_t b)
{
    return __builtin_bswap64(b);
}

// Square (x, y) goes to (y, x): three exchanges of blocks across the diagonal.
inline uint64_t Transpose(uint64_t b)
{
    uint64_t t = (b ^ (b << 28)) & 0x0F0F0F0F00000000;
    b ^= t ^ (t >> 28);
    t = (b ^ (b << 14)) & 0x3333000033330000;
    b ^= t ^ (t >> 14);
    t = (b ^ (b << 7)) & 0x5500550055005500;
    return b ^ t ^ (t >> 7);
}

inline void Views(uint64_t b, uint64_t out[ViewCount])
{
    out[0] = b;
    out[1] = MirrorColumns(b);
    out[2] = MirrorRows(b);
    out[3] = MirrorRows(out[1]);
    out[4] = Transpose(b);
    out[5] = Transpose(out[1]);
    out[6] = Transpose(out[2]);
    out[7] = Transpose(out[3]);
}

// The base squares of a type as bits of a byte-sized word, lowest digit first.
template <int Type> inline unsigned Bits(uint64_t b)
{
    constexpr uint64_t Gather = 0x0101010101010101;
    if constexpr (Type == Corner9)
        return static_cast<unsigned>((b & 0x7) | ((b >> 5) & 0x38) | ((b >> 10) & 0x1C0));
    else if constexpr (Type == Corner10)
        return static_cast<unsigned>((b & 0x1F) | ((b >> 3) & 0x3E0));
    else if constexpr (Type == Edge10)
        return static_cast<unsigned>((b & 0xFF) | ((b >> 1) & 0x100) | ((b >> 5) & 0x200));
    else if constexpr (Type == Row2)
        return static_cast<unsigned>((b >> 8) & 0xFF);
    else if constexpr (Type == Row3)
        return static_cast<unsigned>((b >> 16) & 0xFF);
    else if constexpr (Type == Row4)
        return static_cast<unsigned>((b >> 24) & 0xFF);
    // A diagonal's squares sit in distinct columns; the multiplication stacks them in the top byte
    // by column without carries.
    else if constexpr (Type == Diag8)
        return static_cast<unsigned>(((b & 0x8040201008040201) * Gather) >> 56);
    else if constexpr (Type == Diag7)
        return static_cast<unsigned>(((b & 0x0080402010080402) * Gather) >> 57);
    else if constexpr (Type == Diag6)
        return static_cast<unsigned>(((b & 0x0000804020100804) * Gather) >> 58);
    else if constexpr (Type == Diag5)
        return static_cast<unsigned>(((b & 0x0000008040201008) * Gather) >> 59);
    else
        return static_cast<unsigned>(((b & 0x0000000080402010) * Gather) >> 60);
}

// The base squares in digit order (what Bits reads), for the tables and the tests.
std::vector<int> BaseSquares(int type);

// The views that give a type's distinct copies on the board (46 copies over all types).
struct TCopies {
    int Count;
    uint8_t View[ViewCount];
};
inline constexpr TCopies Copies[TypeCount] = {
    {4, {0, 1, 2, 3}},             // corners: the diagonal maps the 3 x 3 block onto itself
    {8, {0, 1, 2, 3, 4, 5, 6, 7}}, // corner 2 x 5 blocks: every view is another copy
    {4, {0, 2, 4, 5}},             // the four edges
    {4, {0, 2, 4, 5}},
    {4, {0, 2, 4, 5}},
    {4, {0, 2, 4, 5}},
    {2, {0, 1}}, // the two main diagonals
    {4, {0, 1, 2, 4}},
    {4, {0, 1, 2, 4}},
    {4, {0, 1, 2, 4}},
    {4, {0, 1, 2, 4}},
};
inline constexpr int CopyCount = 46;

// Besides the patterns, a weight per number of legal moves of either side (more than
// MobilityClasses - 1 count as that many).
inline constexpr int MobilityClasses = 33;
// Features per position: one per pattern copy, the mover's and the opponent's mobility.
inline constexpr int FeatureCount = CopyCount + 2;

// The empty squares where p may play against o: runs of o's discs, up to six long, closed by p.
inline uint64_t Moves(uint64_t p, uint64_t o)
{
    const uint64_t inner = o & 0x7E7E7E7E7E7E7E7E;
    uint64_t moves = 0;
    auto along = [&](int shift, uint64_t mask) {
        uint64_t up = mask & (p << shift), down = mask & (p >> shift);
        for (int i = 0; i < 5; ++i) {
            up |= mask & (up << shift);
            down |= mask & (down >> shift);
        }
        moves |= (up << shift) | (down >> shift);
    };
    along(1, inner);
    along(8, o);
    along(7, inner);
    along(9, inner);
    return moves & ~(p | o);
}

// Bits set, without a library call where the build has no POPCNT instruction.
inline int Count(uint64_t b)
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

inline int MobilityClass(uint64_t moves)
{
    const int n = Count(moves);
    return n < MobilityClasses ? n : MobilityClasses - 1;
}

inline int Mobility(uint64_t p, uint64_t o)
{
    return MobilityClass(Moves(p, o));
}

#if defined(__SSE2__)
namespace detail {
// One direction of Moves for both sides at once: lane 0 finds p's moves, lane 1 o's.
template <int Shift> inline __m128i Along(__m128i generate, __m128i mask)
{
    __m128i up = _mm_and_si128(mask, _mm_slli_epi64(generate, Shift));
    __m128i down = _mm_and_si128(mask, _mm_srli_epi64(generate, Shift));
    for (int i = 0; i < 5; ++i) {
        up = _mm_or_si128(up, _mm_and_si128(mask, _mm_slli_epi64(up, Shift)));
        down = _mm_or_si128(down, _mm_and_si128(mask, _mm_srli_epi64(down, Shift)));
    }
    return _mm_or_si128(_mm_slli_epi64(up, Shift), _mm_srli_epi64(down, Shift));
}
} // namespace detail
#endif

// Both sides' mobility classes: the evaluation's costliest part but the patterns, so both are
// found in one pass where the processor has two 64-bit lanes (every x86-64 has).
inline void Mobilities(uint64_t p, uint64_t o, int& mover, int& opponent)
{
#if defined(__SSE2__)
    const __m128i generate = _mm_set_epi64x(static_cast<long long>(o), static_cast<long long>(p));
    const __m128i through = _mm_set_epi64x(static_cast<long long>(p), static_cast<long long>(o));
    const __m128i inner = _mm_and_si128(through, _mm_set1_epi64x(0x7E7E7E7E7E7E7E7E));
    const __m128i moves = _mm_or_si128(
        _mm_or_si128(detail::Along<1>(generate, inner), detail::Along<8>(generate, through)),
        _mm_or_si128(detail::Along<7>(generate, inner), detail::Along<9>(generate, inner)));
    alignas(16) uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), moves);
    const uint64_t empty = ~(p | o);
    mover = MobilityClass(lanes[0] & empty);
    opponent = MobilityClass(lanes[1] & empty);
#else
    mover = Mobility(p, o);
    opponent = Mobility(o, p);
#endif
}

// Binary digits to base 3: Ternary[bits] has digit k = bit k.
struct TTernary {
    uint16_t Of[1024];
};
const TTernary& Ternary();

template <int Type> inline int Index(const TTernary& t, uint64_t mover, uint64_t opponent)
{
    return t.Of[Bits<Type>(mover)] + 2 * t.Of[Bits<Type>(opponent)];
}

// The square of the original board that view v shows at square s.
int ViewedSquare(int view, int square);

// The weight each index of a type shares with its mirrored indices: Dense[type][index] numbers
// the classes 0 .. Classes[type] - 1, in the order of their lowest index. A stage's weights are
// the bias followed by every type's classes (Offset[type] + class, counted from 1).
struct TCanonicalMaps {
    std::array<std::vector<uint32_t>, TypeCount> Dense;
    std::array<int, TypeCount> Classes{};
    std::array<int, TypeCount> Offset{};
    int MobilityOffset = 0; // the mover's mobility weights, then the opponent's
    int FeaturesPerStage = 0;
};
const TCanonicalMaps& CanonicalMaps();

// The stage's feature numbers (FeatureCount of them; the bias, feature 0, is not listed) of a
// position, for the training.
void Features(uint64_t mover, uint64_t opponent, uint32_t out[FeatureCount]);

} // namespace eval::patterns
