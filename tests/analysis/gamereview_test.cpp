#include "analysis/gamereview.h"

#include "analysis/gameanalysis.h"
#include "engine/gameboard.h"
#include "settings/settings.h"
#include "tests/analysis/analysis_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using analysis::TBoardPosition;
using analysis::TGameReviewRow;
using analysis::TPositionScores;
using analysis::TPositionValues;
using fixtures::Sq;

constexpr int DefaultLoss = settings::MistakeLoss.Default;

TPositionValues Values(std::vector<std::pair<const char*, int>> moves, bool exact, int depth = 0)
{
    TPositionValues v;
    v.Exact = exact;
    v.Depth = depth;
    for (const auto& [label, value] : moves) v.Moves.push_back({Sq(label), value});
    return v;
}

// A lookup that knows the positions of a table, found by their keys.
class TTableLookup {
public:
    void Add(const TBoardPosition& position, const TPositionValues& values)
    {
        Table[analysis::KeyOf(position)] = values;
    }
    analysis::TValueLookup Lookup() const
    {
        return [this](const TBoardPosition&, const std::string& key) {
            const auto it = Table.find(key);
            return it == Table.end() ? std::nullopt : std::optional(it->second);
        };
    }

private:
    std::map<std::string, TPositionValues> Table;
};

TGameBoard* PlayedGame(TGameBoard& board, const char* moves)
{
    board.NewGame(0, 0);
    EXPECT_TRUE(fixtures::PlayTranscript(board, moves));
    return &board;
}

} // namespace

// The one move of "f5" under values of every kind: the row takes the played move's value, the
// best value and its moves, and decides the mistake at the threshold.
TEST(GameReview, RowOfOneMoveUnderEachKindOfValues)
{
    struct TCase {
        const char* Name;
        std::optional<TPositionValues> Known;
        int Threshold;
        bool RowKnown, Exact;
        int Depth, Value, Best;
        std::vector<const char*> BestMoves;
        int Loss;
        bool Mistake;
    };
    const std::vector<TCase> cases = {
        {"exact, loss at the threshold",
         Values({{"d3", 2}, {"c4", 2}, {"f5", -2}, {"e6", -2}}, true),
         4,
         true,
         true,
         0,
         -2,
         2,
         {"d3", "c4"},
         4,
         true},
        {"exact, loss below the threshold",
         Values({{"d3", 1}, {"c4", 1}, {"f5", -2}, {"e6", -2}}, true),
         4,
         true,
         true,
         0,
         -2,
         1,
         {"d3", "c4"},
         3,
         false},
        {"estimate keeps its depth, the played move among the best",
         Values({{"d3", 0}, {"c4", -6}, {"f5", 0}, {"e6", 0}}, false, 12),
         4,
         true,
         false,
         12,
         0,
         0,
         {"d3", "f5", "e6"},
         0,
         false},
        {"a threshold of one counts every loss",
         Values({{"d3", 0}, {"c4", 1}, {"f5", 0}, {"e6", 0}}, false, 3),
         1,
         true,
         false,
         3,
         0,
         1,
         {"c4"},
         1,
         true},
        {"values without the move played",
         Values({{"d3", 0}, {"c4", 1}}, true),
         4,
         false,
         false,
         0,
         0,
         0,
         {},
         0,
         false},
        {"nothing known", std::nullopt, 4, false, false, 0, 0, 0, {}, 0, false},
    };
    TGameBoard board;
    PlayedGame(board, "f5");
    for (const TCase& c : cases) {
        TTableLookup table;
        if (c.Known) table.Add(analysis::PositionAt(board, 0), *c.Known);
        const auto rows = analysis::BuildGameReview(board, table.Lookup(), c.Threshold);
        ASSERT_EQ(rows.size(), 1u) << c.Name;
        const TGameReviewRow& row = rows[0];
        EXPECT_EQ(row.Position, 0) << c.Name;
        EXPECT_EQ(row.Number, 1) << c.Name;
        EXPECT_EQ(row.Colour, 1) << c.Name;
        EXPECT_EQ(row.Square, Sq("f5")) << c.Name;
        EXPECT_EQ(row.Empties, 60) << c.Name;
        EXPECT_EQ(row.Known, c.RowKnown) << c.Name;
        if (!c.RowKnown) continue;
        EXPECT_EQ(row.Exact, c.Exact) << c.Name;
        EXPECT_EQ(row.Depth, c.Depth) << c.Name;
        EXPECT_EQ(row.Value, c.Value) << c.Name;
        EXPECT_EQ(row.BestValue, c.Best) << c.Name;
        std::vector<int> best;
        for (const char* b : c.BestMoves) best.push_back(Sq(b));
        std::sort(best.begin(), best.end());
        EXPECT_EQ(row.BestMoves, best) << c.Name;
        EXPECT_EQ(row.Loss, c.Loss) << c.Name;
        EXPECT_EQ(row.Mistake, c.Mistake) << c.Name;
    }
}

