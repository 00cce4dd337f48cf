#include "play/playworker.h"

#include "engine/gameboard.h"
#include "solver/evaluation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<const eval::TWeights> Weights()
{
    eval::TLoadResult loaded = eval::LoadWeights(std::string(VELMORA_DATA_DIR) + "/veleval.dat");
    EXPECT_TRUE(loaded.Weights) << loaded.Error;
    return std::move(loaded.Weights);
}

template <typename F> bool WaitFor(F done, int ms = 20000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(PlayWorker, AnswersALegalMoveAndDropsWhatWasReplaced)
{
    const auto weights = Weights();
    ASSERT_TRUE(weights);
    std::atomic<int> notified{0};
    play::TPlayWorker worker(*weights, 16, 2, [&] { ++notified; });
    TGameBoard board;
    board.NewGame(0, 0);
    const analysis::TBoardPosition start = analysis::PositionAt(board, 0);

    // A deep request replaced at once by a shallow one: only the shallow one is answered.
    worker.Ask(start, 20, 0);
    const uint64_t ticket = worker.Ask(start, 3, 0);
    ASSERT_TRUE(WaitFor([&] { return !worker.Busy(); }));
    const auto moves = worker.TakeMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Ticket, ticket);
    EXPECT_EQ(moves[0].Depth, 3);
    EXPECT_EQ(moves[0].Key, analysis::KeyOf(start));
    EXPECT_TRUE(board.CanPlay(moves[0].Square % 8, moves[0].Square / 8, 1));
    EXPECT_GE(notified.load(), 1);

    // A cancelled request posts nothing.
    worker.Ask(start, 20, 0);
    worker.Cancel();
    ASSERT_TRUE(WaitFor([&] { return !worker.Busy(); }));
    EXPECT_TRUE(worker.TakeMoves().empty());
}

TEST(PlayWorker, TheExactSolverTakesOverNearTheEnd)
{
    const auto weights = Weights();
    ASSERT_TRUE(weights);
    play::TPlayWorker worker(*weights, 16, 2, {});
    // The fixture game of the analysis tests, 12 empties from the end.
    TGameBoard board;
    board.NewGame(0, 0);
    const std::string game = "f5d6c5f4e3c6d3f6e6d7g4c4g5c3f7d2e7f2c8f3c7d8e8g3e2h6h4h5c1f1h3d1"
                             "h7g6b4b5a5b6a6a3c2g2g1e1h1h2g7g8";
    for (std::size_t i = 0; i < game.size(); i += 2) {
        const int x = game[i] - 'a', y = game[i + 1] - '1';
        int side = board.SideToMove();
        ASSERT_GT(board.PlayMove(x, y, side), 0);
    }
    const analysis::TBoardPosition position = analysis::PositionAt(board, board.GetCurrent());
    ASSERT_EQ(analysis::EmptiesOf(position), 12);
    worker.Ask(position, 2, 12);
    ASSERT_TRUE(WaitFor([&] { return !worker.Busy(); }));
    const auto moves = worker.TakeMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(moves[0].Exact);
    // The exact answer of this position: F8 at -16 (the review test's first row).
    EXPECT_EQ(moves[0].Square, 7 * 8 + 5);
    EXPECT_EQ(moves[0].Score, -16);
}

} // namespace
