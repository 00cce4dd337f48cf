// The exact solver against the solved positions of the shared folder (the problem play's rule)
// and against a slow, plain solver written here (both rules), with threads, stops and a table
// too small for its positions.
#include "solver/exactsolver.h"

#include "solver/evaluation.h"
#include "tests/endgame/endgame_cases.h"
#include "tests/solver/ffo_positions.h"
#include "tests/support/endgame_positions.h"

#include <gtest/gtest.h>

#include "engine/instructionset.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using endgame_cases::TCase;
using exact::TCountRule;
using exact::TExactSolver;
using exact::TPosition8;
using exact::TRootKind;
using exact::TSolveResult;

// Every move of the solved positions up to this many empties (the sweep script takes them all).
constexpr int SolvedEmptiesLimit = 14;

bool FullSweep()
{
    const char* sweep = std::getenv("VELMORA_SOLVER_SWEEP");
    return sweep && std::string(sweep) == "full";
}

const std::vector<endgame_positions::TPosition>& Solved()
{
    static const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    return positions;
}

TPosition8 PositionOf(const endgame_cases::TCells& cells, int colour)
{
    return exact::PositionFromCells(cells.data(), colour);
}

std::string Label(int square)
{
    return std::string{char('a' + square % 8), char('1' + square / 8)};
}

std::string Diagram(TPosition8 p)
{
    std::string s;
    for (int i = 0; i < 64; ++i) {
        s += (p.Mover >> i & 1) ? 'X' : (p.Opponent >> i & 1) ? 'O' : '-';
        if (i % 8 == 7) s += '\n';
    }
    return s + "X to move\n";
}

// The plain solver: a board of 64 cells, moves found by walking the eight directions, negamax
// with alpha-beta and no ordering.
class TPlain {
public:
    explicit TPlain(TCountRule rule) : Rule(rule) {}

    // Flips of p's move at sq, or 0 when illegal.
    static uint64_t Flips(uint64_t p, uint64_t o, int sq)
    {
        if (((p | o) >> sq) & 1) return 0;
        uint64_t flips = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                uint64_t run = 0;
                int x = sq % 8 + dx, y = sq / 8 + dy;
                while (x >= 0 && x < 8 && y >= 0 && y < 8 && ((o >> (y * 8 + x)) & 1)) {
                    run |= uint64_t{1} << (y * 8 + x);
                    x += dx;
                    y += dy;
                }
                if (run && x >= 0 && x < 8 && y >= 0 && y < 8 && ((p >> (y * 8 + x)) & 1))
                    flips |= run;
            }
        return flips;
    }

    int Final(uint64_t p, uint64_t o) const
    {
        const int mine = __builtin_popcountll(p), theirs = __builtin_popcountll(o);
        const int empties = 64 - mine - theirs;
        const int diff = mine - theirs;
        if (Rule == TCountRule::EmptyNone || diff == 0) return diff;
        return diff > 0 ? diff + empties : diff - empties;
    }

    int Value(uint64_t p, uint64_t o, int alpha, int beta, bool passed = false) const
    {
        bool moved = false;
        for (int sq = 0; sq < 64; ++sq) {
            const uint64_t f = Flips(p, o, sq);
            if (!f) continue;
            moved = true;
            const int v = -Value(o ^ f, p | f | uint64_t{1} << sq, -beta, -alpha);
            if (v > alpha) alpha = v;
            if (alpha >= beta) return alpha;
        }
        if (moved) return alpha;
        if (passed) return Final(p, o);
        return -Value(o, p, -beta, -alpha, true);
    }

    int Exact(uint64_t p, uint64_t o) const { return Value(p, o, -65, 65); }

    TCountRule Rule;
};

// Every legal move's exact score by the plain solver, as SolveAll orders them.
std::vector<exact::TMoveScore> PlainScores(TPosition8 pos, TCountRule rule)
{
    const TPlain plain(rule);
    std::vector<exact::TMoveScore> scores;
    for (int sq = 0; sq < 64; ++sq)
        if (const uint64_t f = TPlain::Flips(pos.Mover, pos.Opponent, sq))
            scores.push_back(
                {sq, -plain.Exact(pos.Opponent ^ f, pos.Mover | f | uint64_t{1} << sq)});
    std::sort(scores.begin(), scores.end(), [](auto a, auto b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Square < b.Square;
    });
    return scores;
}

