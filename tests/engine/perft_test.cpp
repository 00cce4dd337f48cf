#include "engine/gameboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Leaf count at depth: every legal move of the side to move, played and taken back by going
// back one position (the next move played there cuts the previous line).
uint64_t Perft(TGameBoard& b, int depth)
{
    if (depth == 0) return 1;
    const int w = b.GetWidth();
    uint64_t leaves = 0;
    for (int s = 0; s < w * b.GetHeight(); ++s) {
        if (!b.CanPlay(s % w, s / w, b.SideToMove())) continue;
        b.PlayMove(s % w, s / w, b.SideToMove());
        leaves += Perft(b, depth - 1);
        b.GoBack();
    }
    return leaves;
}

TEST(Perft, StandardCrossStart)
{
    const uint64_t expected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092};
    for (int depth = 0; depth < 8; ++depth) {
        TGameBoard b;
        b.NewGame(0, 0);
        EXPECT_EQ(Perft(b, depth), expected[depth]) << "depth " << depth;
    }
}

// A deliberately plain model of the rules, written apart from the engine: a board is a grid of
// cells, a move is legal when some ray from it crosses opposing discs and ends on one's own.
struct Reference {
    int n;
    std::vector<int> cells; // 0 empty, 1 black, 2 white, -1 none

    int At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= n || y >= n) return -1;
        return cells[y * n + x];
    }

    std::vector<int> Flips(int x, int y, int colour) const
    {
        std::vector<int> flips;
        if (At(x, y) != 0) return flips;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                std::vector<int> ray;
                int cx = x + dx, cy = y + dy;
                while (At(cx, cy) == 3 - colour) {
                    ray.push_back(cy * n + cx);
                    cx += dx;
                    cy += dy;
                }
                if (!ray.empty() && At(cx, cy) == colour)
                    flips.insert(flips.end(), ray.begin(), ray.end());
            }
        return flips;
    }

    std::vector<int> Legal(int colour) const
    {
        std::vector<int> moves;
        for (int s = 0; s < n * n; ++s)
            if (!Flips(s % n, s / n, colour).empty()) moves.push_back(s);
        return moves;
    }

    int Count(int colour) const
    {
        int c = 0;
        for (int v : cells) c += v == colour;
        return c;
    }
};

Reference FromEngine(const TGameBoard& b)
{
    Reference r{b.GetWidth(), {}};
    for (int s = 0; s < r.n * r.n; ++s)
        r.cells.push_back(b.CellAt(b.GetCurrent(), s % r.n, s / r.n));
    return r;
}

// Random games on every board and setup, to the end, comparing every position with the
// reference: legal squares, flips, counts, whose turn it is (passes included) and the end.
TEST(ReferenceRules, RandomGamesAgreeWithThePlainModel)
{
    std::mt19937 rng(20261224);
    int passes = 0, ends = 0, positions = 0;
    for (int game = 0; game < 600; ++game) {
        const int variant = game % 3, setup = (game / 3) % 3;
        TGameBoard b;
        b.NewGame(variant, setup);
        const int n = b.GetWidth();
        Reference ref = FromEngine(b);
        int side = 1;
        for (int ply = 0; !b.IsGameOver(); ++ply) {
            ASSERT_EQ(b.SideToMove(), side);
            ++positions;
            int square;
            if (ply < 4 && setup == 2) {
                // Placement phase: any empty centre square, no flips.
                std::vector<int> centre;
                for (int y = n / 2 - 1; y <= n / 2; ++y)
                    for (int x = n / 2 - 1; x <= n / 2; ++x)
                        if (ref.At(x, y) == 0) centre.push_back(y * n + x);
                square = centre[rng() % centre.size()];
                ASSERT_EQ(b.PlayMove(square % n, square / n, side), 1);
                ref.cells[square] = side;
                side = 3 - side;
            } else {
                const auto legal = ref.Legal(side);
                ASSERT_FALSE(legal.empty());
                ASSERT_EQ(b.LegalMoveCount(side), static_cast<int>(legal.size()));
                for (int s = 0; s < n * n; ++s)
                    ASSERT_EQ(b.CanPlay(s % n, s / n, side),
                              std::find(legal.begin(), legal.end(), s) != legal.end());
                // Refused moves change nothing.
                for (int s = 0; s < n * n; ++s)
                    if (std::find(legal.begin(), legal.end(), s) == legal.end()) {
                        ASSERT_EQ(b.PlayMove(s % n, s / n, side), 0);
                        break;
                    }
                square = legal[rng() % legal.size()];
                const auto flips = ref.Flips(square % n, square / n, side);
                ASSERT_EQ(b.PlayMove(square % n, square / n, side),
                          static_cast<int>(flips.size()) + 1);
                for (int f : flips) ref.cells[f] = side;
                ref.cells[square] = side;
                if (!ref.Legal(3 - side).empty())
                    side = 3 - side;
                else if (!ref.Legal(side).empty())
                    ++passes;
                else
                    side = 0;
            }
            ASSERT_EQ(FromEngine(b).cells, ref.cells);
            ASSERT_EQ(b.DiscCount(1), ref.Count(1));
            ASSERT_EQ(b.DiscCount(2), ref.Count(2));
            ASSERT_EQ(b.IsGameOver(), side == 0);
        }
        ++ends;
        // The record replays to the same end position.
        TGameBoard replay;
        replay.NewGame(variant, setup);
        for (int m = 0; m < b.GetMoveCount(); ++m)
            ASSERT_GT(replay.PlayMove(b.MoveAt(m) % n, b.MoveAt(m) / n, replay.SideToMove()), 0);
        ASSERT_TRUE(replay.IsGameOver());
        ASSERT_EQ(FromEngine(replay).cells, ref.cells);
    }
    EXPECT_GT(passes, 20);
    EXPECT_EQ(ends, 600);
    EXPECT_GT(positions, 600 * 50);
}

} // namespace
