// The midgame search against a plain minimax written here on the same evaluation, its threads
// against one thread, its exact answers near the end, and its stops.
#include "solver/midgame.h"

#include "solver/evaluation.h"
#include "solver/exactsolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using exact::TPosition8;
using exact::TRootKind;
using midgame::TMidgameResult;
using midgame::TMidgameSearch;

constexpr int Units = eval::UnitsPerDisc;

const eval::TWeights& Weights()
{
    static const eval::TLoadResult loaded =
        eval::LoadWeights(std::string(VELMORA_DATA_DIR) + "/veleval.dat");
    if (!loaded.Weights) {
        ADD_FAILURE() << loaded.Error;
        std::abort();
    }
    return *loaded.Weights;
}

// Flips of p's move at sq by walking the eight directions, 0 when illegal.
uint64_t Flips(uint64_t p, uint64_t o, int sq)
{
    if (((p | o) >> sq) & 1) return 0;
    uint64_t flips = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            uint64_t run = 0;
            int x = sq % 8 + dx, y = sq / 8 + dy;
            while (x >= 0 && x < 8 && y >= 0 && y < 8 && (o >> (y * 8 + x) & 1)) {
                run |= uint64_t{1} << (y * 8 + x);
                x += dx, y += dy;
            }
            if (run && x >= 0 && x < 8 && y >= 0 && y < 8 && (p >> (y * 8 + x) & 1)) flips |= run;
        }
    return flips;
}

std::vector<int> Legal(uint64_t p, uint64_t o)
{
    std::vector<int> moves;
    for (int sq = 0; sq < 64; ++sq)
        if (Flips(p, o, sq)) moves.push_back(sq);
    return moves;
}

int Final(uint64_t p, uint64_t o)
{
    const int mine = __builtin_popcountll(p), theirs = __builtin_popcountll(o);
    const int empties = 64 - mine - theirs;
    const int diff = mine - theirs;
    return (diff > 0 ? diff + empties : diff < 0 ? diff - empties : 0) * Units;
}

// Plain negamax without pruning, table or order: a pass is no ply, a finished game its score.
int Minimax(uint64_t p, uint64_t o, int depth)
{
    const std::vector<int> moves = Legal(p, o);
    if (moves.empty() && Legal(o, p).empty()) return Final(p, o);
    if (depth == 0) return eval::Evaluate(Weights(), p, o);
    if (moves.empty()) return -Minimax(o, p, depth);
    int best = -eval::MaxValue - 1;
    for (int sq : moves) {
        const uint64_t f = Flips(p, o, sq);
        best = std::max(best, -Minimax(o ^ f, p ^ f ^ (uint64_t{1} << sq), depth - 1));
    }
    return best;
}

TPosition8 Start()
{
    return {0x0000000810000000, 0x0000001008000000}; // black to move: d5 e4 black, d4 e5 white
}

// A position after random play from the start, with the given number of empties and a move.
TPosition8 Played(std::mt19937& rng, int empties)
{
    for (;;) {
        TPosition8 pos = Start();
        bool over = false;
        while (64 - __builtin_popcountll(pos.Mover | pos.Opponent) > empties && !over) {
            std::vector<int> moves = Legal(pos.Mover, pos.Opponent);
            if (moves.empty()) {
                std::swap(pos.Mover, pos.Opponent);
                over = Legal(pos.Mover, pos.Opponent).empty();
                continue;
            }
            const int sq = moves[rng() % moves.size()];
            const uint64_t f = Flips(pos.Mover, pos.Opponent, sq);
            pos = {pos.Opponent ^ f, pos.Mover ^ f ^ (uint64_t{1} << sq)};
        }
        if (!over && !Legal(pos.Mover, pos.Opponent).empty()) return pos;
    }
}

std::string Diagram(TPosition8 p)
{
    std::string s;
    for (int i = 0; i < 64; ++i) s += (p.Mover >> i & 1) ? 'X' : (p.Opponent >> i & 1) ? 'O' : '-';
    return s + " X";
}

// The values the search must give: every move's at depth - 1, best first, equal ones by square.
std::vector<midgame::TMoveValue> Expected(TPosition8 pos, int depth)
{
    std::vector<midgame::TMoveValue> moves;
    for (int sq : Legal(pos.Mover, pos.Opponent)) {
        const uint64_t f = Flips(pos.Mover, pos.Opponent, sq);
        const int v =
            -Minimax(pos.Opponent ^ f, pos.Mover ^ f ^ (uint64_t{1} << sq), std::max(depth - 1, 0));
        moves.push_back({sq, v, midgame::ValueToDiscs(v)});
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const auto& a, const auto& b) { return a.Value > b.Value; });
    return moves;
}

void ExpectSameMoves(const std::vector<midgame::TMoveValue>& got,
                     const std::vector<midgame::TMoveValue>& want, const std::string& where)
{
    ASSERT_EQ(got.size(), want.size()) << where;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Square, want[i].Square) << where << " #" << i;
        EXPECT_EQ(got[i].Value, want[i].Value) << where << " #" << i;
        EXPECT_EQ(got[i].Score, want[i].Score) << where << " #" << i;
    }
}

