// Checks against the complete public WTHOR database 1977-2023 kept beside the checkout.
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "tests/library/wthor_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string WthorDir = std::string(VELMORA_SHARED_DIR) + "/wthor/";

bool HaveDatabase()
{
    return std::filesystem::exists(WthorDir + "WTHOR.JOU");
}

// A library of the given files (all of them when empty); players and tournaments chosen by the
// predicates, every one when they are null.
std::unique_ptr<TGameLibrary> Open(const std::vector<std::string>& files = {},
                                   bool (*player)(int) = nullptr, bool (*tournament)(int) = nullptr)
{
    const TWthorFiles found = FindWthorFiles(WthorDir);
    auto lib = std::make_unique<TGameLibrary>();
    EXPECT_TRUE(lib->LoadPlayers(WthorDir + found.PlayerFile));
    EXPECT_TRUE(lib->LoadTournaments(WthorDir + found.TournamentFile));
    for (int i = 0; i < static_cast<int>(lib->GetPlayers().size()); ++i)
        lib->SelectPlayer(i, !player || player(i));
    for (int i = 0; i < static_cast<int>(lib->GetTournaments().size()); ++i)
        lib->SelectTournament(i, !tournament || tournament(i));
    for (const auto& f : files.empty() ? found.GameFiles : files)
        EXPECT_TRUE(lib->LoadGames(WthorDir + f)) << f;
    return lib;
}

TGameLibrary& Whole()
{
    static const std::unique_ptr<TGameLibrary> lib = Open();
    return *lib;
}

int MoveCount(const LibraryGame& g)
{
    return static_cast<int>(std::find_if(g.Moves, g.Moves + 60, [](uint8_t m) { return m >= 64; }) -
                            g.Moves);
}

int Count(const TListRow& row)
{
    return std::stoi(row.SubItems.at(0));
}

using StatsLine = std::vector<std::string>;
std::vector<StatsLine> AfterF5(TGameLibrary& lib)
{
    std::vector<TListRow> rows;
    lib.ListNextMoves(wthorfix::Sequence("F5").data(), rows);
    std::vector<StatsLine> lines;
    for (const auto& r : rows) {
        lines.push_back({r.Caption});
        lines.back().insert(lines.back().end(), r.SubItems.begin(), r.SubItems.end());
    }
    return lines;
}

} // namespace

class RealDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveDatabase()) GTEST_SKIP() << "no WTHOR database in " << WthorDir;
    }
};

TEST_F(RealDatabase, FilesAndNameTables)
{
    const TWthorFiles found = FindWthorFiles(WthorDir);
    EXPECT_EQ(found.PlayerFile, "WTHOR.JOU");
    EXPECT_EQ(found.TournamentFile, "WTHOR.TRN");
    ASSERT_EQ(found.GameFiles.size(), 47u);
    EXPECT_EQ(found.GameFiles.front(), "WTH_1977.wtb");
    EXPECT_EQ(found.GameFiles.back(), "WTH_2023.wtb");

    const TGameLibrary& lib = Whole();
    ASSERT_EQ(lib.GetPlayers().size(), 3910u);
    ASSERT_EQ(lib.GetTournaments().size(), 440u);
    EXPECT_EQ(lib.GetPlayers()[0].Name, "???");
    EXPECT_EQ(lib.GetTournaments()[0].Name, "Diverses parties");
    const auto accented = std::count_if(
        lib.GetTournaments().begin(), lib.GetTournaments().end(),
        [](const TNameEntry& t) { return t.Name.find_first_of("\xe8\xe9") != std::string::npos; });
    EXPECT_EQ(accented, 21);
}

TEST_F(RealDatabase, EveryGameStartsWithF5AndTheTotalsCountThemAll)
{
    TGameLibrary& lib = Whole();
    ASSERT_EQ(lib.GetGameCount(), 129703);
    const auto lines = AfterF5(lib);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0][0], "F5");
    EXPECT_EQ(lines[0][1], "129703");
}

