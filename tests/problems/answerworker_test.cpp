#include "problems/answerworker.h"

#include "endgame/endgame.h"
#include "tests/problems/problem_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using TStep = TAnswerWorker::TStep;

// What the worker made, taken as soon as it tells, with the answer it belongs to.
struct TRecorder {
    struct TEntry {
        int Answer;
        TStep Step;
    };
    explicit TRecorder(TAnswerWorker& worker) : Worker(worker) {}
    TAnswerWorker& Worker;
    std::mutex Lock;
    std::vector<TEntry> Entries;
    std::atomic<int> SleptMs{0};
    std::atomic<int> Sleeps{0};

    TAnswerWorker::TNotify For(int answer)
    {
        return [this, answer] {
            std::lock_guard<std::mutex> hold(Lock);
            for (const TStep& step : Worker.TakeSteps()) Entries.push_back({answer, step});
        };
    }
    TAnswerWorker::TSleep Sleep()
    {
        return [this](int ms) {
            SleptMs += ms;
            ++Sleeps;
        };
    }
    std::vector<TEntry> Taken()
    {
        std::lock_guard<std::mutex> hold(Lock);
        return Entries;
    }
    // Waits for the worker to end by itself: the answer's Finished step has come.
    void AwaitFinished(int answer = 1)
    {
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(Lock);
                if (!Entries.empty() && Entries.back().Answer == answer &&
                    Entries.back().Step.StepKind == TStep::Finished)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

class AnswerWorkerTest : public testing::Test {
protected:
    void SetUp() override { endgame::SetDiagnosticOutput(nullptr); }

    // The position after a random game's first moves, with the side to move there.
    static void Position(uint32_t seed, int empties, std::array<int32_t, 100>& cells, int& colour)
    {
        const std::vector<int> game = probfix::RandomGame(seed, 0, 60 - empties);
        ASSERT_EQ(static_cast<int>(game.size()), 60 - empties) << "seed " << seed;
        TGameBoard b;
        probfix::Replay(b, 0, game, game.size());
        cells = probfix::CellsOf(b);
        colour = b.SideToMove();
    }
};

TEST_F(AnswerWorkerTest, PlaysTheBestLineToTheEndInOrder)
{
    std::array<int32_t, 100> cells{};
    int colour = 0;
    Position(3, 10, cells, colour);

    // The line a board of our own plays with the search, move by move.
    TGameBoard reference;
    reference.LoadBoard(0, cells.data(), colour);
    std::vector<int> line;
    while (!reference.IsGameOver()) {
        const int m = reference.FindBestMove();
        ASSERT_GE(m, 0);
        reference.PlayMove(m % 8, m / 8, reference.SideToMove());
        line.push_back(m);
    }

    // As the window takes them: told from the worker's thread, taken on its own.
    TAnswerWorker worker;
    TRecorder rec(worker);
    std::atomic<int> told{0};
    worker.Start(
        0, cells.data(), colour, [&] { ++told; }, rec.Sleep());
    std::vector<TStep> got;
    while (got.empty() || got.back().StepKind != TStep::Finished) {
        for (const TStep& step : worker.TakeSteps()) got.push_back(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.StopAndJoin();
    ASSERT_EQ(got.size(), line.size() + 1);
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(got[i].StepKind, TStep::Move) << i;
        EXPECT_EQ(got[i].Square, line[i]) << i;
    }
    EXPECT_EQ(told, static_cast<int>(got.size()));
    EXPECT_TRUE(worker.TakeSteps().empty());
    // One pause of 350 ms before every move, and none once the game is over.
    EXPECT_EQ(rec.SleptMs, TAnswerWorker::PauseMs * static_cast<int>(line.size()));
    EXPECT_FALSE(worker.IsRunning());
}

TEST_F(AnswerWorkerTest, NoMoveFromTheSearchEndsAtOnce)
{
    std::array<int32_t, 100> cells{};
    int colour = 0;
    Position(5, 21, cells, colour); // one empty more than the search takes
    TAnswerWorker worker;
    TRecorder rec(worker);
    worker.Start(0, cells.data(), colour, rec.For(1), rec.Sleep());
    rec.AwaitFinished();
    worker.StopAndJoin();
    const auto got = rec.Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Step.StepKind, TStep::Finished);
    EXPECT_EQ(rec.SleptMs, TAnswerWorker::PauseMs);

    // The Perfect board is not searched either.
    std::array<int32_t, 100> perfect{};
    perfect[44] = perfect[55] = 2;
    perfect[45] = perfect[54] = 1;
    TRecorder rec2(worker);
    worker.Start(1, perfect.data(), 1, rec2.For(2), rec2.Sleep());
    rec2.AwaitFinished(2);
    worker.StopAndJoin();
    ASSERT_EQ(rec2.Taken().size(), 1u);
    EXPECT_EQ(rec2.Taken()[0].Step.StepKind, TStep::Finished);
}

TEST_F(AnswerWorkerTest, StopDuringTheSearchEndsWithoutAMove)
{
    std::array<int32_t, 100> cells{};
    int colour = 0;
    Position(11, 20, cells, colour); // a search of many seconds
    TAnswerWorker worker;
    TRecorder rec(worker);
    worker.Start(0, cells.data(), colour, rec.For(1), rec.Sleep());
    // The pause is over once every slice was slept: the search is starting or under way.
    while (rec.SleptMs < TAnswerWorker::PauseMs) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    worker.StopAndJoin();
    const auto got = rec.Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Step.StepKind, TStep::Finished);
}

TEST_F(AnswerWorkerTest, StopDuringThePauseSearchesNothing)
{
    std::array<int32_t, 100> cells{};
    int colour = 0;
    Position(3, 10, cells, colour);
    TAnswerWorker worker;
    TRecorder rec(worker);
    std::atomic<bool> stopNow{false};
    // The first slice of the pause asks the test to stop the worker and waits until it has.
    worker.Start(0, cells.data(), colour, rec.For(1), [&](int) {
        stopNow = true;
        while (worker.IsRunning()) std::this_thread::yield();
    });
    while (!stopNow) std::this_thread::yield();
    worker.Stop();
    worker.StopAndJoin();
    const auto got = rec.Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Step.StepKind, TStep::Finished);
}

