// The fast endgame search against the step-by-step reference: on every position both must choose
// the same move, reach the same root value and call each of the three node routines equally
// often, which holds only when they visit the same tree in the same order with the same values.
//
// The suite runs a quick selection; scripts/endgame-sweep.sh sets VELMORA_ENDGAME_SWEEP=full for
// thousands of positions and the solved positions up to 18 empties.
#include "endgame/endgame.h"
#include "endgame/endgame_eval.h"
#include "tests/support/endgame_reference.h"
#include "endgame/endgame_solver.h"
#include "engine/gameboard.h"

#include "tests/endgame/endgame_cases.h"
#include "tests/support/endgame_positions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using endgame_cases::Diagram;
using endgame_cases::ExchangeColours;
using endgame_cases::RandomPositions;
using endgame_cases::TCase;
using endgame_cases::TCells;

bool FullSweep()
{
    const char* sweep = std::getenv("VELMORA_ENDGAME_SWEEP");
    return sweep && std::string(sweep) == "full";
}

struct TOutcome {
    int Cell = -1;
    endgame::TSearchCounts Counts;
};

TOutcome SearchFast(const TCells& cells, int colour)
{
    const int cell = endgame::Search(cells.data(), colour != 1);
    return {cell, endgame::LastSearchCounts()};
}

TOutcome SearchReference(const TCells& cells, int colour)
{
    const int cell = endgame_reference::Search(cells.data(), colour != 1);
    return {cell, endgame_reference::LastSearchCounts()};
}

// Compares the two searches on one position; false when they differ. fastCell gets the fast
// search's result.
bool ExpectSameSearch(const TCells& cells, int colour, const std::string& label,
                      int* fastCell = nullptr)
{
    const TOutcome fast = SearchFast(cells, colour);
    const TOutcome ref = SearchReference(cells, colour);
    const std::string where = label + "\n" + Diagram(cells, colour);
    if (fastCell) *fastCell = fast.Cell;
    EXPECT_EQ(fast.Cell, ref.Cell) << where;
    if (ref.Cell < 0) return fast.Cell == ref.Cell; // a search given up counts nothing useful
    EXPECT_EQ(fast.Counts.RootValue, ref.Counts.RootValue) << where;
    EXPECT_EQ(fast.Counts.XNodes, ref.Counts.XNodes) << where;
    EXPECT_EQ(fast.Counts.ONodes, ref.Counts.ONodes) << where;
    EXPECT_EQ(fast.Counts.AlphaBetaCalls, ref.Counts.AlphaBetaCalls) << where;
    return fast.Cell == ref.Cell && fast.Counts.RootValue == ref.Counts.RootValue &&
           fast.Counts.XNodes == ref.Counts.XNodes && fast.Counts.ONodes == ref.Counts.ONodes &&
           fast.Counts.AlphaBetaCalls == ref.Counts.AlphaBetaCalls;
}

class EndgameDifferentialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        endgame::SetDiagnosticOutput(nullptr);
        endgame_reference::SetDiagnosticOutput(nullptr);
    }
    void TearDown() override
    {
        endgame::SetDiagnosticOutput(stdout);
        endgame_reference::SetDiagnosticOutput(stdout);
        endgame::SetPoolLimit(endgame::PoolSize);
        endgame_reference::SetPoolLimit(endgame::PoolSize);
    }
};

// The search tests run once with each build of the plain alpha-beta: the BMI2 one that the
// program takes on this processor (skipped where it does not) and the plain one.
class EndgameBuildTest : public EndgameDifferentialTest,
                         public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        EndgameDifferentialTest::SetUp();
        endgame::solver::AllowBmi2Build(GetParam());
        if (GetParam() && !endgame::solver::UsesBmi2Build())
            GTEST_SKIP() << "no BMI2 build for this processor";
    }
    void TearDown() override
    {
        endgame::solver::AllowBmi2Build(true);
        EndgameDifferentialTest::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(Builds, EndgameBuildTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Bmi2" : "Plain";
                         });

struct TGroup {
    int Empties;
    int QuickCount;
    int FullCount;
};

// Random games and random fillings (passes, early ends, both colours), each also with the colours
// exchanged and the other side to move.
TEST_P(EndgameBuildTest, RandomPositionsGiveTheSameSearch)
{
    const TGroup groups[] = {{1, 40, 300}, {2, 40, 300},  {3, 40, 300},  {4, 40, 300},
                             {5, 40, 300}, {6, 40, 300},  {7, 40, 300},  {8, 40, 300},
                             {9, 40, 300}, {10, 30, 300}, {11, 20, 250}, {12, 12, 200},
                             {13, 6, 120}, {14, 4, 80},   {15, 2, 40},   {16, 2, 30}};
    const bool full = FullSweep();
    int failures = 0, compared = 0;
    for (const TGroup& g : groups) {
        const int count = full ? g.FullCount : g.QuickCount;
        int index = 0;
        for (const TCase& c : RandomPositions(full ? 2024 : 29, g.Empties, count)) {
            const std::string label =
                std::to_string(g.Empties) + " empties, case " + std::to_string(index++);
            failures += !ExpectSameSearch(c.Cells, c.Colour, label);
            failures += !ExpectSameSearch(ExchangeColours(c.Cells), 3 - c.Colour,
                                          label + ", colours exchanged");
            compared += 2;
            ASSERT_LT(failures, 5) << "stopping after the first differences";
        }
    }
    if (full) std::printf("compared %d searches\n", compared);
}

