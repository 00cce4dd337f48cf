// The exact solver on the solved positions of the shared folder, by number of empties, with one
// thread and with every core, next to the program's specified endgame search on the same
// positions.
//
// BM_ExactBest/<empties>/<threads>: SolveBest on each position of the group (0 threads: every
// core), the table cleared before each. Counters: med_ms and max_ms per position, nodes_per_s
// (all nodes over all time), wrong (scores that miss the file's).
// BM_ExactAll/<empties>/<threads>: the same with SolveAll (every move's score).
// BM_ExactBeside/<empties>: per position SolveBest with one thread, with every core, and the
// specified search (endgame::Search, the tree without the solver in front); spec_med_ms and
// spec_max_ms for it (minutes at 20 empties).
// BM_FindBestMove/<empties>: TGameBoard::FindBestMove (the solver, then the tree where several
// moves are optimal), the solver's table cleared before each; tree_runs counts the positions
// that needed the tree.
// BM_Exact24/<threads>: eight 24-empty positions from seeded play (each side mostly takes the move
// that leaves the other fewest replies), SolveBest.
#include "engine/endgame.h"
#include "engine/exactsolver.h"
#include "engine/gameboard.h"

#include "tests/engine/endgame_positions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using endgame_positions::TPosition;
using TClock = std::chrono::steady_clock;

constexpr std::size_t TableMegabytes = 64;

const std::vector<TPosition>& Positions()
{
    static const std::vector<TPosition> positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    return positions;
}

exact::TPosition8 PositionOf(const TPosition& p)
{
    exact::TPosition8 pos;
    for (int s = 0; s < 64; ++s) {
        if (p.Cells[s] == p.Colour) pos.Mover |= uint64_t{1} << s;
        if (p.Cells[s] == 3 - p.Colour) pos.Opponent |= uint64_t{1} << s;
    }
    return pos;
}

std::vector<const TPosition*> PositionsWith(int empties)
{
    std::vector<const TPosition*> chosen;
    for (const TPosition& p : Positions())
        if (p.Empties == empties) chosen.push_back(&p);
    return chosen;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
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
    exact::TExactSolver solver(TableMegabytes, static_cast<int>(state.range(1)));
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
    ->ArgsProduct({{12, 14, 16, 18, 20}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ExactAll(benchmark::State& state)
{
    Exact<true>(state);
}
BENCHMARK(BM_ExactAll)
    ->ArgsProduct({{12, 14, 16, 18, 20}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ExactBeside(benchmark::State& state)
{
    endgame::SetDiagnosticOutput(nullptr);
    const auto positions = PositionsWith(static_cast<int>(state.range(0)));
    exact::TExactSolver one(TableMegabytes, 1), every(TableMegabytes, 0);
    TFigures oneFigures, everyFigures;
    std::vector<double> spec;
    int specWrong = 0;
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
            spec.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
            const auto it = p->MoveScores.find(cell < 0 ? -1 : endgame::SquareOfCell(cell));
            specWrong += it == p->MoveScores.end() || it->second != p->BestScore;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    oneFigures.Report(state, "t1_");
    everyFigures.Report(state, "tall_");
    state.counters["spec_med_ms"] = Median(spec);
    state.counters["spec_max_ms"] = Largest(spec);
    state.counters["spec_wrong"] = specWrong;
}
BENCHMARK(BM_ExactBeside)->DenseRange(12, 20, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int dx[] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int dy[] = {0, 1, 1, 1, 0, -1, -1, -1};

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
    auto moves = [](uint64_t p, uint64_t o) {
        uint64_t m = 0;
        for (int sq = 0; sq < 64; ++sq) {
            if (((p | o) >> sq & 1) != 0) continue;
            for (int d = 0; d < 8; ++d) {
                int x = sq % 8 + dx[d], y = sq / 8 + dy[d], run = 0;
                while (x >= 0 && x < 8 && y >= 0 && y < 8 && (o >> (y * 8 + x) & 1)) {
                    x += dx[d];
                    y += dy[d];
                    ++run;
                }
                if (run && x >= 0 && x < 8 && y >= 0 && y < 8 && (p >> (y * 8 + x) & 1))
                    m |= uint64_t{1} << sq;
            }
        }
        return m;
    };
    auto play = [](uint64_t& p, uint64_t& o, int sq) {
        uint64_t flips = 0;
        for (int d = 0; d < 8; ++d) {
            int x = sq % 8 + dx[d], y = sq / 8 + dy[d];
            uint64_t run = 0;
            while (x >= 0 && x < 8 && y >= 0 && y < 8 && (o >> (y * 8 + x) & 1)) {
                run |= uint64_t{1} << (y * 8 + x);
                x += dx[d];
                y += dy[d];
            }
            if (x >= 0 && x < 8 && y >= 0 && y < 8 && (p >> (y * 8 + x) & 1)) flips |= run;
        }
        p |= flips | uint64_t{1} << sq;
        o &= ~flips;
    };
    while (static_cast<int>(out.size()) < count) {
        uint64_t p = 0x0000000810000000, o = 0x0000001008000000;
        bool over = false;
        while (64 - __builtin_popcountll(p | o) > empties) {
            uint64_t m = moves(p, o);
            if (!m) {
                if (!moves(o, p)) {
                    over = true;
                    break;
                }
                std::swap(p, o);
                continue;
            }
            int chosen = -1, fewest = 99;
            for (uint64_t c = m; c; c &= c - 1) {
                const int sq = __builtin_ctzll(c);
                uint64_t np = p, no = o;
                play(np, no, sq);
                const int replies = __builtin_popcountll(moves(no, np)) * 8 + int(rng() % 8);
                if (replies < fewest) fewest = replies, chosen = sq;
            }
            if (rng() % 5 == 0) {
                int k = static_cast<int>(rng() % __builtin_popcountll(m));
                while (k--) m &= m - 1;
                chosen = __builtin_ctzll(m);
            }
            play(p, o, chosen);
            std::swap(p, o);
        }
        if (!over && moves(p, o)) out.push_back({p, o});
    }
    return out;
}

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

} // namespace

BENCHMARK_MAIN();
