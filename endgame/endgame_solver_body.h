#pragma once

// The plain alpha-beta itself, included by one translation unit per instruction set (see
// endgame_solver.h). Everything has internal linkage, so the builds never share a function body.
#include "engine/endgame_bits.h"
#include "endgame/endgame_solver.h"

namespace endgame::solver {
namespace {

using bits::Bit;
using bits::Count;
using bits::Flips;
using bits::FlipsIfTouching;
using bits::LastFlipsTwice;
using bits::TBits;

// Positions visited by the running search; one search runs at a time.
uint64_t Calls = 0;

inline int SquareAt(TSquareList squares, int i)
{
    return static_cast<int>((squares >> (8 * i)) & 0xFF);
}

// The list without its i-th square, the others keeping their order.
inline TSquareList Without(TSquareList squares, int i)
{
    const int shift = 8 * i;
    return (squares & ((TSquareList{1} << shift) - 1)) | ((squares >> 8 >> shift) << shift);
}

// One empty square sq left: the mover plays it if it can, else the opponent does, else it stays
// empty. The 63 discs on the board give the disc difference from p's count alone.
inline int LastSquare(TBits p, TBits o, int sq)
{
    const int score = 2 * Count(p) - 63;
    const int n2 = LastFlipsTwice(sq, p), m2 = LastFlipsTwice(sq, o);
    const int answered = m2 > 0 ? score - m2 - 1 : score;
    return n2 > 0 ? score + n2 + 1 : answered;
}

// Two empties a and b, in this order: the same steps as AlphaBetaN, with the calls for the last
// square written out and counted as calls.
template <bool LastWasMove> int AlphaBeta2(TBits p, TBits o, int a, int b, int alpha, int beta)
{
    ++Calls;
    bool moved = false;
    if (const TBits f = FlipsIfTouching(a, p, o)) {
        moved = true;
        ++Calls;
        const int v = -LastSquare(o ^ f, p ^ f ^ Bit(a), b);
        if (v > alpha) alpha = v;
        if (alpha >= beta) return alpha;
    }
    if (const TBits f = FlipsIfTouching(b, p, o)) {
        moved = true;
        ++Calls;
        const int v = -LastSquare(o ^ f, p ^ f ^ Bit(b), a);
        if (v > alpha) alpha = v;
        if (alpha >= beta) return alpha;
    }
    if (moved) return alpha;
    if constexpr (LastWasMove)
        return -AlphaBeta2<false>(o, p, a, b, -beta, -alpha);
    else
        return Count(p) - Count(o); // both sides pass: empty squares count for nobody
}

// E (3..8) empties; the depth is a template argument so that each level's loop has a fixed
// length and its child's call a fixed target.
template <int E, bool LastWasMove>
int AlphaBetaN(TBits p, TBits o, TSquareList squares, int alpha, int beta)
{
    ++Calls;
    bool moved = false;
    for (int i = 0; i < E; ++i) {
        const int sq = SquareAt(squares, i);
        const TBits f = FlipsIfTouching(sq, p, o);
        if (!f) continue;
        moved = true;
        const TBits next = o ^ f, other = p ^ f ^ Bit(sq);
        const TSquareList rest = Without(squares, i);
        int v;
        if constexpr (E == 3)
            v = -AlphaBeta2<true>(next, other, SquareAt(rest, 0), SquareAt(rest, 1), -beta, -alpha);
        else
            v = -AlphaBetaN<E - 1, true>(next, other, rest, -beta, -alpha);
        if (v > alpha) alpha = v;
        if (alpha >= beta) return alpha;
    }
    if (moved) return alpha;
    if constexpr (LastWasMove)
        return -AlphaBetaN<E, false>(o, p, squares, -beta, -alpha);
    else
        return Count(p) - Count(o);
}

template <bool LastWasMove>
int ByDepth(TBits p, TBits o, TSquareList squares, int e, int alpha, int beta)
{
    switch (e) {
    case 0:
        ++Calls;
        return Count(p) - Count(o);
    case 1:
        ++Calls;
        return LastSquare(p, o, SquareAt(squares, 0));
    case 2:
        return AlphaBeta2<LastWasMove>(p, o, SquareAt(squares, 0), SquareAt(squares, 1), alpha,
                                       beta);
    case 3:
        return AlphaBetaN<3, LastWasMove>(p, o, squares, alpha, beta);
    case 4:
        return AlphaBetaN<4, LastWasMove>(p, o, squares, alpha, beta);
    case 5:
        return AlphaBetaN<5, LastWasMove>(p, o, squares, alpha, beta);
    case 6:
        return AlphaBetaN<6, LastWasMove>(p, o, squares, alpha, beta);
    case 7:
        return AlphaBetaN<7, LastWasMove>(p, o, squares, alpha, beta);
    default:
        return AlphaBetaN<8, LastWasMove>(p, o, squares, alpha, beta);
    }
}

// The entry of each build: counts afresh and adds the calls of this search to calls.
inline int Solve(uint64_t p, uint64_t o, TSquareList squares, int e, int alpha, int beta,
                 bool lastWasMove, uint64_t& calls)
{
    Calls = 0;
    const int v = lastWasMove ? ByDepth<true>(p, o, squares, e, alpha, beta)
                              : ByDepth<false>(p, o, squares, e, alpha, beta);
    calls += Calls;
    return v;
}

} // namespace
} // namespace endgame::solver
