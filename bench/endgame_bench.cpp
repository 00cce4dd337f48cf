// The endgame search on the solved positions: the program's fast search and the step-by-step
// reference side by side, the plain alpha-beta on its own, and the gaps between the calls of the
// progress hook.
//
// BM_EndgameFast/<empties>: the program's search alone (up to 20 empties in well under a minute).
// BM_EndgameSideBySide/<empties>: each position with the fast search and then the reference, in
// the same run (minutes at 18 and 20 empties). Counters: med_ms and max_ms per search (the median
// of an even number of searches is the mean of the middle two); ab_per_s, the plain alpha-beta
// calls over the whole search time (tree nodes and move ordering included); speedup_med, the ratio
// of the median times; speedup_min, the smallest ratio of one position; differs, positions where
// the two disagree on move, root value or any count; wrong, moves that miss the best score.
// BM_PlainAlphaBeta/<bmi2>: the alpha-beta alone from 8 empties, with the BMI2 build (1) or the
// plain one (0).
// BM_ProgressGaps/<empties>: the largest gap between calls of the progress hook in a search.
#include "bench/bench_figures.h"
#include "endgame/endgame.h"
#include "endgame/endgame_solver.h"
#include "engine/gameboard.h"
#include "tests/support/endgame_reference.h"

#include "tests/support/endgame_positions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::Largest;
using bench::Median;
using bench::PositionsWith;

using endgame_positions::TPosition;
using TClock = std::chrono::steady_clock;

double Millis(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TTimedSearch {
    int Move = -1; // square index
    double Millis = 0;
    endgame::TSearchCounts Counts;
};

// The tree search alone (TGameBoard::FindBestMove runs it after the exact solver, and only where
// several moves are optimal; bench_exactsolver times that).
TTimedSearch TimeFast(const TPosition& p)
{
    const TClock::time_point start = TClock::now();
    const int cell = endgame::Search(p.Cells.data(), p.Colour != 1);
    const double millis = Millis(TClock::now() - start);
    return {cell < 0 ? -1 : endgame::SquareOfCell(cell), millis, endgame::LastSearchCounts()};
}

TTimedSearch TimeReference(const TPosition& p)
{
    const TClock::time_point start = TClock::now();
    const int cell = endgame_reference::Search(p.Cells.data(), p.Colour != 1);
    const double millis = Millis(TClock::now() - start);
    return {cell < 0 ? -1 : endgame::SquareOfCell(cell), millis,
            endgame_reference::LastSearchCounts()};
}

bool SameSearch(const TTimedSearch& a, const TTimedSearch& b)
{
    return a.Move == b.Move && a.Counts.RootValue == b.Counts.RootValue &&
           a.Counts.XNodes == b.Counts.XNodes && a.Counts.ONodes == b.Counts.ONodes &&
           a.Counts.AlphaBetaCalls == b.Counts.AlphaBetaCalls;
}

// Figures of one implementation over a group of positions.
struct TGroupFigures {
    std::vector<double> Millis;
    double TotalMillis = 0;
    double AlphaBetaCalls = 0;
    int Wrong = 0;

    void Add(const TPosition& p, const TTimedSearch& s)
    {
        Millis.push_back(s.Millis);
        TotalMillis += s.Millis;
        AlphaBetaCalls += static_cast<double>(s.Counts.AlphaBetaCalls);
        const auto it = p.MoveScores.find(s.Move);
        Wrong += it == p.MoveScores.end() || it->second != p.BestScore;
    }

    void Report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "med_ms"] = Median(Millis);
        state.counters[prefix + "max_ms"] = Largest(Millis);
        state.counters[prefix + "ab_per_s"] =
            TotalMillis > 0 ? AlphaBetaCalls / (TotalMillis / 1000.0) : 0.0;
        state.counters[prefix + "wrong"] = Wrong;
    }
};

void Quiet()
{
    endgame::SetDiagnosticOutput(nullptr);
    endgame_reference::SetDiagnosticOutput(nullptr);
}

