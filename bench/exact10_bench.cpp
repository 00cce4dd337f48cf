// The exact solver on the 10 x 10 boards, on positions from seeded random play, beside the plain
// alpha-beta with its fixed square order and beside the solver on 8 x 8 positions of the same
// number of empties (also from random play).
//
// BM_Exact10/<board>/<empties>/<threads>: board 1 Perfect, 2 Octo; threads 0 takes every core.
// BM_Exact10All/<board>/<empties>: every move's score (SolveAll), one thread.
// BM_Plain10/<board>/<empties>: the plain alpha-beta on the same positions (seconds at 14).
// BM_Exact8/<empties>/<threads>: the solver on 8 x 8 positions.
// Counters: med_ms and max_ms per position (the table cleared before each), mnps (million nodes
// per second over the group), positions.
#include "bench/bench_figures.h"
#include "engine/gameboard.h"
#include "solver/exactsolver.h"
#include "tests/support/plainalphabeta.h"

#include "tests/solver/exact10_positions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using bench::Median;

using exact::TCountRule;
using exact::plain::TCells;
using TClock = std::chrono::steady_clock;

int GroupSize(int empties)
{
    return empties <= 16 ? 20 : empties <= 18 ? 10 : 6;
}

// The same positions for every benchmark of a board and an empties count.
std::vector<TCells> Positions(int variant, int empties, int count)
{
    std::mt19937 random(static_cast<unsigned>(1000 * variant + empties));
    std::vector<TCells> positions;
    TGameBoard board;
    while (static_cast<int>(positions.size()) < count) {
        exact10::PlayDownTo(board, variant, empties, random);
        if (board.IsGameOver()) continue; // ended before the empties were reached
        positions.push_back(exact10::CellsOf(board));
    }
    return positions;
}

void Report(benchmark::State& state, const std::vector<double>& millis, double nodes)
{
    double total = 0;
    for (double m : millis) total += m;
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = *std::max_element(millis.begin(), millis.end());
    state.counters["mnps"] = total > 0 ? nodes / total / 1000 : 0;
    state.counters["positions"] = static_cast<double>(millis.size());
}

template <class TSolve>
void TimeGroup(benchmark::State& state, exact::TExactSolver& solver, int count, TSolve solve)
{
    for (auto _ : state) {
        std::vector<double> millis;
        double nodes = 0;
        for (int i = 0; i < count; ++i) {
            state.PauseTiming();
            solver.ClearTable();
            state.ResumeTiming();
            const exact::TSolveResult r = solve(i);
            millis.push_back(r.Seconds * 1000);
            nodes += static_cast<double>(r.Nodes);
            benchmark::DoNotOptimize(r.Score);
        }
        Report(state, millis, nodes);
    }
}

void BM_Exact10(benchmark::State& state)
{
    const int variant = static_cast<int>(state.range(0)),
              empties = static_cast<int>(state.range(1));
    const std::vector<TCells> positions = Positions(variant, empties, GroupSize(empties));
    exact::TExactSolver solver(256, static_cast<int>(state.range(2)));
    TimeGroup(state, solver, static_cast<int>(positions.size()), [&](int i) {
        return solver.SolveBest(exact10::PositionOf(positions[i]), TCountRule::Standard);
    });
}

void BM_Exact10All(benchmark::State& state)
{
    const int variant = static_cast<int>(state.range(0)),
              empties = static_cast<int>(state.range(1));
    const std::vector<TCells> positions = Positions(variant, empties, GroupSize(empties));
    exact::TExactSolver solver(256, 1);
    TimeGroup(state, solver, static_cast<int>(positions.size()), [&](int i) {
        return solver.SolveAll(exact10::PositionOf(positions[i]), TCountRule::Standard);
    });
}

void BM_Plain10(benchmark::State& state)
{
    const int variant = static_cast<int>(state.range(0)),
              empties = static_cast<int>(state.range(1));
    const std::vector<TCells> positions = Positions(variant, empties, empties <= 12 ? 20 : 6);
    for (auto _ : state) {
        std::vector<double> millis;
        double nodes = 0;
        for (const TCells& p : positions) {
            uint64_t n = 0;
            const TClock::time_point start = TClock::now();
            benchmark::DoNotOptimize(exact::plain::Solve(p, TCountRule::Standard, -101, 101, &n));
            millis.push_back(
                std::chrono::duration<double, std::milli>(TClock::now() - start).count());
            nodes += static_cast<double>(n);
        }
        Report(state, millis, nodes);
    }
}

void BM_Exact8(benchmark::State& state)
{
    const int empties = static_cast<int>(state.range(0));
    const std::vector<TCells> positions = Positions(0, empties, GroupSize(empties));
    exact::TExactSolver solver(256, static_cast<int>(state.range(1)));
    TimeGroup(state, solver, static_cast<int>(positions.size()), [&](int i) {
        exact::TPosition8 p;
        for (int sq = 0; sq < 64; ++sq) {
            if (positions[i].Cell[sq] == 1) p.Mover |= uint64_t{1} << sq;
            if (positions[i].Cell[sq] == 2) p.Opponent |= uint64_t{1} << sq;
        }
        return solver.SolveBest(p, TCountRule::Standard);
    });
}

} // namespace

BENCHMARK(BM_Exact10)
    ->ArgsProduct({{1, 2}, {10, 12, 14, 16, 18}, {1}})
    ->Args({1, 20, 0})
    ->Args({2, 20, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Exact10All)
    ->ArgsProduct({{1, 2}, {14, 16}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Plain10)
    ->ArgsProduct({{1, 2}, {10, 12, 14}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Exact8)
    ->ArgsProduct({{10, 12, 14, 16, 18}, {1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