std::string Listed(const std::vector<exact::TMoveScore>& moves)
{
    std::string s;
    for (const auto& m : moves) s += Label(m.Square) + ":" + std::to_string(m.Score) + " ";
    return s;
}

// Checks both calls against the plain solver on one position.
void ExpectAgreesWithPlain(TExactSolver& solver, TPosition8 pos, TCountRule rule)
{
    const std::vector<exact::TMoveScore> want = PlainScores(pos, rule);
    const TSolveResult all = solver.SolveAll(pos, rule);
    const TSolveResult best = solver.SolveBest(pos, rule);
    ASSERT_TRUE(all.Complete && best.Complete);
    const std::string where = Diagram(pos) + (rule == TCountRule::Standard ? "standard" : "none");
    EXPECT_EQ(Listed(all.Moves), Listed(want)) << where;
    if (want.empty()) {
        EXPECT_NE(all.Kind, TRootKind::Moves) << where;
        const TPlain plain(rule);
        EXPECT_EQ(all.Score, plain.Exact(pos.Mover, pos.Opponent)) << where;
        EXPECT_EQ(best.Score, all.Score) << where;
        EXPECT_EQ(best.Kind, all.Kind) << where;
        EXPECT_EQ(best.BestMove, -1) << where;
        return;
    }
    EXPECT_EQ(all.Kind, TRootKind::Moves) << where;
    EXPECT_EQ(all.BestMove, want.front().Square) << where;
    EXPECT_EQ(all.Score, want.front().Score) << where;
    EXPECT_EQ(best.BestMove, want.front().Square) << where;
    EXPECT_EQ(best.Score, want.front().Score) << where;
}

// Random positions for both rules: games and fillings (passes, ends with squares left empty).
std::vector<TPosition8> RandomCases(unsigned seed, int empties, int count)
{
    std::vector<TPosition8> out;
    for (const TCase& c : endgame_cases::RandomPositions(seed, empties, count))
        out.push_back(PositionOf(c.Cells, c.Colour));
    return out;
}

TEST(ExactSolverTest, AgreesWithThePlainSolverOnRandomPositionsUnderBothRules)
{
    TExactSolver solver(4, 1);
    const int most = FullSweep() ? 13 : 11;
    for (int empties = 1; empties <= most; ++empties)
        for (const TPosition8& pos : RandomCases(7, empties,
                                                 empties <= 8  ? 30
                                                 : FullSweep() ? 40
                                                               : 6))
            for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone}) {
                ExpectAgreesWithPlain(solver, pos, rule);
                if (HasFailure()) return;
            }
}

// The plain instruction set's build gives what the BMI2 build gives (where both are made).
TEST(ExactSolverTest, PlainBuildAgreesWithThePlainSolver)
{
    instructionset::AllowBmi2(false);
    TExactSolver solver(4, 2);
    for (int empties = 6; empties <= 10; ++empties)
        for (const TPosition8& pos : RandomCases(11, empties, 6))
            for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone})
                ExpectAgreesWithPlain(solver, pos, rule);
    instructionset::AllowBmi2(true);
}

// Rules apart: a full board, a game over with squares left, a pass at the root.
TEST(ExactSolverTest, RootsWithoutMovesUnderBothRules)
{
    struct TRootCase {
        const char* Board; // X to move
        TRootKind Kind;
        int Standard, EmptyNone;
    };
    const TRootCase cases[] = {
        // Full board: 40 against 24.
        {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOOOOOOOOOOOOOOOOOOOOOO", TRootKind::GameOver,
         16, 16},
        // Only X's discs and two empty squares: over, the winner takes the empties by the
        // standard rule.
        {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX--", TRootKind::GameOver,
         64, 62},
        // Only O's discs and one square: a loss by everything.
        {"OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO-", TRootKind::GameOver,
         -64, -63},
        // X cannot move; O takes a1 (and X's only disc), and the game ends with h8 empty.
        {"-XOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO-", TRootKind::Pass, -64,
         -63},
    };
    TExactSolver solver(1, 1);
    for (const TRootCase& c : cases) {
        TPosition8 pos;
        for (int i = 0; i < 64; ++i) {
            if (c.Board[i] == 'X') pos.Mover |= uint64_t{1} << i;
            if (c.Board[i] == 'O') pos.Opponent |= uint64_t{1} << i;
        }
        for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone}) {
            const int want = rule == TCountRule::Standard ? c.Standard : c.EmptyNone;
            const TPlain plain(rule);
            ASSERT_EQ(plain.Exact(pos.Mover, pos.Opponent), want) << c.Board;
            for (const TSolveResult& r :
                 {solver.SolveBest(pos, rule), solver.SolveAll(pos, rule)}) {
                EXPECT_TRUE(r.Complete) << c.Board;
                EXPECT_EQ(r.Kind, c.Kind) << c.Board;
                EXPECT_EQ(r.Score, want) << c.Board;
                EXPECT_EQ(r.BestMove, -1) << c.Board;
                EXPECT_TRUE(r.Moves.empty()) << c.Board;
            }
        }
    }
}

