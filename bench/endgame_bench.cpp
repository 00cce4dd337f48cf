#include "engine/endgame.h"
#include "engine/gameboard.h"

#include "tests/engine/endgame_positions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using endgame_positions::TPosition;

const std::vector<TPosition>& Positions()
{
    static const std::vector<TPosition> positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    return positions;
}

template <typename T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? T{} : values[values.size() / 2];
}

template <typename T> T Largest(const std::vector<T>& values)
{
    return values.empty() ? T{} : *std::max_element(values.begin(), values.end());
}

// Solves every position with the given number of empties once per iteration and reports the
// median and largest time and tree size of one search; "wrong" counts moves below the best score.
void BM_EndgameGroup(benchmark::State& state)
{
    const int empties = static_cast<int>(state.range(0));
    endgame::SetDiagnosticOutput(nullptr);
    std::vector<double> millis;
    std::vector<uint64_t> nodes, xNodes, oNodes, abCalls;
    int wrong = 0;
    for (auto _ : state) {
        millis.clear();
        nodes.clear();
        xNodes.clear();
        oNodes.clear();
        abCalls.clear();
        wrong = 0;
        for (const TPosition& p : Positions()) {
            if (p.Empties != empties) continue;
            TGameBoard b;
            b.LoadBoard(0, p.Cells.data(), p.Colour);
            const auto start = std::chrono::steady_clock::now();
            const int move = b.FindBestMove();
            const auto stop = std::chrono::steady_clock::now();
            const endgame::TSearchCounts c = endgame::LastSearchCounts();
            millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
            xNodes.push_back(c.XNodes);
            oNodes.push_back(c.ONodes);
            abCalls.push_back(c.AlphaBetaCalls);
            nodes.push_back(c.XNodes + c.ONodes + c.AlphaBetaCalls);
            const auto it = p.MoveScores.find(move);
            if (it == p.MoveScores.end() || it->second != p.BestScore) ++wrong;
        }
    }
    state.counters["positions"] = static_cast<double>(millis.size());
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = Largest(millis);
    state.counters["med_nodes"] = static_cast<double>(Median(nodes));
    state.counters["max_nodes"] = static_cast<double>(Largest(nodes));
    state.counters["med_x"] = static_cast<double>(Median(xNodes));
    state.counters["med_o"] = static_cast<double>(Median(oNodes));
    state.counters["med_ab"] = static_cast<double>(Median(abCalls));
    state.counters["wrong"] = wrong;
}
BENCHMARK(BM_EndgameGroup)->DenseRange(12, 20, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
