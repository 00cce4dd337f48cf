#include "endgame/endgame.h"
#include "engine/gameboard.h"

#include "tests/endgame/allocation_count.h"
#include "tests/engine/board_fixtures.h"
#include "tests/endgame/endgame_cases.h"
#include "tests/support/endgame_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using endgame_cases::Diagram;
using endgame_cases::ExchangeColours;
using endgame_cases::RandomFilledPosition;
using endgame_cases::RandomPositions;
using endgame_cases::TCase;
using endgame_cases::TCells;

// ---------------------------------------------------------------------------------------------
// A plain reference solver on a 64-square grid, written apart from the search: every legal move
// is tried; a side without a move passes; when neither can move the game ends and the value is
// the disc difference of the discs on the board.

struct TLineStats {
    int Passes = 0;
    int EarlyEnds = 0; // both sides passed with empty squares left
};

struct TRefBoard {
    std::array<int8_t, 64> Cells{};

    int At(int x, int y) const { return x < 0 || y < 0 || x > 7 || y > 7 ? -1 : Cells[y * 8 + x]; }

    // Plays colour at square; false (and nothing changed) when it flips nothing.
    bool Play(int square, int colour)
    {
        const int x = square % 8, y = square / 8;
        if (Cells[square] != 0) return false;
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                int n = 1;
                while (At(x + n * dx, y + n * dy) == 3 - colour) ++n;
                if (n == 1 || At(x + n * dx, y + n * dy) != colour) continue;
                for (int i = 1; i < n; ++i) Cells[(y + i * dy) * 8 + x + i * dx] = int8_t(colour);
                any = true;
            }
        if (any) Cells[square] = int8_t(colour);
        return any;
    }

    bool HasMove(int colour) const
    {
        for (int s = 0; s < 64; ++s) {
            if (Cells[s] != 0) continue;
            TRefBoard next = *this;
            if (next.Play(s, colour)) return true;
        }
        return false;
    }

    int Difference(int colour) const
    {
        int d = 0;
        for (int v : Cells) d += (v == colour) - (v == 3 - colour);
        return d;
    }

    int EmptyCount() const
    {
        int n = 0;
        for (int v : Cells) n += v == 0;
        return n;
    }
};

// Negamax over every move, no pruning: the value for colour to move.
int Minimax(const TRefBoard& b, int colour, bool passed, TLineStats* stats)
{
    int best = -100;
    for (int s = 0; s < 64; ++s) {
        TRefBoard next = b;
        if (!next.Play(s, colour)) continue;
        best = std::max(best, -Minimax(next, 3 - colour, false, stats));
    }
    if (best != -100) return best;
    if (passed) {
        if (stats && b.EmptyCount() > 0) ++stats->EarlyEnds;
        return b.Difference(colour);
    }
    if (stats) ++stats->Passes;
    return -Minimax(b, 3 - colour, true, stats);
}

// The same with an alpha-beta window, for the deeper positions; exact for a window of (-65, 65).
int Solve(const TRefBoard& b, int colour, int alpha, int beta, bool passed)
{
    bool moved = false;
    for (int s = 0; s < 64 && alpha < beta; ++s) {
        if (b.Cells[s] != 0) continue;
        TRefBoard next = b;
        if (!next.Play(s, colour)) continue;
        moved = true;
        alpha = std::max(alpha, -Solve(next, 3 - colour, -beta, -alpha, false));
    }
    if (moved) return alpha;
    if (passed) return b.Difference(colour);
    return -Solve(b, 3 - colour, -beta, -alpha, true);
}

int Exact(const TRefBoard& b, int colour)
{
    return Solve(b, colour, -65, 65, false);
}

// The exact result for colour of playing square.
int ExactAfter(const TRefBoard& b, int colour, int square)
{
    TRefBoard next = b;
    if (!next.Play(square, colour)) return -1000;
    return -Exact(next, 3 - colour);
}

