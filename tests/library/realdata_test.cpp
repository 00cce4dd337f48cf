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

namespace {

// Wins, draws and losses, all from black's side.
struct BlackResults {
    int64_t Wins = 0, Draws = 0, Losses = 0;
    bool operator==(const BlackResults&) const = default;
    void Add(const LibraryGame& g)
    {
        (g.BlackDiscs > 32 ? Wins : g.BlackDiscs == 32 ? Draws : Losses) += 1;
    }
    BlackResults& operator+=(const BlackResults& o)
    {
        Wins += o.Wins, Draws += o.Draws, Losses += o.Losses;
        return *this;
    }
};

// The number before the share in "12 (40.0%)".
int64_t Share(const std::string& text)
{
    return std::stoll(text.substr(0, text.find(' ')));
}

// A row's results as black's, checked against the row itself: they add up to its count, and
// black's points among them give its rate.
BlackResults RowResults(const TListRow& row, const std::string& what)
{
    EXPECT_TRUE(row.Side == 1 || row.Side == 2) << what;
    EXPECT_EQ(row.SideResults.size(), 3u) << what;
    if (row.SideResults.size() != 3) return {};
    const int64_t wins = Share(row.SideResults[0]), draws = Share(row.SideResults[1]),
                  losses = Share(row.SideResults[2]);
    const int64_t count = Count(row);
    EXPECT_EQ(wins + draws + losses, count) << what;
    const BlackResults black =
        row.Side == 1 ? BlackResults{wins, draws, losses} : BlackResults{losses, draws, wins};
    const double rate = std::stod(row.SubItems.at(1));
    EXPECT_NEAR(rate, 50.0 * (2 * black.Wins + black.Draws) / count, 0.0501) << what;
    return black;
}

} // namespace

// The totals row and the move rows, on positions of real games looked up by move sequence and
// by position: every row's results are those of the side its disc shows (the player of its move:
// for the totals row of a sequence the last move's, of a looked-up position the side to move)
// and agree with its count and black's rate; the move rows with the games that go no further add
// up to the totals.
TEST_F(RealDatabase, TotalsRowAgreesWithItsDiscTheRateAndTheMoveRows)
{
    TGameLibrary& lib = Whole();
    AfterF5(lib); // sorts the games, so the picks below keep their place
    const std::vector<LibraryGame>& games = lib.GetGames();
    int checkedBoth = 0, whiteTotals = 0, blackTotals = 0;
    for (size_t pick = 11; pick < games.size(); pick += 3251) {
        const LibraryGame& g = games[pick];
        TGameBoard board;
        ReplayLibraryGame(g, board);
        const int played = std::min(MoveCount(g), board.GetMoveCount());
        for (int depth : {1, 2, 7, 16, 29, 44, 53, played - 1, played}) {
            if (depth < 1 || depth > played) continue;
            board.GoToMove(depth);
            const std::string what =
                "game " + std::to_string(pick) + " after " + std::to_string(depth) + " moves";
            std::vector<int32_t> sequence(g.Moves, g.Moves + depth);
            sequence.push_back(-1);
            std::vector<TListRow> byMoves;
            lib.ListNextMoves(sequence.data(), byMoves);
            ASSERT_FALSE(byMoves.empty()) << what;

            // By sequence: the totals row is the last move's player's, the move rows the side
            // to move's; the games that offer no listed move make up the difference exactly.
            EXPECT_EQ(byMoves[0].Side, board.SideToMoveAt(depth - 1)) << what;
            (byMoves[0].Side == 2 ? whiteTotals : blackTotals) += 1;
            const BlackResults totals = RowResults(byMoves[0], what + ", totals");
            BlackResults rows;
            std::vector<bool> listed(64, false);
            for (size_t i = 1; i < byMoves.size(); ++i) {
                EXPECT_EQ(byMoves[i].Side, board.SideToMove()) << what;
                rows += RowResults(byMoves[i], what + ", " + byMoves[i].Caption);
                listed[MoveRowSquare(byMoves[i])] = true;
            }
            BlackResults ending;
            for (const LibraryGame& other : games)
                if (std::equal(sequence.begin(), sequence.begin() + depth, other.Moves) &&
                    (depth == 60 || other.Moves[depth] >= 64 || !listed[other.Moves[depth]]))
                    ending.Add(other);
            rows += ending;
            EXPECT_EQ(rows, totals) << what;

            // By position: every row the side to move's; the transpositions can only add games.
            std::vector<int32_t> cells(64);
            for (int s = 0; s < 64; ++s) cells[s] = board.CellAt(depth, s % 8, s / 8);
            std::vector<TListRow> byPosition;
            lib.ListPositionMoves(cells.data(), board.SideToMove(), byPosition);
            ASSERT_FALSE(byPosition.empty()) << what;
            BlackResults positionRows;
            for (size_t i = 0; i < byPosition.size(); ++i) {
                EXPECT_EQ(byPosition[i].Side, board.SideToMove()) << what << ", row " << i;
                const BlackResults r = RowResults(byPosition[i], what + ", by position");
                if (i > 0) positionRows += r;
            }
            const BlackResults positionTotals = RowResults(byPosition[0], what);
            EXPECT_GE(Count(byPosition[0]), Count(byMoves[0])) << what;
            EXPECT_LE(positionRows.Wins, positionTotals.Wins) << what;
            EXPECT_LE(positionRows.Draws, positionTotals.Draws) << what;
            EXPECT_LE(positionRows.Losses, positionTotals.Losses) << what;
            ++checkedBoth;
        }
    }
    EXPECT_GT(checkedBoth, 300);
    // Both colours' totals rows were held, not only one.
    EXPECT_GT(whiteTotals, 50);
    EXPECT_GT(blackTotals, 50);
}
