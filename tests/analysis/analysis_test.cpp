#include "analysis/analysisboard.h"
#include "analysis/analysisworker.h"
#include "analysis/gameanalysis.h"
#include "analysis/review.h"
#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "session/movelines.h"
#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/endgame_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using analysis::TBoardPosition;
using analysis::TGameAnalysis;
using analysis::TPositionScores;
using exact::TCountRule;
using fixtures::TSignal;

constexpr int TestThreads = 2;
constexpr std::size_t TestTable = 16;

std::string SharedPath(const char* name)
{
    const char* dir = std::getenv("VELMORA_SHARED_DIR");
    return std::string(dir ? dir : VELMORA_SHARED_DIR) + "/" + name;
}

// Given an analysis whose worker raises a signal, the tests drive it from this thread as the
// window does: say what is on show or wanted, wait for the signal, drain.
class GameAnalysisTest : public testing::Test {
protected:
    TSignal signal;
    std::unique_ptr<TGameAnalysis> a;
    void Make(TCountRule rule = TCountRule::Standard)
    {
        a = std::make_unique<TGameAnalysis>(TestTable, TestThreads, rule,
                                            [this] { signal.Raise(); });
    }
    void SetUp() override { Make(); }
    void Step()
    {
        signal.Wait();
        a->Drain();
    }
    bool ShownComplete() const { return a->Shown() && a->Shown()->Complete; }
};

TBoardPosition GamePosition(int n)
{
    TGameBoard board;
    board.NewGame(0, 0);
    EXPECT_TRUE(fixtures::PlayTranscript(board, fixtures::Game2022));
    return analysis::PositionAt(board, n);
}

} // namespace

TEST(AnalysisBoard, PositionsKeysAndScores)
{
    TGameBoard board;
    board.NewGame(0, 0);
    ASSERT_GT(fixtures::Play(board, "F5"), 0);
    const TBoardPosition p = analysis::PositionAt(board, 1);
    EXPECT_EQ(p.Variant, 0);
    EXPECT_EQ(p.Side, 2);
    EXPECT_EQ(p.Cells[fixtures::Sq("F5")], 1);
    EXPECT_EQ(analysis::EmptiesOf(p), 59);
    EXPECT_EQ(analysis::KeyOf(p), FormatBoardText(BoardTextAt(board, 1)));
    EXPECT_NE(analysis::KeyOf(p), analysis::KeyOf(analysis::PositionAt(board, 0)));

    EXPECT_TRUE(analysis::Solvable(0));
    EXPECT_TRUE(analysis::Solvable(1));
    EXPECT_TRUE(analysis::Solvable(2));
    EXPECT_FALSE(analysis::Solvable(3));

    const std::vector<std::pair<int, std::string>> texts = {
        {4, "+4"}, {0, "0"}, {-2, "-2"}, {64, "+64"}, {-64, "-64"}};
    for (const auto& [score, text] : texts) EXPECT_EQ(analysis::ScoreText(score), text);
}