TEST_P(EndgameBuildTest, SolvedPositionsGiveTheSameSearch)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    ASSERT_FALSE(positions.empty());
    const int deepest = FullSweep() ? 18 : 14;
    int compared = 0;
    for (const auto& p : positions) {
        if (p.Empties > deepest) continue;
        ASSERT_TRUE(ExpectSameSearch(p.Cells, p.Colour, p.Id)) << p.Id;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// A smaller pool changes when X nodes answer early and can run out: the decisions that depend on
// the number of free nodes, and the give-up, must match as well.
TEST_P(EndgameBuildTest, SmallerPoolsGiveTheSameSearch)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    ASSERT_FALSE(positions.empty());
    const int deepest = FullSweep() ? 16 : 12;
    int exhausted = 0, searched = 0;
    for (int limit : {60, 400, 1500, 4000}) {
        endgame::SetPoolLimit(limit);
        endgame_reference::SetPoolLimit(limit);
        for (const auto& p : positions) {
            if (p.Empties > deepest) continue;
            int cell = -1;
            const std::string label = p.Id + " pool " + std::to_string(limit);
            ASSERT_TRUE(ExpectSameSearch(p.Cells, p.Colour, label, &cell));
            (cell < 0 ? exhausted : searched) += 1;
        }
    }
    // Both outcomes occur, so both paths were compared.
    EXPECT_GT(exhausted, 0);
    EXPECT_GT(searched, 0);
}

// FindBestMove with the solver in front of the tree: the reference's move and root value on every
// position; where the tree ran (several optimal moves) also its counts, and where it did not (one
// optimal move) none. Returns whether the tree ran.
bool ExpectSameAnswer(const TCells& cells, int colour, const std::string& label)
{
    TGameBoard b;
    b.LoadBoard(0, cells.data(), colour);
    const int square = b.FindBestMove();
    const endgame::TSearchCounts counts = endgame::LastSearchCounts();
    const TOutcome ref = SearchReference(cells, colour);
    const std::string where = label + "\n" + Diagram(cells, colour);
    EXPECT_EQ(square, ref.Cell < 0 ? -1 : endgame::SquareOfCell(ref.Cell)) << where;
    EXPECT_EQ(counts.RootValue, ref.Counts.RootValue) << where;
    const bool treeRan = counts.XNodes + counts.ONodes + counts.AlphaBetaCalls > 0;
    if (treeRan) {
        EXPECT_EQ(counts.XNodes, ref.Counts.XNodes) << where;
        EXPECT_EQ(counts.ONodes, ref.Counts.ONodes) << where;
        EXPECT_EQ(counts.AlphaBetaCalls, ref.Counts.AlphaBetaCalls) << where;
    }
    return treeRan;
}

TEST_F(EndgameDifferentialTest, FindBestMoveAnswersAsTheReferenceOnRandomPositions)
{
    const TGroup groups[] = {{1, 20, 200}, {2, 20, 200},  {3, 20, 200},  {4, 20, 200},
                             {5, 20, 200}, {6, 20, 200},  {7, 20, 200},  {8, 20, 200},
                             {9, 20, 200}, {10, 15, 200}, {11, 10, 150}, {12, 8, 120},
                             {13, 4, 80},  {14, 3, 60},   {15, 2, 30},   {16, 2, 20}};
    const bool full = FullSweep();
    int tree = 0, instant = 0;
    for (const TGroup& g : groups) {
        int index = 0;
        for (const TCase& c :
             RandomPositions(full ? 77 : 31, g.Empties, full ? g.FullCount : g.QuickCount)) {
            const std::string label =
                std::to_string(g.Empties) + " empties, case " + std::to_string(index++);
            (ExpectSameAnswer(c.Cells, c.Colour, label) ? tree : instant) += 1;
            ASSERT_FALSE(HasFailure());
        }
    }
    // Both kinds of position were met: one optimal move and several.
    EXPECT_GT(tree, 10);
    EXPECT_GT(instant, 10);
}

