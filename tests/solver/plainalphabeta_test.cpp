#include "engine/gameboard.h"
#include "tests/solver/exact10_positions.h"
#include "tests/support/plainalphabeta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

// The plain alpha-beta that the exact solver is held to, held itself to a full minimax played
// through TGameBoard's own rules (its passes and its game end) on small endgames of all boards.
namespace {

using exact::TCountRule;
using exact::TRootKind;

int FinalFor(const TGameBoard& board, int colour, TCountRule rule)
{
    const int mine = board.DiscCount(colour), theirs = board.DiscCount(3 - colour);
    const int diff = mine - theirs;
    const int empties = TGameBoard::SquaresOf(board.GetVariant()) - mine - theirs;
    if (rule == TCountRule::EmptyNone || diff == 0) return diff;
    return diff > 0 ? diff + empties : diff - empties;
}

// The value for colour of the board's current position, every line played out.
int Minimax(TGameBoard& board, int colour, TCountRule rule)
{
    if (board.IsGameOver()) return FinalFor(board, colour, rule);
    const int w = board.GetWidth(), side = board.SideToMove();
    int best = INT_MIN;
    for (int sq = 0; sq < w * w; ++sq) {
        if (!board.CanPlay(sq % w, sq / w, side)) continue;
        const int current = board.GetCurrent();
        board.PlayMove(sq % w, sq / w, side);
        const int v = Minimax(board, side, rule);
        board.GoToMove(current);
        best = std::max(best, v);
    }
    return side == colour ? best : -best;
}

TEST(PlainAlphaBeta, EqualsMinimaxByTheRulesOnEveryBoard)
{
    std::mt19937 random(15);
    TGameBoard board;
    int passes = 0, earlyEnds = 0;
    for (int variant = 0; variant <= 2; ++variant)
        for (int round = 0; round < 30; ++round) {
            const int empties = 1 + round % 6;
            if (round % 2 == 0) {
                exact10::PlayDownTo(board, variant, empties, random);
            } else {
                const exact::plain::TCells filling =
                    exact10::RandomFilling(variant, empties, random);
                int32_t cells[100];
                for (int i = 0; i < 100; ++i) cells[i] = filling.Cell[i];
                board.LoadBoard(variant, cells, 1);
            }
            const exact::plain::TCells cells = exact10::CellsOf(board);
            for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone}) {
                const int side = board.SideToMove();
                const exact::plain::TScores scores = exact::plain::ScoreEveryMove(cells, rule);
                ASSERT_EQ(scores.Score, Minimax(board, side, rule)) << variant << " " << round;
                ASSERT_EQ(exact::plain::Solve(cells, rule), scores.Score);
                if (scores.Kind == TRootKind::GameOver) {
                    ASSERT_TRUE(board.IsGameOver());
                    earlyEnds +=
                        board.DiscCount(1) + board.DiscCount(2) < TGameBoard::SquaresOf(variant);
                    continue;
                }
                ASSERT_EQ(scores.Kind, TRootKind::Moves); // TGameBoard gives the turn to a mover
                const int w = board.GetWidth();
                for (const exact::TMoveScore& m : scores.Moves) {
                    const int current = board.GetCurrent();
                    ASSERT_TRUE(board.CanPlay(m.Square % w, m.Square / w, side));
                    board.PlayMove(m.Square % w, m.Square / w, side);
                    passes += !board.IsGameOver() && board.SideToMove() == side;
                    ASSERT_EQ(m.Score, Minimax(board, side, rule));
                    board.GoToMove(current);
                }
            }
        }
    EXPECT_GT(passes, 0);
    EXPECT_GT(earlyEnds, 0);
}

TEST(PlainAlphaBeta, APassAtTheRootPlaysOnForTheOpponent)
{
    // The side to move has only a2 beside the other side's a1 and no move; the other side plays
    // a3, turns a2 and wipes it out.
    exact::plain::TCells c;
    c.Variant = 1;
    c.Cell[0] = 2;  // a1: the side not to move
    c.Cell[10] = 1; // a2: the side to move
    const exact::plain::TScores scores = exact::plain::ScoreEveryMove(c, TCountRule::EmptyNone);
    EXPECT_EQ(scores.Kind, TRootKind::Pass);
    EXPECT_EQ(scores.Score, -3);
    EXPECT_EQ(exact::plain::ScoreEveryMove(c, TCountRule::Standard).Score, -100);
}

} // namespace