TRefBoard FromCells(const TCells& cells)
{
    TRefBoard b;
    for (int i = 0; i < 64; ++i) b.Cells[i] = static_cast<int8_t>(cells[i]);
    return b;
}

// The engine's choice for colour to move on cells (LoadBoard keeps colour when it can move).
int FindBest(const TCells& cells, int colour)
{
    TGameBoard b;
    b.LoadBoard(0, cells.data(), colour);
    EXPECT_EQ(b.SideToMove(), colour);
    return b.FindBestMove();
}

// The searches write a board picture each; only the test of that picture wants to see it.
class EndgameTest : public ::testing::Test {
protected:
    void SetUp() override { endgame::SetDiagnosticOutput(nullptr); }
    void TearDown() override
    {
        endgame::SetDiagnosticOutput(stdout);
        endgame::SetPoolLimit(endgame::PoolSize);
        endgame::SetProgressHook({});
    }
};

// ---------------------------------------------------------------------------------------------

TEST_F(EndgameTest, ReferenceSolverAgreesWithPlainMinimax)
{
    TLineStats stats;
    for (int empties = 1; empties <= 7; ++empties)
        for (const TCase& c : RandomPositions(7, empties, 12)) {
            const TRefBoard b = FromCells(c.Cells);
            ASSERT_EQ(Exact(b, c.Colour), Minimax(b, c.Colour, false, &stats))
                << Diagram(c.Cells, c.Colour);
        }
    // The positions reach the rules that matter: passes and early ends.
    EXPECT_GT(stats.Passes, 0);
    EXPECT_GT(stats.EarlyEnds, 0);
}

// The chosen move reaches the best result, for both colours, through passes and early ends; the
// colour-exchanged position gives the same move by the same search.
TEST_F(EndgameTest, ChosenMoveIsOptimalOnRandomPositions)
{
    struct TGroup {
        int Empties;
        int Count;
    };
    const TGroup groups[] = {{1, 30}, {2, 30}, {3, 30},  {4, 30},  {5, 30},  {6, 30}, {7, 30},
                             {8, 30}, {9, 30}, {10, 25}, {11, 15}, {12, 10}, {13, 6}, {14, 4}};
    int whiteToMove = 0;
    TLineStats stats; // of the shallow positions, where the plain minimax is cheap
    for (const TGroup& g : groups)
        for (const TCase& c : RandomPositions(11, g.Empties, g.Count)) {
            const TRefBoard b = FromCells(c.Cells);
            if (g.Empties <= 6) Minimax(b, c.Colour, false, &stats);
            const int move = FindBest(c.Cells, c.Colour);
            const endgame::TSearchCounts counts = endgame::LastSearchCounts();
            ASSERT_GE(move, 0) << Diagram(c.Cells, c.Colour);
            EXPECT_EQ(ExactAfter(b, c.Colour, move), Exact(b, c.Colour))
                << "move " << move << "\n"
                << Diagram(c.Cells, c.Colour);

            const int swapped = FindBest(ExchangeColours(c.Cells), 3 - c.Colour);
            const endgame::TSearchCounts swappedCounts = endgame::LastSearchCounts();
            EXPECT_EQ(swapped, move) << Diagram(c.Cells, c.Colour);
            EXPECT_EQ(swappedCounts.XNodes, counts.XNodes);
            EXPECT_EQ(swappedCounts.ONodes, counts.ONodes);
            EXPECT_EQ(swappedCounts.AlphaBetaCalls, counts.AlphaBetaCalls);
            whiteToMove += c.Colour == 2;
        }
    EXPECT_GT(whiteToMove, 20);
    EXPECT_GT(stats.Passes, 0);
    EXPECT_GT(stats.EarlyEnds, 0);
}

