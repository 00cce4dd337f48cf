// The exact solver on the 10 x 10 boards against the plain alpha-beta: every move's score on
// random positions of both boards under both rules, with passes and games that end early; threads
// against one thread; a table far too small for its positions, shared with the 8 x 8 board.
#include "solver/evaluation.h"
#include "solver/exactsolver.h"
#include "tests/solver/exact10_positions.h"
#include "tests/support/plainalphabeta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using exact::TCountRule;
using exact::TExactSolver;
using exact::TRootKind;
using exact::TSolveResult;
using exact::plain::TCells;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int MostEmpties = 9;
constexpr int ThreadEmpties = 15;
#else
constexpr int MostEmpties = 11;
constexpr int ThreadEmpties = 15;
#endif

std::string Diagram(const TCells& c)
{
    std::string s = c.Variant == 2 ? "Octo\n" : "Perfect\n";
    for (int i = 0; i < 100; ++i) {
        s += "-XO#"[c.Cell[i] < 0 ? 3 : c.Cell[i]];
        if (i % 10 == 9) s += '\n';
    }
    return s + "X to move\n";
}

// Compares the solver's answers on a position with the plain alpha-beta's, both calls.
void Check(TExactSolver& solver, const TCells& cells, TCountRule rule)
{
    const exact::plain::TScores expected = exact::plain::ScoreEveryMove(cells, rule);
    const TSolveResult all = solver.SolveAll(exact10::PositionOf(cells), rule);
    const TSolveResult best = solver.SolveBest(exact10::PositionOf(cells), rule);
    SCOPED_TRACE(Diagram(cells) + (rule == TCountRule::Standard ? "standard" : "empty-none"));
    ASSERT_TRUE(all.Complete && best.Complete);
    ASSERT_EQ(all.Kind, expected.Kind);
    ASSERT_EQ(best.Kind, expected.Kind);
    ASSERT_EQ(all.Score, expected.Score);
    ASSERT_EQ(best.Score, expected.Score);
    if (expected.Kind != TRootKind::Moves) {
        EXPECT_TRUE(all.Moves.empty());
        EXPECT_EQ(best.BestMove, -1);
        return;
    }
    // Best first, equal scores by square; the best move is the lowest optimal square.
    std::vector<exact::TMoveScore> sorted = expected.Moves;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](auto& a, auto& b) { return a.Score > b.Score; });
    ASSERT_EQ(all.Moves.size(), sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(all.Moves[i].Square, sorted[i].Square) << i;
        EXPECT_EQ(all.Moves[i].Score, sorted[i].Score) << i;
    }
    EXPECT_EQ(all.BestMove, sorted[0].Square);
    EXPECT_EQ(best.BestMove, sorted[0].Square);
}

TEST(ExactSolver10, EveryMoveAgreesWithThePlainAlphaBeta)
{
    TExactSolver solver(16, 1);
    std::mt19937 random(2010);
    int kinds[3] = {};
    for (int variant = 1; variant <= 2; ++variant)
        for (int empties = 1; empties <= MostEmpties; ++empties)
            for (int round = 0; round < 4; ++round) {
                // Random play, even fillings, and fillings that leave one side a few discs.
                const TCells cells =
                    round < 2
                        ? exact10::RandomGamePosition(variant, empties, random)
                        : exact10::RandomFilling(variant, empties, random, round == 2 ? 50 : 94);
                for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone}) {
                    Check(solver, cells, rule);
                    if (HasFatalFailure()) return;
                }
                ++kinds[static_cast<int>(
                    exact::plain::ScoreEveryMove(cells, TCountRule::Standard).Kind)];
            }
    // Passes at the root and games over with squares left were among them.
    EXPECT_GT(kinds[static_cast<int>(TRootKind::Pass)], 0);
    EXPECT_GT(kinds[static_cast<int>(TRootKind::GameOver)], 0);
}

