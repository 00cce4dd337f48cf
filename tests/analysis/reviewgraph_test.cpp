#include "analysis/reviewgraph.h"

#include "analysis/gameanalysis.h"
#include "engine/gameboard.h"
#include "settings/settings.h"
#include "tests/analysis/analysis_fixtures.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using analysis::TBoardPosition;
using analysis::TGraphPoint;
using analysis::TPositionScores;
using analysis::TPositionValues;

constexpr int FirstSolved = 44; // 16 empties: exact from here, estimates before

// A rough estimate for the moves before the exact part: the mobility each move leaves the two
// sides, which is what a shallow search leans on; plausible enough to show the graph.
std::optional<TPositionValues> MobilityEstimate(const TBoardPosition& position)
{
    TPositionValues values;
    values.Depth = 6;
    auto board = std::make_unique<TGameBoard>();
    for (int s = 0; s < 64; ++s) {
        board->LoadBoard(0, position.Cells.data(), position.Side);
        if (board->SideToMove() != position.Side || !board->CanPlay(s % 8, s / 8, position.Side))
            continue;
        board->PlayMove(s % 8, s / 8, position.Side);
        const int own = board->LegalMoveCount(position.Side);
        const int theirs = board->LegalMoveCount(3 - position.Side);
        values.Moves.push_back({s, std::clamp(own - theirs, -40, 40)});
    }
    if (values.Moves.empty()) return std::nullopt;
    return values;
}

// The review of a real WTHOR game: exact over its last 16 moves, estimated before.
class ReviewGraphTest : public testing::Test {
protected:
    TGameBoard board;
    std::map<std::string, TPositionScores> solved;
    std::vector<analysis::TGameReviewRow> rows;
    TReviewGraph graph;

    void SetUp() override
    {
        board.NewGame(0, 0);
        ASSERT_TRUE(fixtures::PlayTranscript(board, fixtures::Game2022));
        exact::TExactSolver solver(16, 2);
        for (int p = FirstSolved; p < board.GetMoveCount(); ++p) {
            const TBoardPosition position = analysis::PositionAt(board, p);
            const exact::TSolveResult r =
                analysis::SolveAllMoves(solver, position, exact::TCountRule::Standard, {});
            TPositionScores& s = solved[analysis::KeyOf(position)];
            s.Moves = r.Moves;
            s.Complete = r.Complete;
            s.Kind = r.Kind;
            s.Score = r.Score;
        }
        Review();
        graph.resize(640, 200);
        graph.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    }

    void Review(int knownUpTo = 1000)
    {
        const analysis::TValueLookup lookup = analysis::PreferExact(
            [this](const std::string& key) -> const TPositionScores* {
                const auto it = solved.find(key);
                return it == solved.end() ? nullptr : &it->second;
            },
            [knownUpTo](const TBoardPosition& p, const std::string&) {
                return 60 - analysis::EmptiesOf(p) <= knownUpTo ? MobilityEstimate(p)
                                                                : std::nullopt;
            });
        rows = analysis::BuildGameReview(board, lookup, settings::MistakeLoss.Default);
        graph.SetPoints(analysis::GraphPoints(rows));
    }

    int FirstRow(const std::function<bool(const analysis::TGameReviewRow&)>& wanted) const
    {
        for (int i = 0; i < int(rows.size()); ++i)
            if (wanted(rows[i])) return i;
        return -1;
    }

    void SaveShot(const QImage& image, const char* name) const
    {
        // VELMORA_GRAPH_PNG names a folder to keep the drawings in, for looking at them.
        if (const char* folder = std::getenv("VELMORA_GRAPH_PNG"))
            image.save(QString::fromUtf8(folder) + "/" + name);
    }
};

// Whether a pixel near the spot has about the colour (antialiased lines blend at their edges).
bool ColourNear(const QImage& image, QPointF spot, const QColor& colour, int reach = 2)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint at(int(std::lround(spot.x())) + dx, int(std::lround(spot.y())) + dy);
            if (!image.rect().contains(at)) continue;
            const QColor c = image.pixelColor(at);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
                return true;
        }
    return false;
}

QPointF Between(QPointF a, QPointF b)
{
    return (a + b) / 2;
}

} // namespace