// The exact scores of the analysis win over estimates; scores not yet complete, or of a position
// without moves, leave the position to the estimates.
TEST(GameReview, ExactScoresBeforeEstimates)
{
    TGameBoard board;
    PlayedGame(board, "f5");
    const TBoardPosition start = analysis::PositionAt(board, 0);
    const std::string key = analysis::KeyOf(start);

    TPositionScores complete;
    complete.Complete = true;
    complete.Moves = {{Sq("d3"), 0}, {Sq("c4"), 0}, {Sq("f5"), 0}, {Sq("e6"), 0}};
    TPositionScores partial = complete;
    partial.Complete = false;
    partial.Moves.resize(2);
    TPositionScores pass;
    pass.Complete = true;
    pass.Kind = exact::TRootKind::Pass;

    struct TCase {
        const char* Name;
        const TPositionScores* Exact;
        bool WithEstimates;
        bool Known, IsExact;
    };
    const std::vector<TCase> cases = {
        {"complete exact scores", &complete, true, true, true},
        {"complete exact scores alone", &complete, false, true, true},
        {"partial scores give way", &partial, true, true, false},
        {"partial scores and no estimates", &partial, false, false, false},
        {"a pass gives way", &pass, true, true, false},
        {"nothing solved", nullptr, true, true, false},
        {"nothing at all", nullptr, false, false, false},
    };
    const TPositionValues estimate = Values({{"d3", 3}, {"f5", 1}}, false, 9);
    for (const TCase& c : cases) {
        analysis::TLookup exactScores = [&](const std::string& asked) {
            return asked == key ? c.Exact : nullptr;
        };
        analysis::TValueLookup estimates;
        if (c.WithEstimates)
            estimates = [&](const TBoardPosition& p, const std::string& asked) {
                EXPECT_EQ(asked, analysis::KeyOf(p));
                return std::optional(estimate);
            };
        const auto rows = analysis::BuildGameReview(
            board, analysis::PreferExact(exactScores, estimates), DefaultLoss);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Known, c.Known) << c.Name;
        EXPECT_EQ(rows[0].Exact, c.IsExact) << c.Name;
        if (c.Known && !c.IsExact) {
            EXPECT_EQ(rows[0].Depth, 9) << c.Name;
            EXPECT_EQ(rows[0].Loss, 2) << c.Name;
        }
    }
}

