#include "engine/gameboard.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

uint64_t Perft(TGameBoard& b, int depth)
{
    if (depth == 0) return 1;
    const int w = b.GetWidth();
    uint64_t leaves = 0;
    for (int s = 0; s < w * b.GetHeight(); ++s) {
        if (!b.CanPlay(s % w, s / w, b.SideToMove())) continue;
        b.PlayMove(s % w, s / w, b.SideToMove());
        leaves += Perft(b, depth - 1);
        b.GoBack();
    }
    return leaves;
}

// Move generation and play through the engine's own API, as the windows and readers use it.
void BM_PerftStandard(benchmark::State& state)
{
    uint64_t leaves = 0;
    for (auto _ : state) {
        TGameBoard b;
        b.NewGame(0, 0);
        leaves = Perft(b, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(BM_PerftStandard)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