TEST(MidgameSearch, EqualsPlainMinimaxAtSmallDepths)
{
    std::mt19937 rng(20240601);
    // One thread and several; a tiny table so that entries are overwritten all the time.
    TMidgameSearch one(Weights(), 1, 1), four(Weights(), 1, 4);
    one.SetExactEmpties(0);
    four.SetExactEmpties(0);
    int positions = 0;
    for (int empties : {50, 44, 36, 28, 20, 12, 9}) {
        for (int k = 0; k < 3; ++k, ++positions) {
            const TPosition8 pos = Played(rng, empties);
            // Near the end the deeper depths reach the game's end: the finished lines score.
            for (int depth : {0, 1, 2, 3, 4}) {
                const std::string where = Diagram(pos) + " depth " + std::to_string(depth);
                const auto want = Expected(pos, depth);
                for (TMidgameSearch* search : {&one, &four}) {
                    const TMidgameResult all = search->SearchAll(pos, depth);
                    EXPECT_TRUE(all.Complete) << where;
                    EXPECT_FALSE(all.Exact) << where;
                    EXPECT_EQ(all.Depth, depth) << where;
                    ExpectSameMoves(all.Moves, want, where);
                    const TMidgameResult best = search->SearchBest(pos, depth);
                    EXPECT_EQ(best.Kind, TRootKind::Moves);
                    EXPECT_EQ(best.BestMove, want[0].Square) << where;
                    EXPECT_TRUE(best.Moves.empty());
                    if (depth == 0)
                        EXPECT_EQ(best.Value, eval::Evaluate(Weights(), pos.Mover, pos.Opponent))
                            << where;
                    else
                        EXPECT_EQ(best.Value, want[0].Value) << where;
                    EXPECT_EQ(best.Score, midgame::ValueToDiscs(best.Value));
                }
            }
        }
    }
    EXPECT_EQ(positions, 21);
    // Deep enough for the shallow searches that order the moves, where the moves are few.
    for (int empties : {15, 12}) {
        const TPosition8 pos = Played(rng, empties);
        const int depth = 7;
        const std::string where = Diagram(pos) + " depth " + std::to_string(depth);
        const auto want = Expected(pos, depth);
        for (TMidgameSearch* search : {&one, &four}) {
            ExpectSameMoves(search->SearchAll(pos, depth).Moves, want, where);
            EXPECT_EQ(search->SearchBest(pos, depth).Value, want[0].Value) << where;
        }
    }
}

// Deeper searches of many threads with a small table give one thread's answer exactly.
TEST(MidgameSearch, ThreadsGiveOneThreadsAnswer)
{
    std::mt19937 rng(77);
    TMidgameSearch one(Weights(), 4, 1), many(Weights(), 2, 8);
    for (int empties : {46, 40, 34, 28}) {
        const TPosition8 pos = Played(rng, empties);
        const std::string where = Diagram(pos);
        const TMidgameResult a = one.SearchAll(pos, 7), b = many.SearchAll(pos, 7);
        ASSERT_TRUE(a.Complete && b.Complete) << where;
        ExpectSameMoves(b.Moves, a.Moves, where);
        for (int depth : {6, 8}) {
            const TMidgameResult c = one.SearchBest(pos, depth), d = many.SearchBest(pos, depth);
            EXPECT_EQ(d.BestMove, c.BestMove) << where << " depth " << depth;
            EXPECT_EQ(d.Value, c.Value) << where << " depth " << depth;
            EXPECT_EQ(c.Depth, depth);
        }
        // The best move's value is the best of every move's.
        const TMidgameResult e = many.SearchBest(pos, 7);
        EXPECT_EQ(e.BestMove, a.Moves[0].Square) << where;
        EXPECT_EQ(e.Value, a.Moves[0].Value) << where;
    }
}

