// The exact solver on the endgame test positions 40 to 59 of the French federation (FFO, 20 to 34
// empties), the field's standard measure.
//
// BM_Ffo/<first>/<last>/<threads>/<table MB>/<eval>: SolveBest (standard rule) of each position
// from first to last, the table cleared before each (0 threads: every core; eval 1: ordered by the
// shipped evaluation's weights). Counters: total_s,
// med_s and max_s per position, mnodes (all), nodes_per_s, wrong (scores that miss the known
// one), and per position pNN_s and pNN_mn (seconds, millions of nodes). A line per position goes
// to standard error as it is solved.
#include "solver/evaluation.h"
#include "solver/exactsolver.h"

#include "bench/bench_figures.h"
#include "tests/solver/ffo_positions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const eval::TWeights* Weights()
{
    static const eval::TLoadResult loaded = eval::LoadWeights(VELMORA_EVAL_FILE);
    if (!loaded.Weights) {
        std::fprintf(stderr, "%s: %s\n", VELMORA_EVAL_FILE, loaded.Error.c_str());
        std::exit(1);
    }
    return loaded.Weights.get();
}

void BM_Ffo(benchmark::State& state)
{
    const int first = static_cast<int>(state.range(0));
    const int last = static_cast<int>(state.range(1));
    exact::TExactSolver solver(static_cast<std::size_t>(state.range(3)),
                               static_cast<int>(state.range(2)),
                               state.range(4) != 0 ? Weights() : nullptr);
    std::vector<double> seconds;
    double nodes = 0, total = 0;
    int wrong = 0;
    for (auto _ : state) {
        for (const ffo_positions::TFfoPosition& f : ffo_positions::Positions) {
            if (f.Number < first || f.Number > last) continue;
            solver.ClearTable();
            const exact::TSolveResult r =
                solver.SolveBest(ffo_positions::PositionOf(f), exact::TCountRule::Standard);
            const bool right = r.Complete && r.Score == f.Score;
            wrong += !right;
            seconds.push_back(r.Seconds);
            nodes += static_cast<double>(r.Nodes);
            total += r.Seconds;
            const std::string tag = "p" + std::to_string(f.Number);
            state.counters[tag + "_s"] = r.Seconds;
            state.counters[tag + "_mn"] = static_cast<double>(r.Nodes) / 1e6;
            std::fprintf(stderr, "ffo %d: %d empties, score %+d%s, %.3f s, %.1f M nodes\n",
                         f.Number, f.Empties, r.Score, right ? "" : " WRONG", r.Seconds,
                         static_cast<double>(r.Nodes) / 1e6);
        }
    }
    state.counters["threads"] = solver.Threads();
    state.counters["total_s"] = total;
    state.counters["med_s"] = bench::Median(seconds);
    state.counters["max_s"] = bench::Largest(seconds);
    state.counters["mnodes"] = nodes / 1e6;
    state.counters["nodes_per_s"] = total > 0 ? nodes / total : 0;
    state.counters["wrong"] = wrong;
}
BENCHMARK(BM_Ffo)
    ->Args({40, 59, 0, 256, 1})
    ->Args({40, 49, 1, 256, 1})
    ->Args({40, 49, 1, 256, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