TEST_F(AnswerWorkerTest, ANewStartWaitsForTheWorkerBeforeIt)
{
    std::array<int32_t, 100> slow{}, quick{};
    int slowColour = 0, quickColour = 0;
    Position(11, 20, slow, slowColour);
    Position(3, 6, quick, quickColour);
    TAnswerWorker worker;
    TRecorder rec(worker);
    worker.Start(0, slow.data(), slowColour, rec.For(1), rec.Sleep());
    while (rec.SleptMs < TAnswerWorker::PauseMs) std::this_thread::yield();
    worker.Stop(); // returns at once; the first worker may still be ending
    worker.Start(0, quick.data(), quickColour, rec.For(2), rec.Sleep());
    rec.AwaitFinished(2);
    worker.StopAndJoin();
    const auto got = rec.Taken();
    ASSERT_GT(got.size(), 2u); // the quick answer made moves
    EXPECT_EQ(got[0].Answer, 1);
    EXPECT_EQ(got[0].Step.StepKind, TStep::Finished);
    for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].Answer, 2) << i;
    EXPECT_EQ(got.back().Step.StepKind, TStep::Finished);
}

TEST_F(AnswerWorkerTest, DestroyingARunningWorkerEndsIt)
{
    std::array<int32_t, 100> cells{};
    int colour = 0;
    Position(11, 20, cells, colour);
    auto worker = std::make_unique<TAnswerWorker>();
    TRecorder rec(*worker);
    worker->Start(0, cells.data(), colour, rec.For(1), rec.Sleep());
    while (rec.SleptMs < TAnswerWorker::PauseMs) std::this_thread::yield();
    worker.reset(); // during the search: it is stopped and joined, and tells its end on the way
    const auto got = rec.Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Step.StepKind, TStep::Finished);
}

} // namespace