TEST(ExactSolverTest, SolvedPositionsEveryMoveExact)
{
    const auto& positions = Solved();
    ASSERT_GT(positions.size(), 150u);
    TExactSolver solver(16);
    int solved = 0;
    const int limit = FullSweep() ? 20 : SolvedEmptiesLimit;
    for (const auto& p : positions) {
        if (p.Empties > limit) continue;
        const TPosition8 pos = PositionOf(p.Cells, p.Colour);
        std::vector<exact::TMoveScore> proven;
        const TSolveResult all = solver.SolveAll(
            pos, TCountRule::EmptyNone, [&](const exact::TMoveScore& m) { proven.push_back(m); });
        ASSERT_TRUE(all.Complete) << p.Id;
        std::vector<exact::TMoveScore> want;
        for (const auto& [sq, score] : p.MoveScores) want.push_back({sq, score});
        std::sort(want.begin(), want.end(), [](auto a, auto b) {
            return a.Score != b.Score ? a.Score > b.Score : a.Square < b.Square;
        });
        EXPECT_EQ(Listed(all.Moves), Listed(want)) << p.Id;
        EXPECT_EQ(proven.size(), want.size()) << p.Id;
        const TSolveResult best = solver.SolveBest(pos, TCountRule::EmptyNone);
        EXPECT_EQ(best.Score, p.BestScore) << p.Id;
        EXPECT_EQ(best.BestMove, want.front().Square) << p.Id;
        EXPECT_EQ(best.Optimal, 1) << p.Id;
        EXPECT_GT(best.Nodes, 0u) << p.Id;
        // Counting the optimal moves: every one, or up to two.
        const int optimal = static_cast<int>(std::count_if(
            want.begin(), want.end(), [&](auto m) { return m.Score == p.BestScore; }));
        EXPECT_EQ(solver.SolveBest(pos, TCountRule::EmptyNone, 64).Optimal, optimal) << p.Id;
        const TSolveResult two = solver.SolveBest(pos, TCountRule::EmptyNone, 2);
        EXPECT_EQ(two.Optimal, std::min(optimal, 2)) << p.Id;
        EXPECT_EQ(two.BestMove, best.BestMove) << p.Id;
        ++solved;
    }
    EXPECT_GT(solved, 100);
}

// One thread and many agree on every score and on the move chosen among equals; ties are common
// in the solved positions (several moves of the best score). Threads share the work only in
// positions with more than 14 empties.
TEST(ExactSolverTest, ThreadsGiveWhatOneThreadGives)
{
    TExactSolver one(16, 1), many(16, 6);
    int ties = 0, index = 0;
    for (const auto& p : Solved()) {
        if (p.Empties != 16 && p.Empties != 12) continue;
        if (!FullSweep() && ++index % 5 != 0) continue;
        const TPosition8 pos = PositionOf(p.Cells, p.Colour);
        for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone}) {
            const TSolveResult a = one.SolveAll(pos, rule), b = many.SolveAll(pos, rule);
            EXPECT_EQ(Listed(a.Moves), Listed(b.Moves)) << p.Id;
            const TSolveResult c = one.SolveBest(pos, rule), d = many.SolveBest(pos, rule);
            EXPECT_EQ(c.BestMove, d.BestMove) << p.Id;
            EXPECT_EQ(c.Score, d.Score) << p.Id;
            EXPECT_EQ(c.BestMove, a.BestMove) << p.Id;
            ties += a.Moves.size() > 1 && a.Moves[1].Score == a.Moves[0].Score;
        }
    }
    EXPECT_GT(ties, 3);
}