// A real game solved exactly over its last 16 moves, white passing after the 54th move: every
// move's value, turned to black's view, is the best value of the next row in black's view, and
// the last one is the final result; the rows before the solved ones stay unknown.
TEST(GameReview, ExactValuesAlongARealGameWithAPass)
{
    TGameBoard board;
    PlayedGame(board, fixtures::Game2022);
    ASSERT_TRUE(board.IsGameOver());
    constexpr int FirstSolved = 44;
    std::map<std::string, TPositionScores> solved;
    exact::TExactSolver solver(16, 2);
    for (int p = FirstSolved; p < board.GetMoveCount(); ++p) {
        const TBoardPosition position = analysis::PositionAt(board, p);
        const exact::TSolveResult r =
            analysis::SolveAllMoves(solver, position, exact::TCountRule::Standard, {});
        ASSERT_TRUE(r.Complete);
        TPositionScores& s = solved[analysis::KeyOf(position)];
        s.Moves = r.Moves;
        s.Complete = true;
        s.Kind = r.Kind;
        s.Score = r.Score;
    }
    const auto rows = analysis::BuildGameReview(
        board, analysis::PreferExact([&](const std::string& key) -> const TPositionScores* {
            const auto it = solved.find(key);
            return it == solved.end() ? nullptr : &it->second;
        }),
        DefaultLoss);
    ASSERT_EQ(rows.size(), 60u);

    bool sawPass = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TGameReviewRow& row = rows[i];
        EXPECT_EQ(row.Position, i);
        EXPECT_EQ(row.Empties, 60 - i);
        EXPECT_EQ(row.Colour, board.SideToMoveAt(i));
        EXPECT_EQ(row.Square, board.MoveAt(i));
        EXPECT_EQ(row.Number, i + 1 + (i >= 54 ? 1 : 0)) << i; // the pass line takes a number
        EXPECT_EQ(row.Known, i >= FirstSolved) << i;
        if (!row.Known) continue;
        EXPECT_TRUE(row.Exact);
        EXPECT_EQ(row.Loss, row.BestValue - row.Value);
        EXPECT_GE(row.Loss, 0);
        EXPECT_EQ(row.Mistake, row.Loss >= DefaultLoss);
        if (i + 1 < int(rows.size())) {
            const TGameReviewRow& next = rows[i + 1];
            sawPass = sawPass || next.Colour == row.Colour;
            EXPECT_EQ(analysis::BlackValue(row),
                      next.Colour == 1 ? next.BestValue : -next.BestValue)
                << i;
        }
    }
    EXPECT_TRUE(sawPass);
    const int end = board.GetMoveCount();
    EXPECT_EQ(analysis::BlackValue(rows.back()),
              board.DiscCountAt(end, 1) - board.DiscCountAt(end, 2));

    const auto points = analysis::GraphPoints(rows);
    ASSERT_EQ(points.size(), rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        EXPECT_EQ(points[i].Row, i);
        EXPECT_EQ(points[i].Number, rows[i].Number);
        EXPECT_EQ(points[i].Position, rows[i].Position);
        EXPECT_EQ(points[i].Known, rows[i].Known);
        EXPECT_EQ(points[i].Mistake, rows[i].Mistake);
        if (rows[i].Known) {
            EXPECT_EQ(points[i].BlackValue, analysis::BlackValue(rows[i]));
        }
    }
}

namespace {

TGameReviewRow Row(int position, int colour, bool known, int loss, bool mistake, bool exact = true)
{
    TGameReviewRow r;
    r.Position = position;
    r.Colour = colour;
    r.Known = known;
    r.Exact = exact;
    r.Loss = loss;
    r.Mistake = mistake;
    return r;
}

} // namespace

TEST(GameReview, SumsCountTheKnownRowsOfEachSide)
{
    const std::vector<TGameReviewRow> rows = {
        Row(0, 1, true, 2, false, false), Row(1, 2, true, 6, true, false),
        Row(2, 1, true, 5, true),         Row(3, 2, false, 9, true), // unknown: counts nothing
        Row(4, 2, true, 0, false),        Row(5, 1, true, 4, true),
    };
    const analysis::TGameReviewTotals t = analysis::SumGameReview(rows);
    EXPECT_EQ(t.Lost[0], 11);
    EXPECT_EQ(t.Lost[1], 6);
    EXPECT_EQ(t.Mistakes[0], 2);
    EXPECT_EQ(t.Mistakes[1], 1);
    EXPECT_EQ(t.Known, 5);
    EXPECT_EQ(t.Exact, 3);
}

// Mistakes at positions 2, 5 and 6 of rows that skip position 4 (a pass before it).
TEST(GameReview, JumpsBetweenMistakes)
{
    const std::vector<TGameReviewRow> rows = {
        Row(0, 1, true, 0, false), Row(1, 2, true, 0, false), Row(2, 1, true, 8, true),
        Row(3, 2, true, 0, false), Row(5, 2, true, 4, true),  Row(6, 1, true, 6, true),
        Row(7, 2, true, 0, false),
    };
    struct TCase {
        int Position;
        int Next, Previous; // row indices
    };
    const std::vector<TCase> cases = {
        {0, 2, -1},  // from the start
        {2, 4, -1},  // on a mistake: the next one, and none before it
        {3, 4, 2},   //
        {4, 4, 2},   // the position of the pass has no row
        {5, 5, 2},   // adjacent mistakes
        {6, -1, 4},  //
        {8, -1, 5},  // the end of the game
        {-1, 2, -1}, // before everything
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(analysis::NextMistake(rows, c.Position), c.Next) << c.Position;
        EXPECT_EQ(analysis::PreviousMistake(rows, c.Position), c.Previous) << c.Position;
    }
    EXPECT_EQ(analysis::RowAtPosition(rows, 5), 4);
    EXPECT_EQ(analysis::RowAtPosition(rows, 4), -1);
    EXPECT_EQ(analysis::NextMistake({}, 0), -1);
    EXPECT_EQ(analysis::PreviousMistake({}, 0), -1);
}