TEST(ExactSolver10, ThreadsGiveTheAnswersOfOneThread)
{
    // Enough empties that the search shares its nodes with the other threads.
    TExactSolver one(16, 1), many(16, 4);
    std::mt19937 random(4);
    for (int variant = 1; variant <= 2; ++variant)
        for (int round = 0; round < 2; ++round) {
            const TCells cells = exact10::RandomGamePosition(variant, ThreadEmpties, random);
            const exact::TPosition10 position = exact10::PositionOf(cells);
            const TSolveResult a = one.SolveAll(position, TCountRule::Standard);
            const TSolveResult b = many.SolveAll(position, TCountRule::Standard);
            ASSERT_TRUE(a.Complete && b.Complete);
            ASSERT_EQ(a.Moves.size(), b.Moves.size());
            for (size_t i = 0; i < a.Moves.size(); ++i) {
                EXPECT_EQ(a.Moves[i].Square, b.Moves[i].Square);
                EXPECT_EQ(a.Moves[i].Score, b.Moves[i].Score);
            }
            const TSolveResult c = many.SolveBest(position, TCountRule::EmptyNone);
            const TSolveResult d = one.SolveBest(position, TCountRule::EmptyNone);
            EXPECT_EQ(c.BestMove, d.BestMove);
            EXPECT_EQ(c.Score, d.Score);
        }
}

// The evaluation knows only the 8 x 8 board: with its weights set the 10 x 10 searches are the
// same node for node (one thread's count depends on the ordering alone).
TEST(ExactSolver10, WeightsLeaveTheTenByTenSearchAlone)
{
    const eval::TLoadResult loaded = eval::LoadWeights(VELMORA_EVAL_FILE);
    ASSERT_TRUE(loaded.Weights) << loaded.Error;
    TExactSolver plain(16, 1), weighted(16, 1, loaded.Weights.get());
    std::mt19937 random(24);
    for (int variant = 1; variant <= 2; ++variant) {
        const exact::TPosition10 position =
            exact10::PositionOf(exact10::RandomGamePosition(variant, 17, random));
        const TSolveResult a = plain.SolveAll(position, TCountRule::Standard);
        const TSolveResult b = weighted.SolveAll(position, TCountRule::Standard);
        ASSERT_TRUE(a.Complete && b.Complete);
        EXPECT_EQ(a.Nodes, b.Nodes);
        ASSERT_EQ(a.Moves.size(), b.Moves.size());
        for (size_t i = 0; i < a.Moves.size(); ++i) {
            EXPECT_EQ(a.Moves[i].Square, b.Moves[i].Square);
            EXPECT_EQ(a.Moves[i].Score, b.Moves[i].Score);
        }
    }
}

TEST(ExactSolver10, ATinyTableSharedWithTheStandardBoardStaysExact)
{
    // Two entries: every store evicts, and the boards' entries meet in the same bucket.
    TExactSolver solver(0, 1);
    std::mt19937 random(7);
    TGameBoard board;
    for (int round = 0; round < 6; ++round) {
        const TCells cells = exact10::RandomGamePosition(1 + round % 2, 10, random);
        Check(solver, cells, TCountRule::Standard);
        exact10::PlayDownTo(board, 0, 10, random);
        const TCells cells8 = exact10::CellsOf(board);
        exact::TPosition8 p8;
        for (int sq = 0; sq < 64; ++sq) {
            if (cells8.Cell[sq] == 1) p8.Mover |= uint64_t{1} << sq;
            if (cells8.Cell[sq] == 2) p8.Opponent |= uint64_t{1} << sq;
        }
        EXPECT_EQ(solver.SolveBest(p8, TCountRule::Standard).Score,
                  exact::plain::Solve(cells8, TCountRule::Standard));
        if (HasFatalFailure()) return;
    }
}

TEST(ExactSolver10, TheOctoCornersAreNeitherPlayedNorCounted)
{
    // X on c1, O on b1: on Perfect X takes a1 and wipes O out; on Octo both b1 and a1 are
    // missing, O's disc there is dropped, and the game is over with X's one disc.
    exact::TPosition10 p;
    p.Mover.Add(2);    // c1
    p.Opponent.Add(1); // b1
    TExactSolver solver(1, 1);
    const TSolveResult perfect = solver.SolveAll(p, TCountRule::EmptyNone);
    ASSERT_EQ(perfect.Kind, TRootKind::Moves);
    ASSERT_EQ(perfect.Moves.size(), 1u);
    EXPECT_EQ(perfect.Moves[0].Square, 0);
    EXPECT_EQ(perfect.Moves[0].Score, 3);
    p.Board = exact::TBoard10::Octo;
    const TSolveResult octo = solver.SolveAll(p, TCountRule::EmptyNone);
    EXPECT_EQ(octo.Kind, TRootKind::GameOver);
    EXPECT_EQ(octo.Score, 1);
    EXPECT_EQ(solver.SolveBest(p, TCountRule::Standard).Score, 88);
}

} // namespace
