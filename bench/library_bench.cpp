// The game library on the public WTHOR database beside the checkout (129,703 games), and on the
// same database loaded 16 times over (2,075,248 games) for the scale targets. Run the scale
// benchmarks alone (--benchmark_filter=Scale) to read their peak memory.
//
// Sixteen identical copies hold no more different positions than one, which flatters the
// position index; the Varied benchmarks load the database once as it is and fifteen times with
// every game going its own random legal way from a move between 20 and 44 on, written to a
// temporary folder first (not timed), so that about as many positions are new as in a real
// database of that size.
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "library/positionindex.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

#ifndef VELMORA_SHARED_DIR
#define VELMORA_SHARED_DIR "../shared"
#endif
const std::string WthorDir = std::string(VELMORA_SHARED_DIR) + "/wthor/";
constexpr int ScaleRepeats = 16;
// LoadDatabase's repeats for the varied copies.
constexpr int VariedRepeats = -ScaleRepeats;

// Writes the database once as it is and then with the games varied (see above) into a temporary
// folder, each copy one file; returns the folder, removed again at exit.
std::string VariedFolder(const TGameLibrary& original)
{
    static const std::string folder = [&] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("velmora-bench-varied-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("velmora-bench-varied-" + std::to_string(getpid())),
                                        e);
        });
        const auto& games = original.GetGames();
        for (int copy = 0; copy < ScaleRepeats; ++copy) {
            std::string bytes(16, '\0');
            const uint32_t n = static_cast<uint32_t>(games.size());
            for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
            bytes[10] = static_cast<char>(2000 & 0xFF);
            bytes[11] = static_cast<char>(2000 >> 8);
            bytes[12] = 8;
            std::mt19937 random(static_cast<unsigned>(copy));
            for (size_t g = 0; g < games.size(); ++g) {
                const LibraryGame& game = games[g];
                uint8_t moves[60];
                std::copy(game.Moves, game.Moves + 60, moves);
                if (copy > 0) {
                    // The stored moves up to the turning point, then random legal ones.
                    const int from = 20 + static_cast<int>((g + copy) % 25);
                    position::TPosition p = position::StartPosition();
                    int side = 1, ply = 0;
                    for (; ply < 60 && side != 0; ++ply) {
                        int square = moves[ply];
                        if (ply >= from) {
                            position::TBits legal = position::LegalMoves(p, side);
                            const int pick = static_cast<int>(random() % std::popcount(legal));
                            for (int k = 0; k < pick; ++k) legal &= legal - 1;
                            square = std::countr_zero(legal);
                            moves[ply] = static_cast<uint8_t>(square);
                        }
                        if (square >= 64 || !position::Play(p, square, side)) break;
                        side = position::NextSide(p, side);
                    }
                    std::fill(moves + ply, moves + 60, TGameLibrary::NoMove);
                }
                std::string record(68, '\0');
                record[0] = static_cast<char>(game.Tournament & 0xFF);
                record[1] = static_cast<char>(game.Tournament >> 8);
                record[2] = static_cast<char>(game.BlackPlayer & 0xFF);
                record[3] = static_cast<char>(game.BlackPlayer >> 8);
                record[4] = static_cast<char>(game.WhitePlayer & 0xFF);
                record[5] = static_cast<char>(game.WhitePlayer >> 8);
                record[6] = static_cast<char>(game.BlackDiscs);
                for (int i = 0; i < 60; ++i)
                    record[8 + i] = static_cast<char>(
                        moves[i] < 64 ? (moves[i] / 8 + 1) * 10 + moves[i] % 8 + 1 : 0);
                bytes += record;
            }
            std::ofstream((dir / ("V" + std::to_string(100 + copy) + ".wtb")).string(),
                          std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return dir.string() + "/";
    }();
    return folder;
}

// F5 and the ten-move line most played in the database, as square indices.
const int32_t AfterF5[] = {37, -1};
const int32_t TenDeep[] = {37, 43, 34, 29, 20, 42, 19, 45, 44, 51, -1};

std::unique_ptr<TGameLibrary> LoadDatabase(int repeats);

// The varied copies, the folder written before the clock starts.
std::unique_ptr<TGameLibrary> LoadVaried()
{
    static const std::string folder = VariedFolder(*LoadDatabase(1));
    const TWthorFiles names = FindWthorFiles(WthorDir);
    const TWthorFiles files = FindWthorFiles(folder);
    auto lib = std::make_unique<TGameLibrary>();
    bool ok = lib->LoadPlayers(WthorDir + names.PlayerFile) &&
              lib->LoadTournaments(WthorDir + names.TournamentFile);
    for (size_t i = 0; i < lib->GetPlayers().size(); ++i)
        lib->SelectPlayer(static_cast<int>(i), true);
    for (size_t i = 0; i < lib->GetTournaments().size(); ++i)
        lib->SelectTournament(static_cast<int>(i), true);
    for (const auto& f : files.GameFiles) ok = lib->LoadGames(folder + f) && ok;
    if (!ok) std::fprintf(stderr, "cannot read the varied copies in %s\n", folder.c_str());
    return lib;
}

