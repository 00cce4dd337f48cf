// The exact solver's 8 x 8 board: its stable discs on crowded random boards, the kind the
// stability cutoffs meet near the end.
#include "solver/exactsolver_board8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using exact::detail::TBoard8;
using TBits = uint64_t;

// Whether a disc of the stable set ever turns, by any sequence of moves of either side (not only
// alternating ones) from the position.
bool StableDiscTurns(TBits p, TBits o, TBits stable)
{
    for (TBits e = ~(p | o); e; e &= e - 1) {
        const int sq = __builtin_ctzll(e);
        for (int side = 0; side < 2; ++side) {
            const TBits mover = side ? o : p, other = side ? p : o;
            const TBits flips = TBoard8::Flips(sq, mover, other);
            if (!flips) continue;
            if (side == 1 && (flips & stable)) return true;
            const TBits m = mover | flips | TBits{1} << sq, r = other & ~flips;
            if (side ? StableDiscTurns(r, m, stable) : StableDiscTurns(m, r, stable)) return true;
        }
    }
    return false;
}

// The squares on the four lines through sq, sq among them.
TBits LinesThrough(int sq)
{
    TBits lines = 0;
    for (int t = 0; t < 64; ++t) {
        const int dx = t % 8 - sq % 8, dy = t / 8 - sq / 8;
        if (dx == 0 || dy == 0 || dx == dy || dx == -dy) lines |= TBits{1} << t;
    }
    return lines;
}

// A random filling of every square but the empties first ones of a shuffled board.
void RandomFilling(std::mt19937& random, int empties, TBits& p, TBits& o, std::vector<int>& open)
{
    std::vector<int> squares(64);
    for (int i = 0; i < 64; ++i) squares[i] = i;
    std::shuffle(squares.begin(), squares.end(), random);
    p = o = 0;
    open.assign(squares.begin(), squares.begin() + empties);
    for (int i = empties; i < 64; ++i) (random() % 2 ? p : o) |= TBits{1} << squares[i];
}

TEST(Board8, StableDiscsNeverTurn)
{
    std::mt19937 random(8);
    int stableSeen = 0;
    for (int position = 0; position < 60; ++position) {
        TBits p, o;
        std::vector<int> open;
        RandomFilling(random, 4 + position % 3, p, o, open);
        const TBits stable = TBoard8::Stable(p, o);
        ASSERT_EQ(stable & ~p, 0u);
        ASSERT_EQ(TBoard8::CornerStable(p) & ~stable, 0u);
        stableSeen += __builtin_popcountll(stable);
        ASSERT_FALSE(StableDiscTurns(p, o, stable)) << "position " << position;
    }
    EXPECT_GT(stableSeen, 60 * 10);
}

// Discs whose row, column and both diagonals are full can never turn, wherever the empty squares
// are: all of them are found.
TEST(Board8, DiscsOnFullLinesAreStable)
{
    std::mt19937 random(64);
    for (int position = 0; position < 400; ++position) {
        TBits p, o;
        std::vector<int> open;
        RandomFilling(random, position % 4, p, o, open);
        TBits touched = 0;
        for (const int sq : open) touched |= LinesThrough(sq);
        const TBits stable = TBoard8::Stable(p, o);
        EXPECT_EQ(p & ~touched & ~stable, 0u) << "position " << position;
        if (open.empty()) {
            EXPECT_EQ(stable, p);
        }
    }
}

} // namespace