// Black's view of a white move is turned round; an unknown row is a gap in the graph.
TEST(GameReview, GraphPointsInBlacksView)
{
    TGameBoard board;
    PlayedGame(board, "f5d6c3");
    TTableLookup table;
    table.Add(analysis::PositionAt(board, 0), Values({{"f5", 0}, {"d3", 0}}, false, 10));
    table.Add(analysis::PositionAt(board, 1), Values({{"d6", -3}, {"f6", -1}}, false, 10));
    const auto points =
        analysis::GraphPoints(analysis::BuildGameReview(board, table.Lookup(), DefaultLoss));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].Known);
    EXPECT_EQ(points[0].BlackValue, 0);
    EXPECT_EQ(points[1].Colour, 2);
    EXPECT_EQ(points[1].BlackValue, 3); // white's -3
    EXPECT_FALSE(points[1].Mistake);    // a loss of 2
    EXPECT_FALSE(points[2].Known);
    EXPECT_EQ(points[2].Number, 3);
}

// The exact positions first, each part from the end of the game back.
TEST(GameReview, PlanAsksForTheEndgameFirst)
{
    TGameBoard board;
    PlayedGame(board, fixtures::Game2022);
    const analysis::TReviewPlan plan = analysis::PlanGameReview(board, 16);
    ASSERT_EQ(plan.Exact.size(), 16u);
    ASSERT_EQ(plan.Estimated.size(), 44u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(analysis::EmptiesOf(plan.Exact[i]), i + 1);
    for (int i = 0; i < 44; ++i) EXPECT_EQ(analysis::EmptiesOf(plan.Estimated[i]), 17 + i);
    EXPECT_EQ(analysis::KeyOf(plan.Estimated.back()),
              analysis::KeyOf(analysis::PositionAt(board, 0)));

    TGameBoard empty;
    empty.NewGame(0, 0);
    EXPECT_TRUE(analysis::PlanGameReview(empty, 16).Exact.empty());
    EXPECT_TRUE(analysis::PlanGameReview(empty, 16).Estimated.empty());
}

TEST(GameReview, ProgressCountsOnlyFinalValues)
{
    auto row = [](int empties, bool known, bool exact, int depth) {
        TGameReviewRow r;
        r.Empties = empties;
        r.Known = known;
        r.Exact = exact;
        r.Depth = depth;
        return r;
    };
    struct TCase {
        const char* Name;
        TGameReviewRow Row;
        bool Done;
    };
    constexpr int Limit = 20, Depth = 14;
    const std::vector<TCase> cases = {
        {"exact within the limit", row(12, true, true, 0), true},
        {"an estimate within the limit awaits its proof", row(12, true, false, 20), false},
        {"unknown within the limit", row(20, false, false, 0), false},
        {"an estimate at the depth", row(30, true, false, 14), true},
        {"an estimate beyond the depth", row(30, true, false, 18), true},
        {"a shallower estimate", row(30, true, false, 13), false},
        {"exact beyond the limit", row(24, true, true, 0), true},
        {"unknown before the limit", row(40, false, false, 0), false},
    };
    std::vector<TGameReviewRow> rows;
    int done = 0;
    for (const TCase& c : cases) {
        const analysis::TReviewProgress one = analysis::ReviewProgressOf({c.Row}, Limit, Depth);
        EXPECT_EQ(one.Total, 1) << c.Name;
        EXPECT_EQ(one.Done, c.Done ? 1 : 0) << c.Name;
        rows.push_back(c.Row);
        done += c.Done;
    }
    const analysis::TReviewProgress all = analysis::ReviewProgressOf(rows, Limit, Depth);
    EXPECT_EQ(all.Total, int(cases.size()));
    EXPECT_EQ(all.Done, done);
}