TEST_F(RealDatabase, MoveRowsAndGamesEndingThereAddUpToTheTotals)
{
    TGameLibrary& lib = Whole();
    AfterF5(lib); // the first query sorts the games; picks below keep their place after it
    const std::vector<LibraryGame>& games = lib.GetGames();
    // Positions of a few games at several depths, the last ones where games stop.
    for (const size_t pick : {size_t{0}, size_t{777}, size_t{40000}, size_t{129702}})
        for (int depth : {1, 10, 25, 45, 58, 59, 60}) {
            const LibraryGame& g = games[pick];
            if (depth > MoveCount(g)) continue;
            std::vector<int32_t> sequence(g.Moves, g.Moves + depth);
            sequence.push_back(-1);
            int reaching = 0, ending = 0;
            for (const auto& other : games)
                if (std::equal(sequence.begin(), sequence.begin() + depth, other.Moves)) {
                    ++reaching;
                    if (MoveCount(other) == depth) ++ending;
                }
            std::vector<TListRow> rows;
            lib.ListNextMoves(sequence.data(), rows);
            ASSERT_FALSE(rows.empty());
            int moves = 0;
            for (size_t i = 1; i < rows.size(); ++i) moves += Count(rows[i]);
            EXPECT_EQ(Count(rows[0]), reaching) << pick << " " << depth;
            EXPECT_EQ(moves + ending, Count(rows[0])) << pick << " " << depth;
        }
}

TEST_F(RealDatabase, StatisticsAfterF5OfOneYear)
{
    // Figures worked out apart from this code, straight from the files.
    auto y1977 = Open({"WTH_1977.wtb"});
    EXPECT_EQ(AfterF5(*y1977), (std::vector<StatsLine>{{"F5", "12", "50.0%", "26.3"},
                                                       {"F4", "1", "0.0%", "8.0"},
                                                       {"D6", "4", "75.0%", "30.5"},
                                                       {"F6", "7", "42.9%", "26.4"}}));
    auto y2023 = Open({"WTH_2023.wtb"});
    EXPECT_EQ(AfterF5(*y2023), (std::vector<StatsLine>{{"F5", "1086", "47.5%", "31.5"},
                                                       {"F4", "16", "81.3%", "44.8"},
                                                       {"D6", "772", "46.8%", "31.1"},
                                                       {"F6", "298", "47.5%", "31.9"}}));
}

TEST_F(RealDatabase, NumbersBeyondTheNameFilesIn2023)
{
    // 274 games of 2023 name players or tournaments the name files do not hold.
    EXPECT_EQ(Open({"WTH_2023.wtb"})->GetGameCount(), 1086);
    // Leaving out player 0 drops the 30 games where both players are unknown.
    EXPECT_EQ(Open({"WTH_2023.wtb"}, [](int p) { return p != 0; })->GetGameCount(), 1056);
    // Leaving out tournament 0 drops its one game and the 104 of unknown tournaments.
    EXPECT_EQ(Open({"WTH_2023.wtb"}, nullptr, [](int t) { return t != 0; })->GetGameCount(), 981);

    auto lib = Open({"WTH_2023.wtb"});
    std::vector<TListRow> rows;
    lib->ListNextMoves(wthorfix::Sequence("F5").data(), rows);
    size_t unknown = 0;
    for (const auto& g : lib->GetGames()) {
        const auto texts = LibraryGameTexts(g, lib->GetTournaments(), lib->GetPlayers());
        if (g.Tournament >= 440) {
            EXPECT_EQ(texts.Place, "");
            ++unknown;
        }
    }
    EXPECT_EQ(unknown, 104u);
}

TEST_F(RealDatabase, GamesReplayOnTheBoardWithTheirStoredResult)
{
    // The years to 1990 hold many of the games that stop before the end; 2023 is the newest.
    // (The whole database replays the same way, but takes seconds on this engine.)
    std::vector<std::string> files = {"WTH_2023.wtb"};
    for (int year = 1977; year <= 1990; ++year)
        files.push_back("WTH_" + std::to_string(year) + ".wtb");
    auto lib = Open(files);
    TGameBoard board;
    int finished = 0, stopped = 0;
    for (const auto& g : lib->GetGames()) {
        ReplayLibraryGame(g, board);
        ASSERT_EQ(board.GetMoveCount(), MoveCount(g)) << "every move is legal";
        if (!board.IsGameOver()) {
            ++stopped;
            continue;
        }
        ++finished;
        // Empty squares go to the winner.
        const int black = board.DiscCount(1), white = board.DiscCount(2);
        const int empties = 64 - black - white;
        const int expected = black > white    ? black + empties
                             : black == white ? black + empties / 2
                                              : black;
        EXPECT_EQ(g.BlackDiscs, expected);
    }
    EXPECT_EQ(finished + stopped, 12015 + 1086);
    EXPECT_GT(stopped, 0);
}