TEST_F(EndgameTest, SolvedPositionsReachTheirBestScore)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    ASSERT_FALSE(positions.empty());
    int searched = 0;
    for (const auto& p : positions) {
        if (p.Empties > 16) continue; // the deeper ones run in the benchmark
        const int move = FindBest(p.Cells, p.Colour);
        ASSERT_TRUE(p.MoveScores.count(move)) << p.Id << " chose " << move;
        EXPECT_EQ(p.MoveScores.at(move), p.BestScore) << p.Id;
        ++searched;
    }
    EXPECT_GT(searched, 100);
}

// The tree's search of a position (what FindBestMove runs when several moves are optimal).
int TreeSearch(const TCells& cells, int colour)
{
    return endgame::Search(cells.data(), colour != 1);
}

// Every search counts its tree and alpha-beta nodes afresh.
TEST_F(EndgameTest, CountsDescribeTheLastSearch)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    ASSERT_FALSE(positions.empty());
    TreeSearch(positions[0].Cells, positions[0].Colour);
    const endgame::TSearchCounts deep = endgame::LastSearchCounts();
    EXPECT_GT(deep.XNodes, 0u);
    EXPECT_GT(deep.ONodes, 0u);
    EXPECT_GT(deep.AlphaBetaCalls, deep.XNodes);

    // Below nine empties every X node hands its position to alpha-beta.
    const TCase small = RandomPositions(5, 4, 1)[0];
    TreeSearch(small.Cells, small.Colour);
    const endgame::TSearchCounts shallow = endgame::LastSearchCounts();
    EXPECT_GT(shallow.ONodes, 0u);
    EXPECT_GT(shallow.XNodes, 0u);
    EXPECT_GE(shallow.AlphaBetaCalls, shallow.XNodes);
    EXPECT_LT(shallow.ONodes + shallow.XNodes + shallow.AlphaBetaCalls, deep.AlphaBetaCalls);

    // The first position has one optimal move, which FindBestMove takes without the tree: no
    // nodes counted, the root value the tree reaches.
    ASSERT_EQ(FindBest(positions[0].Cells, positions[0].Colour),
              endgame_positions::SquareOfLabel("a8"));
    const endgame::TSearchCounts instant = endgame::LastSearchCounts();
    EXPECT_EQ(instant.XNodes + instant.ONodes + instant.AlphaBetaCalls, 0u);
    EXPECT_EQ(instant.RootValue, deep.RootValue);
}

// X everywhere in rows 1 to 5 but one O disc at D5, a few X discs in row 6: X takes the O disc
// (C6, D6 or E6) and the game ends with every disc X's.
TCells OneDiscLeft(int extraEmpties)
{
    TCells cells = fixtures::Cells("XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXOXXXX"
                                   "XX....XX"
                                   "........"
                                   "........");
    for (int i = 0; i < extraEmpties; ++i) cells[40 + (i < 2 ? i : i + 4)] = 0;
    return cells;
}

TEST_F(EndgameTest, RefusesOtherBoardsAndMoreThanTwentyEmpties)
{
    std::FILE* picture = std::tmpfile();
    ASSERT_NE(picture, nullptr);
    endgame::SetDiagnosticOutput(picture);

    for (int variant : {1, 2}) {
        TGameBoard b;
        b.NewGame(variant, 0);
        EXPECT_EQ(b.FindBestMove(), -1) << "variant " << variant;
    }
    TGameBoard b;
    b.LoadBoard(0, OneDiscLeft(1).data(), 1);
    ASSERT_EQ(b.GetStartEmpties(), 21);
    EXPECT_EQ(b.FindBestMove(), -1);
    EXPECT_EQ(std::ftell(picture), 0) << "a refused position must not be searched";

    b.LoadBoard(0, OneDiscLeft(0).data(), 1);
    ASSERT_EQ(b.GetStartEmpties(), 20);
    const int move = b.FindBestMove();
    EXPECT_TRUE(move == fixtures::Sq("C6") || move == fixtures::Sq("D6") ||
                move == fixtures::Sq("E6"))
        << move;
    EXPECT_GT(std::ftell(picture), 0);
    std::fclose(picture);
}

