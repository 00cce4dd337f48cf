// The review of a whole 60-move game as the review window runs it: the exact worker solves the
// positions within the exact limit while the estimate worker searches the ones before at the
// analysis depth, both on every core, until every row has its value. Arguments: the depth.
#include "analysis/gameanalysis.h"
#include "analysis/gameestimates.h"
#include "analysis/gamereview.h"
#include "engine/gameboard.h"
#include "solver/evaluation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// A WTHOR game of 2022 (held out from the training), 60 moves without a pass.
const std::string Game = "f5d6c5f4e3c6d3f6e6d7g4c4g5c3f7d2e7f2c8f3c7d8e8g3e2h6h4h5c1f1h3d1h7g6"
                         "b4b5a5b6a6a3c2g2g1e1h1h2g7g8f8b8a4a7b7h8b1a1a8b3a2b2";
constexpr int ExactLimit = 22; // the analysis' default

void BM_WholeGameReview(benchmark::State& state)
{
    const int depth = int(state.range(0));
    eval::TLoadResult loaded = eval::LoadWeights(std::string(VELMORA_DATA_DIR) + "/veleval.dat");
    if (!loaded.Weights) {
        state.SkipWithError(loaded.Error.c_str());
        return;
    }
    TGameBoard board;
    board.NewGame(0, 0);
    for (std::size_t i = 0; i < Game.size(); i += 2)
        board.PlayMove(Game[i] - 'a', Game[i + 1] - '1', board.SideToMove());
    const analysis::TReviewPlan plan = analysis::PlanGameReview(board, ExactLimit);
    for (auto _ : state) {
        // New workers each time: nothing is known before.
        analysis::TGameAnalysis exact(64, 0, exact::TCountRule::Standard, {});
        analysis::TGameEstimates estimates(*loaded.Weights, 64, 0, {});
        exact.Review(plan.Exact);
        estimates.Review(plan.Estimated, depth);
        while (exact.Busy() || estimates.Busy()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            exact.Drain();
            estimates.Drain();
        }
        exact.Drain();
        estimates.Drain();
        const auto rows = analysis::BuildGameReview(
            board,
            analysis::PreferExact([&](const std::string& key) { return exact.Known(key); },
                                  [&](const analysis::TBoardPosition&, const std::string& key)
                                      -> std::optional<analysis::TPositionValues> {
                                      const auto* v = estimates.Known(key);
                                      if (!v) return std::nullopt;
                                      return *v;
                                  }),
            4);
        const analysis::TReviewProgress progress =
            analysis::ReviewProgressOf(rows, ExactLimit, depth);
        if (progress.Done != progress.Total) state.SkipWithError("rows left without a value");
        state.counters["rows"] = progress.Done;
    }
}
BENCHMARK(BM_WholeGameReview)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
