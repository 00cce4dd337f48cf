// The midgame search on positions of the held-out WTHOR games (the years 2019 to 2023, which the
// shipped weights were not trained on), with the shipped weights.
//
// BM_Depth10Error/<threads>: SearchBest at depth 10 on the position of 24 empties of every
// fourth held-out game, against the game's theoretical score (byte 7 of its record: black's discs
// under perfect play from that position). Counters: mae (mean absolute error in discs), med_err,
// max_err, static_mae (the evaluation alone, depth 0), med_ms, max_ms, positions.
// BM_Depth10BestMove/<threads>: SearchBest at depth 10 on the position of 20 empties of every
// fourth held-out game; the exact solver scores every move. Counters: loss (the mean exact loss
// of the move chosen, in discs), med_loss, max_loss, best_pct (positions where the move chosen is
// an optimal one), med_ms, max_ms.
// BM_Depth12/<threads>: SearchBest at depth 12 on positions of 36 to 44 empties (one of every
// sixteenth held-out game, the number of empties going round), the table cleared before each.
// Counters: med_s, max_s, nodes_per_s.
// BM_NodeRate/<threads>: SearchBest at depth 10 on the positions of BM_Depth12: nodes_per_s, the
// nodes of all threads over the time, and med_rate and min_rate, the positions' own rates (a node
// is a position the search visits, the evaluated ones at the horizon included).
// BM_StopLatency/<threads>: how long a search takes to return after RequestStop: med_ms, max_ms.
// 0 threads: every core.
#include "bench/bench_figures.h"
#include "engine/endgame_bits.h"
#include "solver/evaluation.h"
#include "solver/exactsolver.h"
#include "solver/midgame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Largest;
using bench::Median;

constexpr std::size_t TableMegabytes = 64;

const eval::TWeights& Weights()
{
    static const eval::TLoadResult loaded =
        eval::LoadWeights(std::string(VELMORA_DATA_DIR) + "/veleval.dat");
    if (!loaded.Weights) {
        std::fprintf(stderr, "%s\n", loaded.Error.c_str());
        std::abort();
    }
    return *loaded.Weights;
}

// The discs of o that p flips at sq, none when sq is taken or the move is illegal.
uint64_t Flips(uint64_t p, uint64_t o, int sq)
{
    return ((p | o) >> sq) & 1 ? 0 : endgame::bits::Flips(sq, p, o);
}

bool CanMove(uint64_t p, uint64_t o)
{
    for (int sq = 0; sq < 64; ++sq)
        if (Flips(p, o, sq)) return true;
    return false;
}

struct TGame {
    uint8_t Theoretical = 0; // black's discs under perfect play from 24 empties
    uint8_t Moves[60] = {};
};