TEST_F(EndgameTest, RefusesAPositionAfterMovesPastTwentyEmpties)
{
    // A game well before its end: 60 - 30 moves = 30 empties.
    TGameBoard b;
    b.NewGame(0, 0);
    std::mt19937 rng(3);
    while (b.GetCurrent() < 30 && !b.IsGameOver()) {
        std::vector<int> moves;
        for (int s = 0; s < 64; ++s)
            if (b.CanPlay(s % 8, s / 8, b.SideToMove())) moves.push_back(s);
        const int s = moves[rng() % moves.size()];
        b.PlayMove(s % 8, s / 8, b.SideToMove());
    }
    ASSERT_FALSE(b.IsGameOver());
    EXPECT_EQ(b.FindBestMove(), -1);
}

TEST_F(EndgameTest, OneEmptySquareIsTheMove)
{
    std::mt19937 rng(17);
    for (int i = 0; i < 20; ++i) {
        const TCase c = RandomFilledPosition(rng, 1);
        int hole = 0;
        while (c.Cells[hole] != 0) ++hole;
        EXPECT_EQ(FindBest(c.Cells, c.Colour), hole) << Diagram(c.Cells, c.Colour);
    }
}

// X to move. D4 takes every O disc and ends the game with four squares empty (60); C7 plays on
// to the full board (62). Were the squares left at an early end given to the side ahead, D4
// would be worth 64 and win.
TEST_F(EndgameTest, EmptySquaresAtAnEarlyEndCountForNobody)
{
    const TCells cells = fixtures::Cells("XXXXX.XX"
                                         "XXXXXXXX"
                                         "XXXX..XX"
                                         "XXO.XXXX"
                                         "XXOXXXXX"
                                         "XOXXXXXX"
                                         "XX.XXXXX"
                                         "XXO.XXXX");
    const TRefBoard b = FromCells(cells);
    ASSERT_EQ(ExactAfter(b, 1, fixtures::Sq("D4")), 60);
    ASSERT_EQ(ExactAfter(b, 1, fixtures::Sq("C7")), 62);
    EXPECT_EQ(FindBest(cells, 1), fixtures::Sq("C7"));
}

// A set-up position may leave a centre square empty; it is a move like any other.
TEST_F(EndgameTest, EmptyCentreSquaresAreMoves)
{
    const TCells onlyD4 = fixtures::Cells("XXXXXXXX"
                                          "XXXXXXXX"
                                          "XXXXXXXX"
                                          "XXX.OXXX"
                                          "XXXXXXXX"
                                          "XXXXXXXX"
                                          "XXXXXXXX"
                                          "XXXXXXXX");
    EXPECT_EQ(FindBest(onlyD4, 1), fixtures::Sq("D4"));

    // White to move; D4 takes two discs, E5 three and ends the game.
    const TCells twoCentre = fixtures::Cells("OOOOOOOO"
                                             "OOOOOOOO"
                                             "OOOOXOOO"
                                             "OOO.XOOO"
                                             "OOOX.OOO"
                                             "OOOOOOOO"
                                             "OOOOOOOO"
                                             "OOOOOOOO");
    const int move = FindBest(twoCentre, 2);
    EXPECT_TRUE(move == fixtures::Sq("D4") || move == fixtures::Sq("E5")) << move;
    EXPECT_EQ(ExactAfter(FromCells(twoCentre), 2, move), Exact(FromCells(twoCentre), 2));
}

// Callers ask only when the side to move can play; a finished position gets no move.
TEST_F(EndgameTest, FinishedPositionGivesNoMove)
{
    TCells cells = fixtures::Cells("XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXXXXXX"
                                   "XXXX...."
                                   "........"
                                   "........");
    TGameBoard b;
    b.LoadBoard(0, cells.data(), 1);
    ASSERT_TRUE(b.IsGameOver());
    EXPECT_EQ(b.FindBestMove(), -1);
}