TEST_F(EndgameDifferentialTest, FindBestMoveAnswersAsTheReferenceOnSolvedPositions)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    const int deepest = FullSweep() ? 18 : 14;
    int tree = 0, instant = 0;
    for (const auto& p : positions) {
        if (p.Empties > deepest) continue;
        int optimal = 0;
        for (const auto& [square, score] : p.MoveScores) optimal += score == p.BestScore;
        const bool treeRan = ExpectSameAnswer(p.Cells, p.Colour, p.Id);
        EXPECT_EQ(treeRan, optimal > 1) << p.Id;
        (treeRan ? tree : instant) += 1;
    }
    EXPECT_GT(tree, 10);
    EXPECT_GT(instant, 10);
}

// A stop request made while the solver works ends FindBestMove with no move as well.
TEST_F(EndgameDifferentialTest, StopDuringTheSolverGivesNoMove)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    const endgame_positions::TPosition* deep = nullptr;
    for (const auto& p : positions)
        if (p.Empties == 20) deep = &p;
    ASSERT_NE(deep, nullptr);
    std::atomic<bool> running{false};
    endgame::SetProgressHook([&running] { running = true; });
    TGameBoard b;
    b.LoadBoard(0, deep->Cells.data(), deep->Colour);
    int result = 0;
    std::thread worker([&] { result = b.FindBestMove(); });
    while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    b.AbortSearch();
    worker.join();
    endgame::SetProgressHook({});
    EXPECT_EQ(result, -1);
    const endgame::TSearchCounts counts = endgame::LastSearchCounts();
    EXPECT_EQ(counts.XNodes + counts.ONodes, 0u); // stopped before the tree
}

// A board whose lines run in long stretches of one kind: the corner and edge terms of the
// evaluation look along the edges from the corners and reach their rarer branches only on such
// lines.
TCells StretchedBoard(std::mt19937& rng)
{
    TCells cells{};
    const bool rows = rng() % 2 == 0;
    for (int line = 0; line < 8; ++line) {
        int kind = static_cast<int>(rng() % 3), left = 0;
        for (int i = 0; i < 8; ++i, --left) {
            if (left <= 0) {
                kind = (kind + 1 + static_cast<int>(rng() % 2)) % 3;
                left = 1 + static_cast<int>(rng() % 7);
            }
            cells[rows ? line * 8 + i : i * 8 + line] = kind;
        }
    }
    return cells;
}

// A random board with one edge empty at a corner and one colour all along the rest, which the
// corner term walks to its end.
TCells FullEdgeBoard(std::mt19937& rng)
{
    TCells cells{};
    for (int s = 0; s < 64; ++s) cells[s] = static_cast<int>(rng() % 3);
    const int corner = static_cast<int>(rng() % 4), colour = 1 + static_cast<int>(rng() % 2);
    const int x0 = corner % 2 == 0 ? 0 : 7, y0 = corner < 2 ? 0 : 7;
    const bool alongRow = rng() % 2 == 0;
    for (int i = 0; i < 8; ++i) {
        const int x = alongRow ? (x0 == 0 ? i : 7 - i) : x0;
        const int y = alongRow ? y0 : (y0 == 0 ? i : 7 - i);
        cells[y * 8 + x] = i == 0 ? 0 : colour;
    }
    return cells;
}

TCells RandomBoard(std::mt19937& rng, int index)
{
    TCase c;
    const int empties = index < 2 ? 64 * index : static_cast<int>(rng() % 65);
    if (index % 4 == 1) return StretchedBoard(rng);
    if (index % 4 == 3) return FullEdgeBoard(rng);
    if (index % 4 == 2 && endgame_cases::RandomGamePosition(rng, std::max(empties, 1), c))
        return c.Cells;
    const unsigned blackShare = rng() % 101;
    for (int s = 0; s < 64; ++s)
        c.Cells[s] = rng() % 64 < static_cast<unsigned>(empties) ? 0
                     : rng() % 100 < blackShare                  ? 1
                                                                 : 2;
    return c.Cells;
}

// The evaluation alone, in long runs as a search makes them (what the line scans leave on the
// border cells carries from one evaluation to the next): the same value for every board, from
// the empty board to the full one, random fillings, boards of long stretches, full edges and
// positions of random games.
TEST_F(EndgameDifferentialTest, EvaluationGivesTheSameValues)
{
    std::mt19937 rng(41);
    endgame::TOrderingEvaluator fast;
    fast.Reset();
    endgame_reference::ResetEvaluation();
    const int count = FullSweep() ? 300000 : 30000;
    for (int i = 0; i < count; ++i) {
        const TCells cells = RandomBoard(rng, i);
        uint64_t x = 0, o = 0;
        for (int s = 0; s < 64; ++s) {
            if (cells[s] == 1) x |= uint64_t{1} << s;
            if (cells[s] == 2) o |= uint64_t{1} << s;
        }
        ASSERT_EQ(fast.Evaluate(x, o), endgame_reference::Evaluate(cells.data()))
            << "board " << i << "\n"
            << Diagram(cells, 1);
    }
}

} // namespace
