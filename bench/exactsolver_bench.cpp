// The exact solver on the solved positions of the shared folder, by number of empties, with one
// thread and with every core, next to the program's stored-tree endgame search on the same
// positions.
//
// BM_ExactBest/<empties>/<threads>/<eval>: SolveBest on each position of the group (0 threads:
// every core; eval 1: ordered by the shipped evaluation's weights), the table cleared before each.
// Counters: med_ms and max_ms per position, nodes_per_s (all nodes over all time), wrong (scores
// that miss the file's). BM_ExactAll/<empties>/<threads>/<eval>: the same with SolveAll (every
// move's score). BM_ExactBeside/<empties>: per position SolveBest with one thread, with every core,
// and the stored-tree search (endgame::Search, the tree without the solver in front); tree_med_ms,
// tree_max_ms and tree_wrong for it (minutes at 20 empties).
// BM_FindBestMove/<empties>: TGameBoard::FindBestMove (the solver, then the tree where several
// moves are optimal), the solver's table cleared before each; tree_runs counts the positions
// that needed the tree.
// BM_FreshSolver/<empties>/<table MB>/<threads>: a solver made for each position and gone after it,
// as in a fresh velmora-solve. BM_StopLatency/<threads>/<eval>/<empties>: how long a stopped search
// takes to return.
// BM_Exact24/<threads>: eight 24-empty positions from seeded play (each side mostly takes the move
// that leaves the other fewest replies), SolveBest.
// BM_ExactBestPlayed/<empties>/<threads>/<eval>: SolveBest (standard rule) on eight positions of
// such play with 20 and 22 empties.
// BM_ExactBestGames/<empties>/<threads>/<eval>: SolveBest on sixteen positions of real games of
// 2023 with 20 and 22 empties.
// BM_ExactAllPlayed/<empties>/<threads>: SolveAll (standard rule) on eight positions of such play
// with 22 and 24 empties, the analysis view's work from its default limit up.
#include "bench/bench_figures.h"
#include "endgame/endgame.h"
#include "engine/gameboard.h"
#include "solver/evaluation.h"
#include "solver/exactsolver.h"

#include "tests/support/endgame_positions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Largest;
using bench::Median;
using bench::PositionsWith;

using endgame_positions::TPosition;
using TClock = std::chrono::steady_clock;

constexpr std::size_t TableMegabytes = 64;

// The shipped weights, loaded once (the run stops when they cannot be read).
const eval::TWeights* Weights()
{
    static const eval::TLoadResult loaded = eval::LoadWeights(VELMORA_EVAL_FILE);
    if (!loaded.Weights) {
        std::fprintf(stderr, "%s: %s\n", VELMORA_EVAL_FILE, loaded.Error.c_str());
        std::exit(1);
    }
    return loaded.Weights.get();
}

// Argument i of the benchmark: whether it orders by the evaluation.
const eval::TWeights* WeightsIf(const benchmark::State& state, int i)
{
    return state.range(i) != 0 ? Weights() : nullptr;
}

exact::TPosition8 PositionOf(const TPosition& p)
{
    return exact::PositionFromCells(p.Cells.data(), p.Colour);
}

struct TFigures {
    std::vector<double> Millis;
    double Nodes = 0;
    int Wrong = 0;

    void Add(const exact::TSolveResult& r, int want)
    {
        Millis.push_back(r.Seconds * 1000);
        Nodes += static_cast<double>(r.Nodes);
        Wrong += !r.Complete || r.Score != want;
    }

    void Report(benchmark::State& state, const std::string& prefix) const
    {
        double total = 0;
        for (double m : Millis) total += m;
        state.counters[prefix + "med_ms"] = Median(Millis);
        state.counters[prefix + "max_ms"] = Largest(Millis);
        state.counters[prefix + "nodes_per_s"] = total > 0 ? Nodes / (total / 1000) : 0;
        state.counters[prefix + "wrong"] = Wrong;
        state.counters[prefix + "mnodes"] = Nodes / 1e6;
    }
};