TEST_F(EndgameTest, StopRequestGivesNoMove)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    const endgame_positions::TPosition* deep = nullptr;
    for (const auto& p : positions)
        if (p.Empties == 20) deep = &p;
    ASSERT_NE(deep, nullptr);

    TGameBoard b;
    b.LoadBoard(0, deep->Cells.data(), deep->Colour);
    int result = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = b.FindBestMove();
        done = true;
    });
    // The search clears the request when it starts, so keep asking until it gives up.
    while (!done) {
        b.AbortSearch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(result, -1);

    // The request does not outlive the stopped search.
    TGameBoard small;
    small.LoadBoard(0, OneDiscLeft(0).data(), 1);
    EXPECT_GE(small.FindBestMove(), 0);
}

// The first solved position with the given number of empties (at 20 the longest search).
const endgame_positions::TPosition& FirstPositionWith(int empties)
{
    static const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    for (const auto& p : positions)
        if (p.Empties == empties) return p;
    static const endgame_positions::TPosition none;
    return none;
}

using TClock = std::chrono::steady_clock;

// The answer's stop button must take effect at once: a search under way returns no move within a
// tenth of a second of the request (it checks between tree nodes, well under a millisecond
// apart, so the bound is generous).
TEST_F(EndgameTest, StopRequestEndsARunningSearchWithinATenthOfASecond)
{
    const auto& deep = FirstPositionWith(20);
    ASSERT_EQ(deep.Empties, 20);
    TGameBoard b;
    b.LoadBoard(0, deep.Cells.data(), deep.Colour);
    std::atomic<bool> running{false};
    endgame::SetProgressHook([&running] { running = true; });

    int result = 0;
    TClock::time_point finished;
    std::thread worker([&] {
        result = b.FindBestMove();
        finished = TClock::now();
    });
    while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const TClock::time_point asked = TClock::now();
    b.AbortSearch();
    worker.join();

    EXPECT_EQ(result, -1);
    EXPECT_LT(finished - asked, std::chrono::milliseconds(100));
}

// The processor time the calling thread has spent in its own code: unlike the wall clock it does
// not run on while a busy machine gives the thread's core to others, and unlike the thread's whole
// processor time it leaves out the kernel's work, above all zeroing the solver table's pages at
// their first touch, which memory traffic from other processes stretches several times over. Gaps
// measured in it are the search's own.
std::chrono::nanoseconds ThreadCpuTime()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec);
}

// The window searching on its own thread repaints from the hook: it is called on the searching
// thread all through a long search, never much more than ProgressIntervalMs of the thread's work
// apart, and the search still finds the best move. The wall-clock bound only catches a hook that
// stops being called altogether; a loaded machine stretches wall-clock gaps by itself.
TEST_F(EndgameTest, ProgressHookIsCalledAllThroughALongSearch)
{
    const auto& p = FirstPositionWith(18);
    ASSERT_EQ(p.Empties, 18);
    struct TCall {
        TClock::time_point Wall;
        std::chrono::nanoseconds Cpu;
    };
    std::vector<TCall> calls;
    calls.reserve(100000);
    const std::thread::id searching = std::this_thread::get_id();
    bool otherThread = false;
    const auto now = [] { return TCall{TClock::now(), ThreadCpuTime()}; };
    endgame::SetProgressHook([&] {
        calls.push_back(now());
        otherThread |= std::this_thread::get_id() != searching;
    });
    const TCall start = now();
    const int move = FindBest(p.Cells, p.Colour);
    const TCall end = now();
    endgame::SetProgressHook({});

    ASSERT_TRUE(p.MoveScores.count(move));
    EXPECT_EQ(p.MoveScores.at(move), p.BestScore);
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(calls.empty());
    calls.insert(calls.begin(), start);
    calls.push_back(end);
    std::chrono::nanoseconds longestCpu{0};
    TClock::duration longestWall{0};
    for (size_t i = 1; i < calls.size(); ++i) {
        longestCpu = std::max(longestCpu, calls[i].Cpu - calls[i - 1].Cpu);
        longestWall = std::max(longestWall, calls[i].Wall - calls[i - 1].Wall);
    }
    EXPECT_LT(longestCpu, std::chrono::milliseconds(50)) << calls.size() << " calls";
    EXPECT_LT(longestWall, std::chrono::milliseconds(1000)) << calls.size() << " calls";

    // Removed, the hook is not called again.
    calls.clear();
    FindBest(p.Cells, p.Colour);
    EXPECT_TRUE(calls.empty());
}