// Deeper than 14 empties the threads take the root moves one each: every move is still reported
// once as it is proven, with the score of the list.
TEST(ExactSolverTest, RootMovesSharedAmongThreadsAreEachReportedOnce)
{
    TExactSolver many(16, 6);
    int checked = 0;
    for (const auto& p : Solved()) {
        if ((p.Empties != 16 && p.Empties != 18) || checked == 6) continue;
        ++checked;
        std::mutex lock;
        std::vector<exact::TMoveScore> proven;
        const TSolveResult all = many.SolveAll(PositionOf(p.Cells, p.Colour), TCountRule::EmptyNone,
                                               [&](const exact::TMoveScore& m) {
                                                   std::lock_guard hold(lock);
                                                   proven.push_back(m);
                                               });
        ASSERT_TRUE(all.Complete) << p.Id;
        std::vector<exact::TMoveScore> want;
        for (const auto& [sq, score] : p.MoveScores) want.push_back({sq, score});
        const auto order = [](auto a, auto b) {
            return a.Score != b.Score ? a.Score > b.Score : a.Square < b.Square;
        };
        std::sort(want.begin(), want.end(), order);
        std::sort(proven.begin(), proven.end(), order);
        EXPECT_EQ(Listed(all.Moves), Listed(want)) << p.Id;
        EXPECT_EQ(Listed(proven), Listed(want)) << p.Id;
    }
    EXPECT_EQ(checked, 6);
}

// Every solved position deep enough for the threads to split, one after the other on one solver
// (its table full of earlier searches), with the count of optimal moves that FindBestMove asks
// for: a split given up by a cut above it must not leave a bound behind.
TEST(ExactSolverTest, ThreadsCountTheOptimalMovesOfEverySolvedPosition)
{
    TExactSolver many(16, 8);
    const int deepest = FullSweep() ? 20 : 18;
    int checked = 0;
    for (int round = 0; round < (FullSweep() ? 3 : 1); ++round)
        for (const auto& p : Solved()) {
            if (p.Empties < 15 || p.Empties > deepest) continue;
            const int optimal = static_cast<int>(
                std::count_if(p.MoveScores.begin(), p.MoveScores.end(),
                              [&](const auto& m) { return m.second == p.BestScore; }));
            const TSolveResult r =
                many.SolveBest(PositionOf(p.Cells, p.Colour), TCountRule::EmptyNone, 2);
            EXPECT_EQ(r.Score, p.BestScore) << p.Id;
            EXPECT_EQ(r.Optimal, std::min(optimal, 2)) << p.Id;
            ++checked;
        }
    EXPECT_GT(checked, 30);
}

// A table of one bucket: every entry is overwritten all the time, the scores stay exact.
TEST(ExactSolverTest, TinyTableStaysExact)
{
    TExactSolver tiny(0, 3);
    for (const TPosition8& pos : RandomCases(3, 10, 8))
        for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone})
            ExpectAgreesWithPlain(tiny, pos, rule);
    int checked = 0;
    for (const auto& p : Solved()) {
        if (p.Empties != 12 || ++checked > 10) continue;
        const TSolveResult r = tiny.SolveBest(PositionOf(p.Cells, p.Colour), TCountRule::EmptyNone);
        EXPECT_EQ(r.Score, p.BestScore) << p.Id;
    }
}

// A position the solver needs seconds for: 26 empties from a real game.
TPosition8 LongPosition()
{
    const auto& positions = Solved();
    const auto it = std::find_if(positions.begin(), positions.end(),
                                 [](const auto& p) { return p.Empties == 20; });
    TPosition8 pos = PositionOf(it->Cells, it->Colour);
    // Six squares emptied again (not a position of play, but as hard as one).
    const uint64_t taken = 0x0000240000240000 & (pos.Mover | pos.Opponent);
    pos.Mover &= ~taken;
    pos.Opponent &= ~taken;
    return pos;
}