template <bool All> void Exact(benchmark::State& state)
{
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    exact::TExactSolver solver(TableMegabytes, static_cast<int>(state.range(1)),
                               WeightsIf(state, 2));
    TFigures figures;
    for (auto _ : state) {
        figures = TFigures{};
        for (const TPosition* p : positions) {
            solver.ClearTable();
            const exact::TSolveResult r =
                All ? solver.SolveAll(PositionOf(*p), exact::TCountRule::EmptyNone)
                    : solver.SolveBest(PositionOf(*p), exact::TCountRule::EmptyNone);
            figures.Add(r, p->BestScore);
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["threads"] = solver.Threads();
    figures.Report(state, "");
}

void BM_ExactBest(benchmark::State& state)
{
    Exact<false>(state);
}
BENCHMARK(BM_ExactBest)
    ->ArgsProduct({{12, 14, 16, 18, 20}, {1, 0}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ExactAll(benchmark::State& state)
{
    Exact<true>(state);
}
BENCHMARK(BM_ExactAll)
    ->ArgsProduct({{12, 14, 16, 18, 20}, {1, 0}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ExactBeside(benchmark::State& state)
{
    endgame::SetDiagnosticOutput(nullptr);
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    exact::TExactSolver one(TableMegabytes, 1), every(TableMegabytes, 0);
    TFigures oneFigures, everyFigures;
    std::vector<double> tree;
    int treeWrong = 0;
    for (auto _ : state) {
        for (const TPosition* p : positions) {
            one.ClearTable();
            every.ClearTable();
            oneFigures.Add(one.SolveBest(PositionOf(*p), exact::TCountRule::EmptyNone),
                           p->BestScore);
            everyFigures.Add(every.SolveBest(PositionOf(*p), exact::TCountRule::EmptyNone),
                             p->BestScore);
            const TClock::time_point start = TClock::now();
            const int cell = endgame::Search(p->Cells.data(), p->Colour != 1);
            tree.push_back(
                std::chrono::duration<double, std::milli>(TClock::now() - start).count());
            const auto it = p->MoveScores.find(cell < 0 ? -1 : endgame::SquareOfCell(cell));
            treeWrong += it == p->MoveScores.end() || it->second != p->BestScore;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    oneFigures.Report(state, "t1_");
    everyFigures.Report(state, "tall_");
    state.counters["tree_med_ms"] = Median(tree);
    state.counters["tree_max_ms"] = Largest(tree);
    state.counters["tree_wrong"] = treeWrong;
}
BENCHMARK(BM_ExactBeside)->DenseRange(12, 20, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindBestMove(benchmark::State& state)
{
    endgame::SetDiagnosticOutput(nullptr);
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    std::vector<double> millis;
    int wrong = 0, tree = 0;
    for (auto _ : state) {
        for (const TPosition* p : positions) {
            endgame::ClearSolverTable();
            TGameBoard b;
            b.LoadBoard(0, p->Cells.data(), p->Colour);
            const TClock::time_point start = TClock::now();
            const int move = b.FindBestMove();
            millis.push_back(
                std::chrono::duration<double, std::milli>(TClock::now() - start).count());
            const auto it = p->MoveScores.find(move);
            wrong += it == p->MoveScores.end() || it->second != p->BestScore;
            tree += endgame::LastSearchCounts().XNodes > 0;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = Largest(millis);
    state.counters["tree_runs"] = tree;
    state.counters["wrong"] = wrong;
}
BENCHMARK(BM_FindBestMove)->DenseRange(12, 20, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seeded play down to the given empties: mostly the move that leaves the opponent the fewest
// replies, sometimes a random one, so that the positions look like play rather than noise.
std::vector<exact::TPosition8> PlayedPositions(int empties, int count)
{
    std::mt19937 rng(24);
    std::vector<exact::TPosition8> out;
    while (static_cast<int>(out.size()) < count) {
        TGameBoard b;
        b.NewGame(0, 0);
        while (!b.IsGameOver() && b.GetStartEmpties() - b.GetCurrent() > empties) {
            const int me = b.SideToMove();
            std::vector<int> moves;
            for (int s = 0; s < 64; ++s)
                if (b.CanPlay(s % 8, s / 8, me)) moves.push_back(s);
            int chosen = moves[rng() % moves.size()];
            if (rng() % 5 != 0) {
                int fewest = 1 << 30;
                for (const int s : moves) {
                    b.PlayMove(s % 8, s / 8, me); // tried, then taken back
                    const int replies = b.LegalMoveCount(3 - me) * 8 + int(rng() % 8);
                    b.GoBack();
                    if (replies < fewest) fewest = replies, chosen = s;
                }
            }
            b.PlayMove(chosen % 8, chosen / 8, me);
        }
        if (b.IsGameOver()) continue;
        int32_t cells[64];
        for (int s = 0; s < 64; ++s) cells[s] = b.CellAt(b.GetCurrent(), s % 8, s / 8);
        out.push_back(exact::PositionFromCells(cells, b.SideToMove()));
    }
    return out;
}

// Positions of real play: the first count games of the archive's year 2023 (held out of the
// evaluation's training) that reach the given empties with the side to move able to move. A
// record is 68 bytes after the file's 16: 8 of names and scores, then 60 moves as row * 10 +
// column (1-based; 0 after the last).
std::vector<exact::TPosition8> GamePositions(int empties, int count)
{
    std::vector<exact::TPosition8> out;
    std::ifstream in(std::string(VELMORA_SHARED_DIR) + "/wthor/WTH_2023.wtb", std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 16; at + 68 <= data.size() && static_cast<int>(out.size()) < count;
         at += 68) {
        TGameBoard b;
        b.NewGame(0, 0);
        bool legal = true;
        for (int i = 0; i < 60 && legal && b.GetStartEmpties() - b.GetCurrent() > empties; ++i) {
            const int code = static_cast<unsigned char>(data[at + 8 + i]);
            const int x = code % 10 - 1, y = code / 10 - 1;
            legal = x >= 0 && x < 8 && y >= 0 && y < 8 && b.CanPlay(x, y, b.SideToMove()) &&
                    b.PlayMove(x, y, b.SideToMove()) > 0;
        }
        if (!legal || b.IsGameOver() || b.GetStartEmpties() - b.GetCurrent() != empties) continue;
        int32_t cells[64];
        for (int s = 0; s < 64; ++s) cells[s] = b.CellAt(b.GetCurrent(), s % 8, s / 8);
        out.push_back(exact::PositionFromCells(cells, b.SideToMove()));
    }
    return out;
}

// BM_ExactBestGames/<empties>/<threads>/<eval>: SolveBest (standard rule) on sixteen positions of
// real games, the table cleared before each.
void BM_ExactBestGames(benchmark::State& state)
{
    const std::vector<exact::TPosition8> positions =
        GamePositions(static_cast<int>(state.range(0)), 16);
    exact::TExactSolver solver(TableMegabytes, static_cast<int>(state.range(1)),
                               WeightsIf(state, 2));
    TFigures figures;
    for (auto _ : state) {
        for (const exact::TPosition8& p : positions) {
            solver.ClearTable();
            const exact::TSolveResult r = solver.SolveBest(p, exact::TCountRule::Standard);
            figures.Add(r, r.Score);
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["threads"] = solver.Threads();
    figures.Report(state, "");
}
BENCHMARK(BM_ExactBestGames)
    ->ArgsProduct({{20, 22}, {1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Exact24(benchmark::State& state)
{
    static const std::vector<exact::TPosition8> positions = PlayedPositions(24, 8);
    exact::TExactSolver solver(256, static_cast<int>(state.range(0)));
    TFigures figures;
    for (auto _ : state) {
        for (const exact::TPosition8& p : positions) {
            solver.ClearTable();
            exact::TSolveResult r = solver.SolveBest(p, exact::TCountRule::Standard);
            figures.Add(r, r.Score);
        }
    }
    state.counters["threads"] = solver.Threads();
    figures.Report(state, "");
}
BENCHMARK(BM_Exact24)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExactAllPlayed(benchmark::State& state)
{
    const std::vector<exact::TPosition8> positions =
        PlayedPositions(static_cast<int>(state.range(0)), 8);
    exact::TExactSolver solver(256, static_cast<int>(state.range(1)));
    TFigures figures;
    for (auto _ : state) {
        for (const exact::TPosition8& p : positions) {
            solver.ClearTable();
            const exact::TSolveResult r = solver.SolveAll(p, exact::TCountRule::Standard);
            figures.Add(r, r.Score);
        }
    }
    state.counters["threads"] = solver.Threads();
    figures.Report(state, "");
}
void BM_ExactBestPlayed(benchmark::State& state)
{
    const std::vector<exact::TPosition8> positions =
        PlayedPositions(static_cast<int>(state.range(0)), 8);
    exact::TExactSolver solver(TableMegabytes, static_cast<int>(state.range(1)),
                               WeightsIf(state, 2));
    TFigures figures;
    for (auto _ : state) {
        for (const exact::TPosition8& p : positions) {
            solver.ClearTable();
            const exact::TSolveResult r = solver.SolveBest(p, exact::TCountRule::Standard);
            figures.Add(r, r.Score);
        }
    }
    state.counters["threads"] = solver.Threads();
    figures.Report(state, "");
}
BENCHMARK(BM_ExactBestPlayed)
    ->ArgsProduct({{20, 22}, {1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ExactAllPlayed)
    ->ArgsProduct({{22, 24}, {0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// BM_FreshSolver/<empties>/<table MB>/<threads>: what a fresh velmora-solve pays for one position:
// a solver made for it (0 threads: every core), SolveBest (standard rule), the solver gone. med_ms
// and max_ms are the search's own times, made_med_ms and made_max_ms those with the solver's making
// and unmaking.
void BM_FreshSolver(benchmark::State& state)
{
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    std::vector<double> millis, made;
    double nodes = 0, searched = 0;
    for (auto _ : state) {
        for (const TPosition* p : positions) {
            const TClock::time_point start = TClock::now();
            exact::TSolveResult r;
            {
                exact::TExactSolver solver(static_cast<std::size_t>(state.range(1)),
                                           static_cast<int>(state.range(2)));
                r = solver.SolveBest(PositionOf(*p), exact::TCountRule::Standard);
            }
            made.push_back(
                std::chrono::duration<double, std::milli>(TClock::now() - start).count());
            millis.push_back(r.Seconds * 1000);
            nodes += static_cast<double>(r.Nodes);
            searched += r.Seconds;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = Largest(millis);
    state.counters["made_med_ms"] = Median(made);
    state.counters["made_max_ms"] = Largest(made);
    state.counters["nodes_per_s"] = searched > 0 ? nodes / searched : 0;
}
BENCHMARK(BM_FreshSolver)
    ->ArgsProduct({{16}, {128, 16}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// BM_StopLatency/<threads>/<eval>/<empties>: the time from RequestStop to the return of a SolveAll
// stopped after 20 to 200 ms, over eight played positions: the largest and the median.
void BM_StopLatency(benchmark::State& state)
{
    const std::vector<exact::TPosition8> positions =
        PlayedPositions(static_cast<int>(state.range(2)), 8);
    exact::TExactSolver solver(TableMegabytes, static_cast<int>(state.range(0)),
                               WeightsIf(state, 1));
    std::vector<double> latencies;
    for (auto _ : state) {
        int i = 0;
        for (const exact::TPosition8& p : positions) {
            solver.ClearTable();
            TClock::time_point asked;
            std::thread stopper([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20 + 25 * i));
                asked = TClock::now();
                solver.RequestStop();
            });
            const exact::TSolveResult r = solver.SolveAll(p, exact::TCountRule::Standard);
            const TClock::time_point returned = TClock::now();
            stopper.join();
            if (!r.Complete)
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(returned - asked).count());
            ++i;
        }
    }
    state.counters["stopped"] = static_cast<double>(latencies.size());
    state.counters["med_ms"] = Median(latencies);
    state.counters["max_ms"] = Largest(latencies);
}
BENCHMARK(BM_StopLatency)
    ->ArgsProduct({{1, 0}, {0, 1}, {24, 40}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