// Under the program's own rule the solved positions of the shared file give every move's score.
TEST_F(GameAnalysisTest, EveryMoveOfTheSolvedPositions)
{
    Make(TCountRule::EmptyNone);
    const auto positions = endgame_positions::Load(SharedPath("endgame/positions.tsv"));
    ASSERT_FALSE(positions.empty());
    int checked = 0;
    for (const auto& p : positions) {
        if (p.Empties > 12) continue;
        a->Show(fixtures::Position(p.Cells, p.Colour));
        ASSERT_TRUE(fixtures::WaitUntil([&] { return ShownComplete(); }, [&] { Step(); })) << p.Id;
        const TPositionScores& s = *a->Shown();
        ASSERT_EQ(s.Moves.size(), p.MoveScores.size()) << p.Id;
        for (const auto& [square, score] : p.MoveScores)
            EXPECT_EQ(s.ScoreOf(square), score) << p.Id;
        EXPECT_EQ(s.Score, p.BestScore) << p.Id;
        EXPECT_EQ(s.Moves.front().Score, p.BestScore) << p.Id; // best first
        for (int square : s.BestMoves()) EXPECT_EQ(p.MoveScores.at(square), p.BestScore) << p.Id;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// Stepping through a game faster than the worker: whatever is on show at any moment holds only
// scores of that position, and the last one shown ends complete.
TEST_F(GameAnalysisTest, StaleResultsAreNeverShown)
{
    std::map<int, std::map<int, int>> reference;
    const std::vector<int> walk = {44, 46, 45, 50, 44, 47, 48, 46, 45, 46};
    for (int n : walk)
        if (!reference.count(n)) reference[n] = fixtures::ReferenceScores(GamePosition(n));

    auto check = [&](int n) {
        const TPositionScores* s = a->Shown();
        ASSERT_NE(s, nullptr);
        for (const exact::TMoveScore& m : s->Moves) {
            ASSERT_TRUE(reference[n].count(m.Square)) << "position " << n << " square " << m.Square;
            EXPECT_EQ(reference[n][m.Square], m.Score) << "position " << n;
        }
    };
    for (std::size_t i = 0; i < walk.size(); ++i) {
        a->Show(GamePosition(walk[i]));
        check(walk[i]);
        // Sometimes at once, sometimes after a result or two came in.
        for (std::size_t k = 0; k < i % 3; ++k) {
            Step();
            check(walk[i]);
        }
    }
    const int last = walk.back();
    ASSERT_TRUE(fixtures::WaitUntil([&] { return ShownComplete(); },
                                    [&] {
                                        Step();
                                        check(last);
                                    }));
    ASSERT_EQ(a->Shown()->Moves.size(), reference[last].size());
    check(last);

    // A position solved before comes back at once, without a search.
    a->Show(GamePosition(48));
    ASSERT_TRUE(fixtures::WaitUntil([&] { return ShownComplete(); }, [&] { Step(); }));
    a->Show(GamePosition(last));
    EXPECT_TRUE(ShownComplete());
}

// The board goes first, and the review still gets every position it asked for.
TEST_F(GameAnalysisTest, BoardRequestsPreemptTheReviewWithoutLosingIt)
{
    std::vector<TBoardPosition> review;
    for (int n = 52; n >= 44; --n) review.push_back(GamePosition(n));
    a->Review(review);
    a->Show(GamePosition(43));
    Step();
    a->Show(GamePosition(42));
    auto allKnown = [&] {
        for (const TBoardPosition& p : review)
            if (!a->Known(analysis::KeyOf(p))) return false;
        return ShownComplete();
    };
    ASSERT_TRUE(fixtures::WaitUntil(allKnown, [&] { Step(); }));
    for (int n : {52, 47, 44}) {
        const auto ref = fixtures::ReferenceScores(GamePosition(n));
        const TPositionScores* s = a->Known(analysis::KeyOf(GamePosition(n)));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Moves.size(), ref.size());
        for (const auto& [square, score] : ref) EXPECT_EQ(s->ScoreOf(square), score) << n;
    }
    EXPECT_TRUE(fixtures::WaitUntil([&] { return !a->Busy(); }, [&] { Step(); }));
}

TEST_F(GameAnalysisTest, CancelStopsALongSearchAtOnce)
{
    const TBoardPosition deep = GamePosition(34); // 26 empties: far beyond a test's time
    a->Review({deep});
    EXPECT_TRUE(a->Busy());
    a->CancelReview();
    EXPECT_TRUE(
        fixtures::WaitUntil([&] { return !a->Busy(); }, [&] { Step(); }, std::chrono::seconds(10)));
    EXPECT_EQ(a->Known(analysis::KeyOf(deep)), nullptr);

    a->Show(deep);
    EXPECT_TRUE(a->Busy());
    a->Show(std::nullopt);
    EXPECT_EQ(a->Shown(), nullptr);
    EXPECT_TRUE(
        fixtures::WaitUntil([&] { return !a->Busy(); }, [&] { Step(); }, std::chrono::seconds(10)));
}

TEST_F(GameAnalysisTest, ForgetDropsTheGamesPositions)
{
    a->Show(GamePosition(52));
    ASSERT_TRUE(fixtures::WaitUntil([&] { return ShownComplete(); }, [&] { Step(); }));
    a->Review({GamePosition(53)});
    a->Forget();
    EXPECT_EQ(a->Known(analysis::KeyOf(GamePosition(52))), nullptr);
    EXPECT_EQ(a->Shown(), nullptr);
    EXPECT_TRUE(fixtures::WaitUntil([&] { return !a->Busy(); }, [&] { Step(); }));
    EXPECT_EQ(a->Known(analysis::KeyOf(GamePosition(53))), nullptr);
    // Shown again, the position is searched again.
    a->Show(GamePosition(52));
    EXPECT_FALSE(ShownComplete());
    ASSERT_TRUE(fixtures::WaitUntil([&] { return ShownComplete(); }, [&] { Step(); }));
}

// The review of the fixture game's last twelve moves: every row agrees with its neighbour (a move's
// score is the next mover's best, negated), the last with the final count, and four rows with the
// values the program showed when this test was written.
TEST_F(GameAnalysisTest, ReviewRowsOfAKnownGame)
{
    TGameBoard board;
    board.NewGame(0, 0);
    ASSERT_TRUE(fixtures::PlayTranscript(board, fixtures::Game2022));
    ASSERT_TRUE(board.IsGameOver());
    ASSERT_TRUE(PassFollows(board, 54));
    constexpr int Limit = 12;
    EXPECT_EQ(analysis::FirstReviewPosition(board, Limit), 48);
    const auto positions = analysis::ReviewPositions(board, Limit);
    ASSERT_EQ(positions.size(), 12u);
    EXPECT_EQ(analysis::EmptiesOf(positions.front()), 1); // the last move's position first

    auto lookup = [&](const std::string& key) { return a->Known(key); };
    auto rows = analysis::BuildReviewRows(board, Limit, lookup);
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& row : rows) EXPECT_FALSE(row.Known);

    a->Review(positions);
    ASSERT_TRUE(fixtures::WaitUntil(
        [&] {
            rows = analysis::BuildReviewRows(board, Limit, lookup);
            for (const auto& row : rows)
                if (!row.Known) return false;
            return true;
        },
        [&] { Step(); }));

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(row.Position, 48 + int(i));
        // White passes after the 54th move; the pass line takes a number.
        EXPECT_EQ(row.Number, 49 + int(i) + (row.Position >= 54 ? 1 : 0));
        EXPECT_EQ(row.Colour, board.SideToMoveAt(row.Position));
        EXPECT_EQ(row.Square, board.MoveAt(row.Position));
        EXPECT_EQ(row.Loss, row.BestScore - row.Score);
        EXPECT_GE(row.Loss, 0);
        const bool playedBest = std::find(row.BestMoves.begin(), row.BestMoves.end(), row.Square) !=
                                row.BestMoves.end();
        EXPECT_EQ(playedBest, row.Loss == 0) << row.Number;
        if (i + 1 < rows.size()) {
            const auto& next = rows[i + 1];
            EXPECT_EQ(row.Score, next.Colour == row.Colour ? next.BestScore : -next.BestScore);
        }
    }
    const auto& last = rows.back();
    const int end = board.GetMoveCount();
    EXPECT_EQ(last.Score,
              board.DiscCountAt(end, last.Colour) - board.DiscCountAt(end, 3 - last.Colour));

    struct TKnownRow {
        int Number;
        int Colour;
        const char* Move;
        int Score;
        std::vector<const char*> Best;
        int BestScore;
    };
    const std::vector<TKnownRow> known = {
        {49, 1, "F8", -16, {"F8"}, -16},
        {50, 2, "b8", +16, {"b8", "h8"}, +16},
        {51, 1, "A4", -16, {"A4"}, -16},
        {52, 2, "a7", +16, {"a7", "h8"}, +16},
    };
    for (const TKnownRow& k : known) {
        const auto& row = rows[k.Number - 49];
        EXPECT_EQ(row.Colour, k.Colour);
        EXPECT_EQ(row.Square, fixtures::Sq(k.Move)) << k.Number;
        EXPECT_EQ(row.Score, k.Score) << k.Number;
        EXPECT_EQ(row.BestScore, k.BestScore) << k.Number;
        std::vector<int> best;
        for (const char* b : k.Best) best.push_back(fixtures::Sq(b));
        EXPECT_EQ(row.BestMoves, best) << k.Number;
    }
    const analysis::TReviewTotals totals = analysis::SumReview(rows);
    EXPECT_EQ(totals.Known, 12);
    int lost[2] = {0, 0};
    for (const auto& row : rows) lost[row.Colour - 1] += row.Loss;
    EXPECT_EQ(totals.Lost[0], lost[0]);
    EXPECT_EQ(totals.Lost[1], lost[1]);
}

TEST(Review, PositionsOfTheReview)
{
    TGameBoard board;
    board.NewGame(0, 0);
    EXPECT_EQ(analysis::FirstReviewPosition(board, 30), -1); // no move yet
    ASSERT_TRUE(fixtures::PlayTranscript(board, "f5d6c3"));
    EXPECT_EQ(analysis::FirstReviewPosition(board, 60), 0);
    EXPECT_EQ(analysis::FirstReviewPosition(board, 58), 2);
    EXPECT_EQ(analysis::FirstReviewPosition(board, 57), -1); // only the end has 57 empties
    EXPECT_EQ(analysis::ReviewPositions(board, 58).size(), 1u);

    TGameBoard perfect;
    perfect.NewGame(1, 0);
    bool played = false;
    for (int s = 0; s < 100 && !played; ++s) played = perfect.PlayMove(s % 10, s / 10, 1) > 0;
    ASSERT_TRUE(played);
    // The 10 x 10 boards are reviewed too, from their own first position on.
    EXPECT_EQ(analysis::FirstReviewPosition(perfect, 96), 0);
    EXPECT_EQ(analysis::ReviewPositions(perfect, 96).size(), 1u);
    EXPECT_EQ(analysis::FirstReviewPosition(perfect, 95), -1);
}
