// The evaluation: loading the shipped weights file, the time of one Evaluate, and its accuracy on
// the held-out WTHOR games (2019 and later, which the training never sees).
//
// BM_LoadWeights: LoadWeights on data/veleval.dat. Counters: med_ms and max_ms per load,
// file_MB, tables_MB (what the loaded weights hold) and rss_MB (the process's resident memory
// grown by one load and the weights kept).
// BM_Evaluate/<empties>: Evaluate on the held-out games' positions of that many empties in turn
// (-1: all of them, every stage's weights in turn); the time is per call. A search's positions
// mostly share their stage, as those of one number of empties do.
// BM_HeldOutError/<empties>: the static evaluation at the held-out positions of that many empties
// against the games' theoretical score (perfect play from 24 empties); mae and median_error in
// discs, positions.
#include "bench/bench_figures.h"
#include "solver/evaluation.h"
#include "tools/trainer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int HeldOutYear = 2019;

std::string WeightsPath()
{
    return std::string(VELMORA_DATA_DIR) + "/veleval.dat";
}

const eval::TWeights& Weights()
{
    static const eval::TLoadResult loaded = eval::LoadWeights(WeightsPath());
    return *loaded.Weights;
}

const std::vector<train::TGame>& HeldOutGames()
{
    static const std::vector<train::TGame> games = [] {
        std::vector<train::TGame> g;
        std::string error;
        train::ReadWthorGames(std::string(VELMORA_SHARED_DIR) + "/wthor", HeldOutYear, 9999, g,
                              error);
        return g;
    }();
    return games;
}

// Resident memory in kB, from the kernel's own count.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_LoadWeights(benchmark::State& state)
{
    std::vector<double> ms;
    double rssMB = 0, tablesMB = 0;
    for (auto _ : state) {
        const long before = ResidentKilobytes();
        const auto start = TClock::now();
        eval::TLoadResult loaded = eval::LoadWeights(WeightsPath());
        ms.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        if (!loaded.Weights) {
            state.SkipWithError(loaded.Error.c_str());
            return;
        }
        rssMB = std::max(rssMB, (ResidentKilobytes() - before) / 1024.0);
        tablesMB = loaded.Weights->TableBytes() / 1048576.0;
        benchmark::DoNotOptimize(loaded.Weights.get());
    }
    std::ifstream file(WeightsPath(), std::ios::binary | std::ios::ate);
    state.counters["med_ms"] = bench::Median(ms);
    state.counters["max_ms"] = bench::Largest(ms);
    state.counters["file_MB"] = static_cast<double>(file.tellg()) / 1048576.0;
    state.counters["tables_MB"] = tablesMB;
    state.counters["rss_MB"] = rssMB;
}
BENCHMARK(BM_LoadWeights)->Unit(benchmark::kMillisecond)->Iterations(20);

// The held-out games' positions of `empties` empty squares, or all when it is -1.
std::vector<train::TPly> HeldOutPositions(int empties)
{
    std::vector<train::TPly> positions, plies;
    for (const train::TGame& game : HeldOutGames()) {
        if (!train::Replay(game, plies)) continue;
        for (const train::TPly& p : plies)
            if (empties < 0 || 64 - __builtin_popcountll(p.Mover | p.Opponent) == empties)
                positions.push_back(p);
    }
    return positions;
}

void BM_Evaluate(benchmark::State& state)
{
    const std::vector<train::TPly> positions = HeldOutPositions(static_cast<int>(state.range(0)));
    if (positions.empty()) {
        state.SkipWithError("no held-out games");
        return;
    }
    const eval::TWeights& weights = Weights();
    std::size_t i = 0;
    for (auto _ : state) {
        const train::TPly& p = positions[i];
        benchmark::DoNotOptimize(eval::Evaluate(weights, p.Mover, p.Opponent));
        i = i + 1 == positions.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evaluate)->Arg(-1)->Arg(14)->Arg(24)->Arg(34);

void BM_HeldOutError(benchmark::State& state)
{
    const int empties = static_cast<int>(state.range(0));
    train::TError error;
    for (auto _ : state) error = train::TheoreticalError(Weights(), HeldOutGames(), empties);
    state.counters["mae"] = error.Mean;
    state.counters["median_error"] = error.Median;
    state.counters["positions"] = error.Positions;
}
BENCHMARK(BM_HeldOutError)->Arg(24)->Arg(30)->Arg(36)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