void BM_EndgameFast(benchmark::State& state)
{
    Quiet();
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    TGroupFigures fast;
    for (auto _ : state) {
        fast = TGroupFigures{};
        for (const TPosition* p : positions) fast.Add(*p, TimeFast(*p));
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    fast.Report(state, "");
}
BENCHMARK(BM_EndgameFast)->DenseRange(12, 20, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EndgameSideBySide(benchmark::State& state)
{
    Quiet();
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    TGroupFigures fast, ref;
    double smallestRatio = 0;
    int differs = 0;
    for (auto _ : state) {
        fast = ref = TGroupFigures{};
        smallestRatio = 1e9;
        differs = 0;
        for (const TPosition* p : positions) {
            const TTimedSearch f = TimeFast(*p);
            const TTimedSearch r = TimeReference(*p);
            fast.Add(*p, f);
            ref.Add(*p, r);
            smallestRatio = std::min(smallestRatio, r.Millis / std::max(f.Millis, 1e-3));
            differs += !SameSearch(f, r);
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    fast.Report(state, "fast_");
    ref.Report(state, "ref_");
    state.counters["speedup_med"] = Median(ref.Millis) / std::max(Median(fast.Millis), 1e-3);
    state.counters["speedup_min"] = smallestRatio;
    state.counters["differs"] = differs;
}
BENCHMARK(BM_EndgameSideBySide)
    ->DenseRange(12, 20, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A position of the alpha-beta as the tree hands it over: 8 empties in the fixed order, p to move,
// and a window (the tree mostly asks narrow ones).
struct TPlainQuery {
    uint64_t P = 0, O = 0;
    endgame::solver::TSquareList Squares = 0;
    int Alpha = 0, Beta = 0;
};

constexpr int PlainEmpties = 8;

std::vector<TPlainQuery> PlainQueries()
{
    static const char order[] = "A1H1A8H8D3E3C4C5F4F5D6E6C3F3C6F6D2E2B4B5G4G5D7E7C1F1A3A6H3H6C8F8"
                                "D1E1A4A5H4H5D8E8C2F2B3B6G3G6C7F7B1G1A2A7H2H7B8G8B2G2B7G7D4E4D5E5";
    std::mt19937 rng(5);
    std::vector<TPlainQuery> queries;
    const auto& positions = bench::SolvedPositions();
    while (queries.size() < 20000) {
        // Random moves from a solved position down to eight empties.
        const TPosition& start = positions[rng() % positions.size()];
        TGameBoard b;
        b.LoadBoard(0, start.Cells.data(), start.Colour);
        while (b.GetStartEmpties() - b.GetCurrent() > PlainEmpties && !b.IsGameOver()) {
            std::vector<int> moves;
            for (int s = 0; s < 64; ++s)
                if (b.CanPlay(s % 8, s / 8, b.SideToMove())) moves.push_back(s);
            const int s = moves[rng() % moves.size()];
            b.PlayMove(s % 8, s / 8, b.SideToMove());
        }
        if (b.IsGameOver() || b.GetStartEmpties() - b.GetCurrent() != PlainEmpties) continue;
        TPlainQuery q;
        const int me = b.SideToMove();
        for (int s = 0; s < 64; ++s) {
            const int c = b.CellAt(b.GetCurrent(), s % 8, s / 8);
            if (c == me) q.P |= uint64_t{1} << s;
            if (c == 3 - me) q.O |= uint64_t{1} << s;
        }
        for (int i = 0, n = 0; i < 64; ++i) {
            const int s = (order[2 * i + 1] - '1') * 8 + order[2 * i] - 'A';
            if (((q.P | q.O) >> s & 1) == 0) q.Squares |= uint64_t(s) << (8 * n++);
        }
        q.Alpha = -64;
        q.Beta = 64;
        if (queries.size() % 2 == 1) {
            q.Alpha = static_cast<int>(rng() % 41) - 20;
            q.Beta = q.Alpha + 1;
        }
        queries.push_back(q);
    }
    return queries;
}

void BM_PlainAlphaBeta(benchmark::State& state)
{
    static const std::vector<TPlainQuery> queries = PlainQueries();
    const bool bmi2 = state.range(0) != 0;
    endgame::solver::AllowBmi2Build(bmi2);
    if (bmi2 && !endgame::solver::UsesBmi2Build()) {
        state.SkipWithError("no BMI2 build for this processor");
        return;
    }
    uint64_t calls = 0;
    int64_t sum = 0;
    for (auto _ : state)
        for (const TPlainQuery& q : queries)
            sum += endgame::solver::AlphaBeta(q.P, q.O, q.Squares, PlainEmpties, q.Alpha, q.Beta,
                                              true, calls);
    benchmark::DoNotOptimize(sum);
    endgame::solver::AllowBmi2Build(true);
    state.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainAlphaBeta)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ProgressGaps(benchmark::State& state)
{
    Quiet();
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    double largest = 0;
    double calls = 0;
    for (auto _ : state) {
        for (const TPosition* p : positions) {
            TClock::time_point last = TClock::now();
            endgame::SetProgressHook([&] {
                const TClock::time_point now = TClock::now();
                largest = std::max(largest, Millis(now - last));
                last = now;
                ++calls;
            });
            TimeFast(*p);
            endgame::SetProgressHook({});
            largest = std::max(largest, Millis(TClock::now() - last));
        }
    }
    state.counters["max_gap_ms"] = largest;
    state.counters["hook_calls"] = calls;
}
BENCHMARK(BM_ProgressGaps)->Arg(16)->Arg(18)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