TEST(MidgameSearch, ExactNearTheEnd)
{
    std::mt19937 rng(5);
    TMidgameSearch search(Weights(), 4, 2);
    exact::TExactSolver solver(4, 1);
    struct TCase {
        int Empties, Depth;
    };
    // Few empties whatever the depth, and a depth that reaches the end.
    for (const TCase c : {TCase{10, 3}, TCase{14, 0}, TCase{14, 6}, TCase{18, 18}, TCase{17, 40}}) {
        for (int k = 0; k < 2; ++k) {
            const TPosition8 pos = Played(rng, c.Empties);
            const std::string where = Diagram(pos) + " depth " + std::to_string(c.Depth);
            const exact::TSolveResult want = solver.SolveAll(pos, exact::TCountRule::Standard);
            const TMidgameResult all = search.SearchAll(pos, c.Depth);
            EXPECT_TRUE(all.Complete && all.Exact) << where;
            EXPECT_EQ(all.Score, want.Score) << where;
            EXPECT_EQ(all.Value, want.Score * Units) << where;
            EXPECT_EQ(all.Depth, c.Empties) << where;
            ASSERT_EQ(all.Moves.size(), want.Moves.size()) << where;
            for (std::size_t i = 0; i < want.Moves.size(); ++i) {
                EXPECT_EQ(all.Moves[i].Square, want.Moves[i].Square) << where;
                EXPECT_EQ(all.Moves[i].Score, want.Moves[i].Score) << where;
            }
            const TMidgameResult best = search.SearchBest(pos, c.Depth);
            EXPECT_TRUE(best.Exact) << where;
            EXPECT_EQ(best.BestMove, want.BestMove) << where;
            EXPECT_EQ(best.Score, want.Score) << where;
        }
    }
    // Beyond the limit the search is no exact answer.
    search.SetExactEmpties(12);
    const TMidgameResult r = search.SearchBest(Played(rng, 14), 4);
    EXPECT_FALSE(r.Exact);
    EXPECT_EQ(r.Depth, 4);
}

// A game that ends within the horizon scores its final difference, however many squares are
// empty; a pass hands the depth on.
TEST(MidgameSearch, FinishedGamesAndPasses)
{
    TMidgameSearch search(Weights(), 1, 2);
    search.SetExactEmpties(0);
    // X on a1 and b1, O on c1: X's only move, d1, takes O's last disc.
    const uint64_t a1 = 1, b1 = 2, c1 = 4;
    const TPosition8 wipeOut{a1 | b1, c1};
    for (int depth : {1, 2, 5}) {
        const TMidgameResult r = search.SearchBest(wipeOut, depth);
        EXPECT_EQ(r.BestMove, 3) << depth;
        EXPECT_EQ(r.Value, 64 * Units) << depth; // four discs and the 60 empties to the winner
        EXPECT_EQ(r.Value, Minimax(wipeOut.Mover, wipeOut.Opponent, depth));
        EXPECT_FALSE(r.Exact);
    }
    // The game over at the root: exact.
    const TPosition8 over{a1 | b1 | c1, 0};
    const TMidgameResult done = search.SearchAll(over, 6);
    EXPECT_EQ(done.Kind, TRootKind::GameOver);
    EXPECT_TRUE(done.Exact && done.Complete);
    EXPECT_EQ(done.Score, 64);
    EXPECT_TRUE(done.Moves.empty());
    // O to move with no move while X has some: the value is minus X's at the same depth.
    std::mt19937 rng(9);
    int passes = 0;
    for (int tries = 0; tries < 20000 && passes < 3; ++tries) {
        TPosition8 pos = Played(rng, 30 + static_cast<int>(rng() % 20));
        std::swap(pos.Mover, pos.Opponent);
        if (!Legal(pos.Mover, pos.Opponent).empty()) continue;
        ++passes;
        for (int depth : {0, 1, 3}) {
            const TMidgameResult r = search.SearchBest(pos, depth);
            EXPECT_EQ(r.Kind, TRootKind::Pass);
            EXPECT_EQ(r.BestMove, -1);
            EXPECT_EQ(r.Value, Minimax(pos.Mover, pos.Opponent, depth)) << Diagram(pos);
        }
    }
    EXPECT_GT(passes, 0);
}

TEST(MidgameSearch, StopsAndReportsItsDepths)
{
    std::mt19937 rng(3);
    const TPosition8 pos = Played(rng, 44);
    TMidgameSearch search(Weights(), 16, 4);
    std::vector<int> depths;
    std::atomic<bool> started{false};
    search.SetProgress([&](const midgame::TMidgameProgress& p) {
        depths.push_back(p.Depth);
        EXPECT_NE(p.BestMove, -1);
        if (p.Depth >= 3) started = true;
    });
    std::thread stopper([&] {
        while (!started) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        search.RequestStop();
    });
    const TMidgameResult r = search.SearchBest(pos, 40);
    stopper.join();
    EXPECT_FALSE(r.Complete);
    ASSERT_FALSE(depths.empty());
    for (std::size_t i = 0; i < depths.size(); ++i) EXPECT_EQ(depths[i], static_cast<int>(i) + 1);
    EXPECT_EQ(r.Depth, depths.back());
    EXPECT_TRUE(Flips(pos.Mover, pos.Opponent, r.BestMove) != 0);
    // The stop covered that search only.
    search.SetProgress({});
    EXPECT_TRUE(search.SearchBest(pos, 3).Complete);
    // A stop before the search starts: it returns at once with the moves by their evaluation.
    search.RequestStop();
    const TMidgameResult early = search.SearchAll(pos, 12);
    EXPECT_FALSE(early.Complete);
    EXPECT_EQ(early.Depth, 0);
    EXPECT_EQ(early.Moves.size(), Legal(pos.Mover, pos.Opponent).size());
    EXPECT_TRUE(search.SearchAll(pos, 2).Complete);
}

} // namespace