// The first solved position with the given number of empties and several optimal moves, where
// FindBestMove runs the tree after the solver.
const endgame_positions::TPosition& FirstTiedPositionWith(int empties)
{
    static const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    for (const auto& p : positions) {
        int best = 0;
        for (const auto& [square, score] : p.MoveScores) best += score == p.BestScore;
        if (p.Empties == empties && best > 1) return p;
    }
    static const endgame_positions::TPosition none;
    return none;
}

// The search works in its own fixed storage: a deep search, with a progress hook set, allocates
// nothing, neither in the solver's part (whose table and threads are made at the first search)
// nor in the tree's.
TEST_F(EndgameTest, SearchAllocatesNothing)
{
    const auto& p = FirstTiedPositionWith(16);
    ASSERT_EQ(p.Empties, 16);
    int hookCalls = 0;
    endgame::SetProgressHook([&hookCalls] { ++hookCalls; });
    TGameBoard b;
    b.LoadBoard(0, p.Cells.data(), p.Colour);
    TGameBoard first;
    first.LoadBoard(0, FirstPositionWith(12).Cells.data(), FirstPositionWith(12).Colour);
    first.FindBestMove();

    allocation_count::Start();
    const int move = b.FindBestMove();
    EXPECT_EQ(allocation_count::Stop(), 0);
    EXPECT_EQ(p.MoveScores.at(move), p.BestScore);
    EXPECT_GT(endgame::LastSearchCounts().XNodes, 0u); // the tree ran
    EXPECT_GT(hookCalls, 0);                           // long enough to call the hook
}

// Where the tree runs (several optimal moves), a pool too small for it ends the search.
TEST_F(EndgameTest, ExhaustedPoolGivesNoMoveAndSaysSo)
{
    const auto& p = FirstTiedPositionWith(12);
    ASSERT_EQ(p.Empties, 12);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    endgame::SetDiagnosticOutput(out);
    endgame::SetPoolLimit(40);
    EXPECT_EQ(FindBest(p.Cells, p.Colour), -1);

    std::string text(4096, '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    EXPECT_NE(text.find("cell over flow"), std::string::npos) << text;

    // The next search starts with a whole pool again.
    endgame::SetDiagnosticOutput(nullptr);
    endgame::SetPoolLimit(endgame::PoolSize);
    const int move = FindBest(p.Cells, p.Colour);
    ASSERT_TRUE(p.MoveScores.count(move));
    EXPECT_EQ(p.MoveScores.at(move), p.BestScore);
}

// A search writes the position it was handed, black as X, before exchanging colours for white.
TEST_F(EndgameTest, WritesTheBoardPicture)
{
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    endgame::SetDiagnosticOutput(out);
    TGameBoard b;
    b.LoadBoard(0, OneDiscLeft(0).data(), 2);
    ASSERT_EQ(b.SideToMove(), 1); // white has no move here, so black keeps it
    b.FindBestMove();

    std::string text(4096, '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    EXPECT_EQ(text, "\n  a b c d e f g h"
                    "\n1 X X X X X X X X"
                    "\n2 X X X X X X X X"
                    "\n3 X X X X X X X X"
                    "\n4 X X X X X X X X"
                    "\n5 X X X O X X X X"
                    "\n6 X X . . . . X X"
                    "\n7 . . . . . . . ."
                    "\n8 . . . . . . . ."
                    "\nblack=43 white= 1\n");
}

} // namespace