TEST_F(ReviewGraphTest, AClickInAMovesColumnShowsThatMove)
{
    ASSERT_EQ(graph.Points().size(), 60u);
    const int mistake = FirstRow([](const auto& r) { return r.Mistake; });
    ASSERT_GE(mistake, 0);
    const double column = graph.PointPosition(1).x() - graph.PointPosition(0).x();
    ASSERT_GT(column, 6);

    struct TClick {
        const char* Name;
        QPointF At;
        Qt::MouseButton Button;
        int Row; // -1: no signal
    };
    const std::vector<TClick> clicks = {
        {"the first move's dot", graph.PointPosition(0), Qt::LeftButton, 0},
        {"a mistake", graph.PointPosition(mistake), Qt::LeftButton, mistake},
        {"the last move", graph.PointPosition(59), Qt::LeftButton, 59},
        {"off the dot, in its column", graph.PointPosition(30) + QPointF(column * 0.4, 35),
         Qt::LeftButton, 30},
        {"the value labels", QPointF(4, graph.PointPosition(0).y()), Qt::LeftButton, -1},
        {"the right button", graph.PointPosition(20), Qt::RightButton, -1},
    };
    for (const TClick& c : clicks) {
        QSignalSpy spy(&graph, &TReviewGraph::MoveClicked);
        QTest::mouseClick(&graph, c.Button, {}, c.At.toPoint());
        if (c.Row < 0) {
            EXPECT_EQ(spy.count(), 0) << c.Name;
            continue;
        }
        ASSERT_EQ(spy.count(), 1) << c.Name;
        EXPECT_EQ(spy[0][0].toInt(), c.Row) << c.Name;
        EXPECT_EQ(spy[0][1].toInt(), rows[c.Row].Position) << c.Name;
    }
}

// While the review is still running, a move without a value is still there to click.
TEST_F(ReviewGraphTest, MovesNotYetValuedCanBeClicked)
{
    Review(20);
    ASSERT_FALSE(rows[30].Known);
    QSignalSpy spy(&graph, &TReviewGraph::MoveClicked);
    QTest::mouseClick(&graph, Qt::LeftButton, {}, graph.PointPosition(30).toPoint());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 30);
}

TEST_F(ReviewGraphTest, DrawsExactAndEstimatedPartsApart)
{
    const int mistake = FirstRow([](const auto& r) { return r.Mistake; });
    ASSERT_GE(mistake, 0);
    graph.SetCurrentRow(50);
    const QImage image = graph.grab().toImage();
    SaveShot(image, "reviewgraph-full.png");

    // A segment between two exact moves, and one between two estimates, away from any dot.
    EXPECT_TRUE(ColourNear(image, Between(graph.PointPosition(52), graph.PointPosition(53)),
                           TReviewGraph::ExactColour()));
    EXPECT_FALSE(ColourNear(image, Between(graph.PointPosition(52), graph.PointPosition(53)),
                            TReviewGraph::EstimateColour()));
    const int estimated = FirstRow([](const auto& r) { return r.Known && !r.Exact; });
    ASSERT_GE(estimated, 0);
    const int plain = FirstRow([&](const auto& r) {
        return r.Position > estimated && r.Position + 1 < FirstSolved && !r.Mistake &&
               !rows[r.Position + 1].Mistake;
    });
    ASSERT_GE(plain, 0);
    EXPECT_TRUE(ColourNear(image, graph.PointPosition(plain), TReviewGraph::EstimateColour()));
    EXPECT_FALSE(ColourNear(image, graph.PointPosition(plain), TReviewGraph::ExactColour()));

    EXPECT_TRUE(ColourNear(image, graph.PointPosition(mistake), TReviewGraph::MistakeColour()));
    // The current move's line runs from the top of the plot to its bottom.
    const QPointF current = graph.PointPosition(50);
    EXPECT_TRUE(ColourNear(image, QPointF(current.x(), 30), TReviewGraph::CurrentColour()));
    EXPECT_TRUE(ColourNear(image, QPointF(current.x(), graph.height() - 30),
                           TReviewGraph::CurrentColour()));
}

// Values not known yet leave a gap in the curve rather than a line to zero.
TEST_F(ReviewGraphTest, UnknownValuesLeaveAGap)
{
    Review(20);
    graph.SetCurrentRow(-1);
    const QImage image = graph.grab().toImage();
    SaveShot(image, "reviewgraph-partial.png");
    for (int row = 22; row < FirstSolved - 1; row += 5) {
        const QPointF gap = Between(graph.PointPosition(row), graph.PointPosition(row + 1));
        EXPECT_FALSE(ColourNear(image, gap, TReviewGraph::EstimateColour())) << row;
        EXPECT_FALSE(ColourNear(image, gap, TReviewGraph::ExactColour())) << row;
    }
    EXPECT_TRUE(ColourNear(image, graph.PointPosition(10), TReviewGraph::EstimateColour()) ||
                ColourNear(image, graph.PointPosition(10), TReviewGraph::MistakeColour()));
}