std::unique_ptr<TGameLibrary> LoadDatabase(int repeats)
{
    if (repeats < 0) return LoadVaried();
    const TWthorFiles files = FindWthorFiles(WthorDir);
    auto lib = std::make_unique<TGameLibrary>();
    bool ok = lib->LoadPlayers(WthorDir + files.PlayerFile) &&
              lib->LoadTournaments(WthorDir + files.TournamentFile);
    for (size_t i = 0; i < lib->GetPlayers().size(); ++i)
        lib->SelectPlayer(static_cast<int>(i), true);
    for (size_t i = 0; i < lib->GetTournaments().size(); ++i)
        lib->SelectTournament(static_cast<int>(i), true);
    for (int r = 0; r < repeats; ++r)
        for (const auto& f : files.GameFiles) ok = lib->LoadGames(WthorDir + f) && ok;
    if (!ok || files.GameFiles.empty())
        std::fprintf(stderr, "cannot read the database in %s\n", WthorDir.c_str());
    return lib;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kibibytes on Linux
}

double CurrentRssMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

void LoadAndFirstQuery(benchmark::State& state, int repeats)
{
    int games = 0;
    double libraryMegabytes = -1;
    for (auto _ : state) {
        const double before = CurrentRssMegabytes();
        auto lib = LoadDatabase(repeats);
        std::vector<TListRow> rows;
        lib->ListNextMoves(AfterF5, rows);
        benchmark::DoNotOptimize(rows.data());
        games = lib->GetGameCount();
        // Only the first build starts from a clean heap; later ones reuse memory kept by malloc.
        if (libraryMegabytes < 0) libraryMegabytes = CurrentRssMegabytes() - before;
        state.PauseTiming();
        lib.reset(); // freeing is not part of the target
        state.ResumeTiming();
    }
    state.counters["games"] = games;
    state.counters["library_MB"] = libraryMegabytes;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

// The cells and side to move of the position a line of square indices (ended by -1) reaches.
struct TAskedPosition {
    std::vector<int32_t> Cells = std::vector<int32_t>(64, 0);
    int Side = 1;
};
TAskedPosition PositionAfter(const int32_t* line)
{
    TGameBoard board;
    board.NewGame(0, 0);
    for (; *line >= 0; ++line) board.PlayMove(*line % 8, *line / 8, board.SideToMove());
    TAskedPosition p;
    for (int i = 0; i < 64; ++i) p.Cells[i] = board.CellAt(board.GetCurrent(), i % 8, i / 8);
    p.Side = board.SideToMove();
    return p;
}

void LoadIndexAndFirstLookup(benchmark::State& state, int repeats)
{
    const TAskedPosition afterF5 = PositionAfter(AfterF5);
    int games = 0;
    double indexMegabytes = 0, positions = 0, distinct = 0, libraryMegabytes = -1;
    if (repeats < 0) LoadVaried(); // writes the copies before the clock starts
    for (auto _ : state) {
        const double before = CurrentRssMegabytes();
        auto lib = LoadDatabase(repeats);
        lib->BuildPositionIndex();
        std::vector<TListRow> rows;
        lib->ListPositionMoves(afterF5.Cells.data(), afterF5.Side, rows);
        benchmark::DoNotOptimize(rows.data());
        games = lib->GetGameCount();
        const auto& index = lib->GetPositionIndex();
        indexMegabytes = static_cast<double>(index.MemoryBytes()) / (1024.0 * 1024.0);
        positions = static_cast<double>(index.PositionCount());
        distinct = static_cast<double>(index.DistinctCount());
        if (libraryMegabytes < 0) libraryMegabytes = CurrentRssMegabytes() - before;
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["games"] = games;
    state.counters["positions"] = positions;
    state.counters["distinct"] = distinct;
    state.counters["index_MB"] = indexMegabytes;
    state.counters["library_MB"] = libraryMegabytes;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

TGameLibrary& Sorted(int repeats)
{
    static std::unique_ptr<TGameLibrary> libs[3];
    auto& lib = libs[repeats == 1 ? 0 : repeats > 0 ? 1 : 2];
    if (!lib) {
        lib = LoadDatabase(repeats);
        std::vector<TListRow> rows;
        lib->ListNextMoves(AfterF5, rows);
    }
    return *lib;
}

template <class Query> void LaterQuery(benchmark::State& state, int repeats, Query query)
{
    TGameLibrary& lib = Sorted(repeats);
    std::vector<TListRow> rows;
    for (auto _ : state) {
        query(lib, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["games"] = lib.GetGameCount();
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

void NextMovesF5(TGameLibrary& lib, std::vector<TListRow>& rows)
{
    lib.ListNextMoves(AfterF5, rows);
}
void NextMovesDeep(TGameLibrary& lib, std::vector<TListRow>& rows)
{
    lib.ListNextMoves(TenDeep, rows);
}
void CurrentGamesF5(TGameLibrary& lib, std::vector<TListRow>& rows)
{
    lib.ListCurrentGames(AfterF5, rows);
}
void CurrentGamesDeep(TGameLibrary& lib, std::vector<TListRow>& rows)
{
    lib.ListCurrentGames(TenDeep, rows);
}
void AllGames(TGameLibrary& lib, std::vector<TListRow>& rows)
{
    lib.ListAllGames(rows);
}

// Positions by another road than the games' own: after F5 (every game, in all four
// orientations), the most played ten-move line, its reflection, and a position of move 20 and one
// of move 40 of games in the middle of the library.
std::vector<TAskedPosition> LookupPositions(const TGameLibrary& lib)
{
    std::vector<TAskedPosition> asked = {PositionAfter(AfterF5), PositionAfter(TenDeep)};
    const auto& games = lib.GetGames();
    for (const int ply : {20, 40}) {
        const LibraryGame& g = games[games.size() / 2];
        std::vector<int32_t> line(g.Moves, g.Moves + ply);
        line.push_back(-1);
        asked.push_back(PositionAfter(line.data()));
    }
    return asked;
}

void Lookup(benchmark::State& state, int repeats, bool gameList)
{
    TGameLibrary& lib = Sorted(repeats);
    lib.BuildPositionIndex();
    const TAskedPosition asked = LookupPositions(lib)[static_cast<size_t>(state.range(0))];
    std::vector<TListRow> rows;
    size_t games = 0;
    for (auto _ : state) {
        if (gameList)
            games = lib.ListPositionGames(asked.Cells.data(), asked.Side, rows);
        else
            lib.ListPositionMoves(asked.Cells.data(), asked.Side, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    if (!gameList && !rows.empty()) games = std::stoul(rows[0].SubItems[0]);
    state.counters["position_games"] = static_cast<double>(games);
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

void BM_LoadIndexAndFirstLookup(benchmark::State& s)
{
    LoadIndexAndFirstLookup(s, 1);
}
void BM_PositionMoves(benchmark::State& s)
{
    Lookup(s, 1, false);
}
void BM_PositionGames(benchmark::State& s)
{
    Lookup(s, 1, true);
}
void BM_ScaleLoadIndexAndFirstLookup(benchmark::State& s)
{
    LoadIndexAndFirstLookup(s, ScaleRepeats);
}
void BM_ScalePositionMoves(benchmark::State& s)
{
    Lookup(s, ScaleRepeats, false);
}
void BM_ScalePositionGames(benchmark::State& s)
{
    Lookup(s, ScaleRepeats, true);
}

void BM_VariedLoadIndexAndFirstLookup(benchmark::State& s)
{
    LoadIndexAndFirstLookup(s, VariedRepeats);
}
void BM_VariedPositionMoves(benchmark::State& s)
{
    Lookup(s, VariedRepeats, false);
}
void BM_VariedPositionGames(benchmark::State& s)
{
    Lookup(s, VariedRepeats, true);
}

void BM_LoadAllAndFirstQuery(benchmark::State& s)
{
    LoadAndFirstQuery(s, 1);
}
void BM_NextMovesF5(benchmark::State& s)
{
    LaterQuery(s, 1, NextMovesF5);
}
void BM_NextMovesTenDeep(benchmark::State& s)
{
    LaterQuery(s, 1, NextMovesDeep);
}
void BM_CurrentGamesF5(benchmark::State& s)
{
    LaterQuery(s, 1, CurrentGamesF5);
}
void BM_CurrentGamesTenDeep(benchmark::State& s)
{
    LaterQuery(s, 1, CurrentGamesDeep);
}
void BM_AllGames(benchmark::State& s)
{
    LaterQuery(s, 1, AllGames);
}

void BM_ScaleLoadAndFirstQuery(benchmark::State& s)
{
    LoadAndFirstQuery(s, ScaleRepeats);
}
void BM_ScaleNextMovesF5(benchmark::State& s)
{
    LaterQuery(s, ScaleRepeats, NextMovesF5);
}
void BM_ScaleNextMovesTenDeep(benchmark::State& s)
{
    LaterQuery(s, ScaleRepeats, NextMovesDeep);
}
void BM_ScaleCurrentGamesF5(benchmark::State& s)
{
    LaterQuery(s, ScaleRepeats, CurrentGamesF5);
}
void BM_ScaleCurrentGamesTenDeep(benchmark::State& s)
{
    LaterQuery(s, ScaleRepeats, CurrentGamesDeep);
}

BENCHMARK(BM_LoadAllAndFirstQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextMovesF5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextMovesTenDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurrentGamesF5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurrentGamesTenDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllGames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadIndexAndFirstLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionMoves)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionGames)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleLoadAndFirstQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScaleNextMovesF5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleNextMovesTenDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleCurrentGamesF5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleCurrentGamesTenDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleLoadIndexAndFirstLookup)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ScalePositionMoves)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScalePositionGames)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariedLoadIndexAndFirstLookup)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VariedPositionMoves)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariedPositionGames)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