// The games of the held-out years, in file order.
const std::vector<TGame>& HeldOut()
{
    static const std::vector<TGame> games = [] {
        std::vector<TGame> all;
        for (int year = 2019; year <= 2023; ++year) {
            std::ifstream in(std::string(VELMORA_SHARED_DIR) + "/wthor/WTH_" +
                                 std::to_string(year) + ".wtb",
                             std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            for (std::size_t at = 16; at + 68 <= bytes.size(); at += 68) {
                TGame g;
                g.Theoretical = static_cast<uint8_t>(bytes[at + 7]);
                for (int i = 0; i < 60; ++i) g.Moves[i] = static_cast<uint8_t>(bytes[at + 8 + i]);
                all.push_back(g);
            }
        }
        return all;
    }();
    return games;
}

struct TPlayed {
    exact::TPosition8 Position;
    bool BlackToMove = true;
};

// The game's position with the given number of empties (passes taken where the mover has no
// move), or false when the record stops before it or breaks the rules.
bool PositionAt(const TGame& g, int empties, TPlayed& out)
{
    uint64_t black = 0x0000000810000000, white = 0x0000001008000000;
    bool blackToMove = true;
    for (int i = 0; i < 60 - empties; ++i) {
        const int code = g.Moves[i];
        const int x = code % 10 - 1, y = code / 10 - 1;
        if (x < 0 || x > 7 || y < 0 || y > 7) return false;
        const int sq = y * 8 + x;
        uint64_t& p = blackToMove ? black : white;
        uint64_t& o = blackToMove ? white : black;
        if (!CanMove(p, o)) blackToMove = !blackToMove;
        uint64_t& mover = blackToMove ? black : white;
        uint64_t& other = blackToMove ? white : black;
        const uint64_t f = Flips(mover, other, sq);
        if (!f) return false;
        mover ^= f | uint64_t{1} << sq;
        other ^= f;
        blackToMove = !blackToMove;
    }
    // The side to move after the last move given: a pass here is the search's to find.
    out.BlackToMove = blackToMove;
    out.Position = blackToMove ? exact::TPosition8{black, white} : exact::TPosition8{white, black};
    return true;
}

double Ms(const midgame::TMidgameResult& r)
{
    return r.Seconds * 1000;
}

void BM_Depth10Error(benchmark::State& state)
{
    midgame::TMidgameSearch search(Weights(), TableMegabytes, static_cast<int>(state.range(0)));
    std::vector<double> errors, staticErrors, millis;
    for (auto _ : state) {
        errors.clear(), staticErrors.clear(), millis.clear();
        const auto& games = HeldOut();
        for (std::size_t i = 0; i < games.size(); i += 4) {
            TPlayed played;
            if (!PositionAt(games[i], 24, played)) continue;
            const int blackDiff = 2 * games[i].Theoretical - 64;
            const int want = played.BlackToMove ? blackDiff : -blackDiff;
            const midgame::TMidgameResult r = search.SearchBest(played.Position, 10);
            const double got = static_cast<double>(r.Value) / eval::UnitsPerDisc;
            errors.push_back(std::abs(got - want));
            millis.push_back(Ms(r));
            const int s =
                eval::Evaluate(Weights(), played.Position.Mover, played.Position.Opponent);
            staticErrors.push_back(std::abs(static_cast<double>(s) / eval::UnitsPerDisc - want));
        }
    }
    double sum = 0, staticSum = 0;
    for (double e : errors) sum += e;
    for (double e : staticErrors) staticSum += e;
    state.counters["positions"] = static_cast<double>(errors.size());
    state.counters["mae"] = sum / std::max<std::size_t>(errors.size(), 1);
    state.counters["med_err"] = Median(errors);
    state.counters["max_err"] = Largest(errors);
    state.counters["static_mae"] = staticSum / std::max<std::size_t>(errors.size(), 1);
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = Largest(millis);
    state.counters["threads"] = search.Threads();
}
BENCHMARK(BM_Depth10Error)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Depth10BestMove(benchmark::State& state)
{
    midgame::TMidgameSearch search(Weights(), TableMegabytes, static_cast<int>(state.range(0)));
    exact::TExactSolver solver(TableMegabytes, 0);
    std::vector<double> losses, millis;
    int best = 0;
    for (auto _ : state) {
        losses.clear(), millis.clear();
        best = 0;
        const auto& games = HeldOut();
        for (std::size_t i = 0; i < games.size(); i += 4) {
            TPlayed played;
            if (!PositionAt(games[i], 20, played)) continue;
            const midgame::TMidgameResult r = search.SearchBest(played.Position, 10);
            if (r.Kind != exact::TRootKind::Moves) continue;
            const exact::TSolveResult e =
                solver.SolveAll(played.Position, exact::TCountRule::Standard);
            int chosen = -1000;
            for (const exact::TMoveScore& m : e.Moves)
                if (m.Square == r.BestMove) chosen = m.Score;
            losses.push_back(e.Score - chosen);
            best += chosen == e.Score;
            millis.push_back(Ms(r));
        }
    }
    double sum = 0;
    for (double l : losses) sum += l;
    const double n = static_cast<double>(std::max<std::size_t>(losses.size(), 1));
    state.counters["positions"] = static_cast<double>(losses.size());
    state.counters["loss"] = sum / n;
    state.counters["med_loss"] = Median(losses);
    state.counters["max_loss"] = Largest(losses);
    state.counters["best_pct"] = 100.0 * best / n;
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = Largest(millis);
    state.counters["threads"] = search.Threads();
}
BENCHMARK(BM_Depth10BestMove)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// Positions of 36 to 44 empties from the held-out games.
std::vector<exact::TPosition8> Midgame()
{
    std::vector<exact::TPosition8> positions;
    const auto& games = HeldOut();
    int k = 0;
    for (std::size_t i = 0; i < games.size(); i += 16) {
        TPlayed played;
        if (!PositionAt(games[i], 36 + k % 9, played)) continue;
        ++k;
        if (!CanMove(played.Position.Mover, played.Position.Opponent)) continue;
        positions.push_back(played.Position);
    }
    return positions;
}

void Timed(benchmark::State& state, int depth, bool rate)
{
    midgame::TMidgameSearch search(Weights(), TableMegabytes, static_cast<int>(state.range(0)));
    const std::vector<exact::TPosition8> positions = Midgame();
    std::vector<double> seconds, rates;
    double nodes = 0;
    for (auto _ : state) {
        seconds.clear();
        rates.clear();
        nodes = 0;
        for (const exact::TPosition8& p : positions) {
            search.ClearTable();
            const midgame::TMidgameResult r = search.SearchBest(p, depth);
            seconds.push_back(r.Seconds);
            if (r.Seconds > 0) rates.push_back(static_cast<double>(r.Nodes) / r.Seconds);
            nodes += static_cast<double>(r.Nodes);
        }
    }
    double total = 0;
    for (double s : seconds) total += s;
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["nodes_per_s"] = total > 0 ? nodes / total : 0;
    state.counters["med_rate"] = Median(rates);
    state.counters["min_rate"] = rates.empty() ? 0 : *std::min_element(rates.begin(), rates.end());
    state.counters["threads"] = search.Threads();
    if (!rate) {
        state.counters["med_s"] = Median(seconds);
        state.counters["max_s"] = Largest(seconds);
    }
}

void BM_Depth12(benchmark::State& state)
{
    Timed(state, 12, false);
}
BENCHMARK(BM_Depth12)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

void BM_NodeRate(benchmark::State& state)
{
    Timed(state, 10, true);
}
BENCHMARK(BM_NodeRate)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// How long a search of depth 30 takes to return once stopped, 100 ms after it started, on each of
// the first 40 positions of BM_Depth12.
void BM_StopLatency(benchmark::State& state)
{
    midgame::TMidgameSearch search(Weights(), TableMegabytes, static_cast<int>(state.range(0)));
    std::vector<exact::TPosition8> positions = Midgame();
    positions.resize(std::min<std::size_t>(positions.size(), 40));
    std::vector<double> millis;
    for (auto _ : state) {
        millis.clear();
        for (const exact::TPosition8& p : positions) {
            std::chrono::steady_clock::time_point stopped;
            std::thread stopper([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stopped = std::chrono::steady_clock::now();
                search.RequestStop();
            });
            search.SearchBest(p, 30);
            const auto back = std::chrono::steady_clock::now();
            stopper.join();
            millis.push_back(std::chrono::duration<double, std::milli>(back - stopped).count());
        }
    }
    state.counters["med_ms"] = Median(millis);
    state.counters["max_ms"] = Largest(millis);
    state.counters["threads"] = search.Threads();
}
BENCHMARK(BM_StopLatency)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