TEST(ExactSolverTest, StopFromAnotherThreadEndsTheSearch)
{
    TExactSolver solver(16, 2);
    std::atomic<int> reports{0};
    solver.SetProgress([&](const exact::TProgress& p) {
        EXPECT_GT(p.MovesTotal, 0);
        EXPECT_LE(p.MovesDone, p.MovesTotal);
        ++reports;
    });
    const TPosition8 pos = LongPosition();
    std::thread stopper([&] {
        // Stop once the search has reported progress, so that it is stopped while it runs.
        while (reports.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        solver.RequestStop();
    });
    const TSolveResult r = solver.SolveAll(pos, TCountRule::Standard);
    stopper.join();
    EXPECT_FALSE(r.Complete);
    EXPECT_LT(r.Moves.size(), static_cast<size_t>(__builtin_popcountll(pos.Mover)) + 64);
    for (size_t i = 1; i < r.Moves.size(); ++i) EXPECT_GE(r.Moves[i - 1].Score, r.Moves[i].Score);
    EXPECT_GT(r.Nodes, 0u);
    solver.SetProgress({});

    // The stop covered that search only.
    const TPosition8 small = PositionOf(Solved().front().Cells, Solved().front().Colour);
    const TSolveResult again = solver.SolveBest(small, TCountRule::EmptyNone);
    EXPECT_TRUE(again.Complete);
    EXPECT_EQ(again.Score, Solved().front().BestScore);
}

TEST(ExactSolverTest, StopBeforeTheSearchStopsTheNextOne)
{
    TExactSolver solver(1, 1);
    const TPosition8 small = PositionOf(Solved().front().Cells, Solved().front().Colour);
    solver.RequestStop();
    const TSolveResult stopped = solver.SolveBest(small, TCountRule::EmptyNone);
    EXPECT_FALSE(stopped.Complete);
    EXPECT_EQ(stopped.BestMove, -1);
    const TSolveResult again = solver.SolveBest(small, TCountRule::EmptyNone);
    EXPECT_TRUE(again.Complete);
    EXPECT_EQ(again.Score, Solved().front().BestScore);
}

// The shipped evaluation's weights, which order the deep nodes of the searches below.
const eval::TWeights& Weights()
{
    static const eval::TLoadResult loaded = eval::LoadWeights(VELMORA_EVAL_FILE);
    EXPECT_TRUE(loaded.Weights) << loaded.Error;
    if (!loaded.Weights) std::abort();
    return *loaded.Weights;
}

// The evaluation only orders: every score, every list of SolveAll and the count of optimal moves
// are those of the search without it, on one thread or several. Among equal moves SolveBest takes
// the one the evaluation rates highest, an optimal one, the same on any number of threads. At 18
// and 20 empties the nodes from 14 empties up are ordered by it.
TEST(ExactSolverTest, EvaluationOrderingKeepsEveryResult)
{
    TExactSolver plain(16, 1), one(16, 1, &Weights()), many(16, 6, &Weights());
    int checked = 0, ties = 0;
    for (const auto& p : Solved()) {
        if (p.Empties != 18 && p.Empties != 20) continue;
        const TPosition8 pos = PositionOf(p.Cells, p.Colour);
        const int optimal =
            static_cast<int>(std::count_if(p.MoveScores.begin(), p.MoveScores.end(),
                                           [&](const auto& m) { return m.second == p.BestScore; }));
        const TSolveResult a = plain.SolveBest(pos, TCountRule::EmptyNone, 2);
        EXPECT_EQ(a.Optimal, std::min(optimal, 2)) << p.Id;
        const TSolveResult first = one.SolveBest(pos, TCountRule::EmptyNone, 2);
        for (TExactSolver* solver : {&one, &many}) {
            const TSolveResult b = solver->SolveBest(pos, TCountRule::EmptyNone, 2);
            EXPECT_TRUE(b.Complete) << p.Id;
            EXPECT_EQ(b.Score, p.BestScore) << p.Id;
            EXPECT_EQ(b.BestMove, first.BestMove) << p.Id;
            EXPECT_EQ(b.Optimal, std::min(optimal, 2)) << p.Id;
            const auto chosen = std::find_if(p.MoveScores.begin(), p.MoveScores.end(),
                                             [&](const auto& m) { return m.first == b.BestMove; });
            ASSERT_NE(chosen, p.MoveScores.end()) << p.Id;
            EXPECT_EQ(chosen->second, p.BestScore) << p.Id;
        }
        if (p.Empties == 18 && checked % 2 == 0) {
            // Every move's score, under both rules (the file holds the problem play's).
            for (TCountRule rule : {TCountRule::EmptyNone, TCountRule::Standard}) {
                const TSolveResult c = plain.SolveAll(pos, rule);
                const TSolveResult d = one.SolveAll(pos, rule);
                const TSolveResult e = many.SolveAll(pos, rule);
                EXPECT_EQ(Listed(d.Moves), Listed(c.Moves)) << p.Id;
                EXPECT_EQ(Listed(e.Moves), Listed(c.Moves)) << p.Id;
            }
        }
        ties += optimal > 1;
        ++checked;
    }
    EXPECT_EQ(checked, 16);
    EXPECT_GT(ties, 0);
}

// The FFO test positions of 20 to 22 empties, all cores and one thread, with their known scores.
TEST(ExactSolverTest, FfoPositionsOfTwentyToTwentyTwoEmpties)
{
    TExactSolver every(64, 0, &Weights()), one(64, 1, &Weights());
    for (int number : {40, 41, 42}) {
        const ffo_positions::TFfoPosition* f = ffo_positions::Find(number);
        ASSERT_NE(f, nullptr);
        const TSolveResult a = every.SolveBest(ffo_positions::PositionOf(*f), TCountRule::Standard);
        EXPECT_TRUE(a.Complete) << number;
        EXPECT_EQ(a.Score, f->Score) << number;
        if (number == 40) {
            const TSolveResult b =
                one.SolveBest(ffo_positions::PositionOf(*f), TCountRule::Standard);
            EXPECT_EQ(b.Score, f->Score);
            EXPECT_EQ(b.BestMove, a.BestMove);
        }
    }
}

// The ordering is the evaluation's only while weights are set: one thread's node count, which
// depends on nothing else, is the plain search's again once they are taken away.
TEST(ExactSolverTest, WeightsTakenAwayOrderAsWithout)
{
    const auto& p = *std::find_if(Solved().begin(), Solved().end(),
                                  [](const auto& s) { return s.Empties == 18; });
    const TPosition8 pos = PositionOf(p.Cells, p.Colour);
    TExactSolver plain(16, 1), solver(16, 1);
    EXPECT_EQ(solver.Evaluation(), nullptr);
    const TSolveResult without = plain.SolveBest(pos, TCountRule::Standard);
    solver.SetEvaluation(&Weights());
    EXPECT_EQ(solver.Evaluation(), &Weights());
    solver.ClearTable();
    const TSolveResult with = solver.SolveBest(pos, TCountRule::Standard);
    solver.SetEvaluation(nullptr);
    solver.ClearTable();
    const TSolveResult again = solver.SolveBest(pos, TCountRule::Standard);
    EXPECT_EQ(with.Score, without.Score);
    EXPECT_EQ(with.BestMove, without.BestMove);
    EXPECT_NE(with.Nodes, without.Nodes);
    EXPECT_EQ(again.Nodes, without.Nodes);
    EXPECT_EQ(again.BestMove, without.BestMove);
}

// SolveBest's root tests share the moves after the first among the threads: a stop at any moment
// of them ends the search without a move, and the next search is whole. The stops come at
// different times, so that some meet the first move's search and some the shared ones.
TEST(ExactSolverTest, StopDuringSolveBestOnSeveralThreads)
{
    TExactSolver solver(16, 4, &Weights());
    const TPosition8 pos = LongPosition();
    for (int wait : {5, 40, 150}) {
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            solver.RequestStop();
        });
        const TSolveResult r = solver.SolveBest(pos, TCountRule::Standard);
        stopper.join();
        solver.ClearStopRequest(); // in case the search ended before the stop came
        if (r.Complete) continue;
        EXPECT_EQ(r.BestMove, -1) << wait;
        EXPECT_EQ(r.Optimal, 0) << wait;
        const auto& p = *std::find_if(Solved().begin(), Solved().end(),
                                      [](const auto& s) { return s.Empties == 18; });
        const TSolveResult again =
            solver.SolveBest(PositionOf(p.Cells, p.Colour), TCountRule::EmptyNone);
        EXPECT_TRUE(again.Complete) << wait;
        EXPECT_EQ(again.Score, p.BestScore) << wait;
    }
}

} // namespace
