// The exact solver against the solved positions of the shared folder (the problem play's rule)
// and against a slow, plain solver written here (both rules), with threads, stops and a table
// too small for its positions.
#include "engine/exactsolver.h"

#include "tests/engine/endgame_cases.h"
#include "tests/engine/endgame_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int SolvedEmptiesLimit = 14;
#else
constexpr int SolvedEmptiesLimit = 20;
#endif

TPosition8 PositionOf(const endgame_cases::TCells& cells, int colour)
{
    TPosition8 p;
    for (int s = 0; s < 64; ++s) {
        if (cells[s] == colour) p.Mover |= uint64_t{1} << s;
        if (cells[s] == 3 - colour) p.Opponent |= uint64_t{1} << s;
    }
    return p;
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
    for (int empties = 1; empties <= 11; ++empties)
        for (const TPosition8& pos : RandomCases(7, empties, empties <= 8 ? 30 : 6))
            for (TCountRule rule : {TCountRule::Standard, TCountRule::EmptyNone}) {
                ExpectAgreesWithPlain(solver, pos, rule);
                if (HasFailure()) return;
            }
}

TEST(ExactSolverTest, SolvedPositionsEveryMoveExact)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    ASSERT_GT(positions.size(), 150u);
    TExactSolver solver(16);
    int solved = 0;
    for (const auto& p : positions) {
        if (p.Empties > SolvedEmptiesLimit) continue;
        const TPosition8 pos = PositionOf(p.Cells, p.Colour);
        const TSolveResult all = solver.SolveAll(pos, TCountRule::EmptyNone);
        ASSERT_TRUE(all.Complete) << p.Id;
        std::vector<exact::TMoveScore> want;
        for (const auto& [sq, score] : p.MoveScores) want.push_back({sq, score});
        std::sort(want.begin(), want.end(), [](auto a, auto b) {
            return a.Score != b.Score ? a.Score > b.Score : a.Square < b.Square;
        });
        EXPECT_EQ(Listed(all.Moves), Listed(want)) << p.Id;
        const TSolveResult best = solver.SolveBest(pos, TCountRule::EmptyNone);
        EXPECT_EQ(best.Score, p.BestScore) << p.Id;
        EXPECT_EQ(best.BestMove, want.front().Square) << p.Id;
        ++solved;
    }
    EXPECT_GT(solved, 100);
}

} // namespace
