#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "tests/library/wthor_fixtures.h"
#include "tests/support/fifo_feeder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using wthorfix::Game;
using wthorfix::GameFile;
using wthorfix::NameFile;
using wthorfix::Sequence;
using wthorfix::StoredLine;

namespace {

const std::vector<std::string> PlayerNames = {"???", "Alpha", "Beta", "Gamma", "Delta"};
const std::vector<std::string> TournamentNames = {"Diverses parties", "Open", "Pr\xe9qualif"};

// A library over a fresh folder with the names above; nothing is selected until a test says so.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Library.LoadPlayers(Folder.Write("Wthor.jou", NameFile(PlayerNames, 20))));
        ASSERT_TRUE(
            Library.LoadTournaments(Folder.Write("Wthor.trn", NameFile(TournamentNames, 26))));
    }

    void SelectAll() { SelectAll(Library); }

    static void SelectAll(TGameLibrary& lib)
    {
        for (size_t i = 0; i < PlayerNames.size(); ++i) lib.SelectPlayer(static_cast<int>(i), true);
        for (size_t i = 0; i < TournamentNames.size(); ++i)
            lib.SelectTournament(static_cast<int>(i), true);
    }

    // A second library over the same name files, for tables of cases that each need their own.
    std::unique_ptr<TGameLibrary> FreshLibrary() const
    {
        auto lib = std::make_unique<TGameLibrary>();
        EXPECT_TRUE(lib->LoadPlayers(Folder.File("Wthor.jou")));
        EXPECT_TRUE(lib->LoadTournaments(Folder.File("Wthor.trn")));
        return lib;
    }

    bool LoadFile(const std::vector<Game>& games, int year = 2001)
    {
        return Library.LoadGames(
            Folder.Write("games" + std::to_string(++Files) + ".wtb", GameFile(games, year)));
    }

    std::vector<TListRow> NextMoves(const std::string& line)
    {
        std::vector<TListRow> rows;
        Library.ListNextMoves(Sequence(line).data(), rows);
        return rows;
    }

    std::vector<TListRow> CurrentGames(const std::string& line)
    {
        std::vector<TListRow> rows;
        Library.ListCurrentGames(Sequence(line).data(), rows);
        return rows;
    }

    wthorfix::TempFolder Folder;
    TGameLibrary Library;
    int Files = 0;
};

Game Line(const std::string& labels, int discs = 32, int black = 1, int white = 2,
          int tournament = 1)
{
    return {tournament, black, white, discs, StoredLine(labels)};
}

// caption, count, rate, average
using StatsLine = std::vector<std::string>;
StatsLine Flatten(const TListRow& row)
{
    StatsLine line{row.Caption};
    line.insert(line.end(), row.SubItems.begin(), row.SubItems.end());
    return line;
}

std::vector<StatsLine> FlattenAll(const std::vector<TListRow>& rows)
{
    std::vector<StatsLine> lines;
    for (const auto& r : rows) lines.push_back(Flatten(r));
    return lines;
}

} // namespace

TEST_F(LibraryTest, NameFilesKeepTheirBytesAndAFullFieldWhole)
{
    const std::string full20 = "ABCDEFGHIJKLMNOPQRST";
    ASSERT_TRUE(Library.LoadPlayers(Folder.Write("p.jou", NameFile({"Tamenori", full20, ""}, 20))));
    ASSERT_EQ(Library.GetPlayers().size(), 3u);
    EXPECT_EQ(Library.GetPlayers()[0].Name, "Tamenori");
    EXPECT_EQ(Library.GetPlayers()[1].Name, full20);
    EXPECT_EQ(Library.GetPlayers()[2].Name, "");
    EXPECT_FALSE(Library.GetPlayers()[0].Selected);

    ASSERT_EQ(Library.GetTournaments().size(), 3u);
    EXPECT_EQ(Library.GetTournaments()[2].Name, "Pr\xe9qualif");
}

TEST_F(LibraryTest, NameFilesCutShortKeepTheWholeNamesBeforeTheCut)
{
    // The header announces four players; the file ends where the table says.
    const struct {
        int keep; // bytes of names kept
        std::vector<std::string> names;
    } cases[] = {
        {80, {"One", "Two", "Three", "Four"}},
        {70, {"One", "Two", "Three"}},
        {50, {"One", "Two"}},
        {19, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        std::string file = NameFile({"One", "Two", "Three", "Four"}, 20, 4);
        file.resize(16 + c.keep);
        EXPECT_TRUE(Library.LoadPlayers(Folder.Write("cut.jou", file))) << c.keep;
        std::vector<std::string> names;
        for (const auto& p : Library.GetPlayers()) names.push_back(p.Name);
        EXPECT_EQ(names, c.names) << c.keep;
    }
    // A game of a player beyond the cut is kept when every player is chosen, its name empty.
    std::string two = NameFile({"One", "Two", "Three", "Four"}, 20, 4);
    two.resize(16 + 50);
    ASSERT_TRUE(Library.LoadPlayers(Folder.Write("cut.jou", two)));
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6", 32, 1, 3)}));
    std::vector<TListRow> rows;
    Library.ListAllGames(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SubItems[0], "Two");
    EXPECT_EQ(rows[0].SubItems[1], "");
}

TEST_F(LibraryTest, BadNameFilesFailAndKeepWhatWasRead)
{

    EXPECT_FALSE(Library.LoadTournaments(Folder.Write("short.trn", std::string(15, '\0'))));
    EXPECT_EQ(Library.GetTournaments().size(), TournamentNames.size())
        << "a header cut short changes nothing";
    EXPECT_FALSE(Library.LoadTournaments(Folder.File("missing.trn")));
    EXPECT_FALSE(Library.LoadTournaments(Folder.Path.string())) << "a folder is no file";
    EXPECT_TRUE(Library.LoadTournaments(Folder.Write("none.trn", NameFile({}, 26))));
    EXPECT_TRUE(Library.GetTournaments().empty());
}

TEST_F(LibraryTest, PipesUnderTheNamesOfItsFilesAreRefusedWithoutWaiting)
{
    // Each pipe would answer a reader that waits on it with a valid file.
    const struct {
        const char* name;
        std::string bytes;
        std::function<bool(TGameLibrary&, const std::string&)> load;
    } cases[] = {
        {"pipe.jou", NameFile({"Pipe"}, 20),
         [](TGameLibrary& l, const std::string& p) { return l.LoadPlayers(p); }},
        {"pipe.trn", NameFile({"Pipe"}, 26),
         [](TGameLibrary& l, const std::string& p) { return l.LoadTournaments(p); }},
        {"pipe.wtb", GameFile({Line("F5D6")}, 2001),
         [](TGameLibrary& l, const std::string& p) { return l.LoadGames(p); }},
    };
    for (const auto& c : cases) {
        fixtures::FifoFeeder pipe(Folder.File(c.name), c.bytes);
        ASSERT_TRUE(pipe.IsMade());
        EXPECT_FALSE(c.load(Library, Folder.File(c.name))) << c.name;
        pipe.Stop();
        EXPECT_EQ(Library.GetPlayers().size(), PlayerNames.size()) << c.name;
        EXPECT_EQ(Library.GetTournaments().size(), TournamentNames.size()) << c.name;
        EXPECT_EQ(Library.GetGameCount(), 0) << c.name;
    }
}

TEST_F(LibraryTest, SelectingANumberOutsideTheTableIsIgnored)
{
    Library.SelectPlayer(-1, true);
    Library.SelectPlayer(static_cast<int>(PlayerNames.size()), true);
    Library.SelectTournament(99, true);
    Library.SelectPlayer(2, true);
    for (size_t i = 0; i < PlayerNames.size(); ++i)
        EXPECT_EQ(Library.GetPlayers()[i].Selected, i == 2);
    for (const auto& t : Library.GetTournaments()) EXPECT_FALSE(t.Selected);
}

TEST_F(LibraryTest, GameFileHeaders)
{
    SelectAll();
    const std::vector<Game> two = {Line("F5D6"), Line("F5F6")};
    struct {
        const char* what;
        std::string bytes;
        bool ok;
        int games;
    } cases[] = {
        {"count 0", GameFile(two, 2001, 0), true, 0},
        {"negative count", GameFile(two, 2001, -5), false, 0},
        {"count -1 (FF FF FF FF)", GameFile(two, 2001, -1), false, 0},
        {"count 0x80000000", GameFile(two, 2001, INT32_MIN), false, 0},
        {"negative count and no records", GameFile({}, 2001, -1), false, 0},
        {"count below the records", GameFile(two, 2001, 1), true, 1},
        {"two games", GameFile(two, 2001), true, 2},
        {"board size 0 means 8 x 8 too", GameFile(two, 2001, std::nullopt, 0), true, 2},
        {"10 x 10 records are longer", GameFile(two, 2001, std::nullopt, 10), false, 0},
        {"header cut short", GameFile({}, 2001).substr(0, 15), false, 0},
        {"records cut short", GameFile(two, 2001).substr(0, 16 + 68 + 67), false, 0},
        {"empty file", "", false, 0},
    };
    for (const auto& c : cases) {
        auto lib = FreshLibrary();
        SelectAll(*lib);
        EXPECT_EQ(lib->LoadGames(Folder.Write("h.wtb", c.bytes)), c.ok) << c.what;
        EXPECT_EQ(lib->GetGameCount(), c.games) << c.what;
    }
    EXPECT_FALSE(Library.LoadGames(Folder.File("missing.wtb")));
}

TEST_F(LibraryTest, YearComesFromTheHeaderAndFilesAppend)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6")}, 1999));
    ASSERT_TRUE(LoadFile({Line("F5F6"), Line("F5F4")}, 2023));
    ASSERT_EQ(Library.GetGameCount(), 3);
    EXPECT_EQ(Library.GetGames()[0].Year, 1999);
    EXPECT_EQ(Library.GetGames()[2].Year, 2023);
}

TEST_F(LibraryTest, AFileCutInItsSecondBlockKeepsTheFirstBlock)
{
    SelectAll();
    // 5000 records make one block; the header promises 5003 and the file ends inside record 5002.
    std::vector<Game> games(5002, Line("F5D6C3"));
    std::string bytes = GameFile(games, 2001, 5003);
    bytes.resize(bytes.size() - 30);
    EXPECT_FALSE(Library.LoadGames(Folder.Write("cut.wtb", bytes)));
    EXPECT_EQ(Library.GetGameCount(), 5000);
    EXPECT_EQ(NextMoves("F5")[0].SubItems[0], "5000");
}

TEST_F(LibraryTest, AFailedLoadAfterAQueryStillLeavesTheGamesSearchable)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5F6")}));
    EXPECT_EQ(NextMoves("F5").size(), 2u);
    // The failing file still appends its first block, with games that sort before the first one.
    std::vector<Game> games(5000, Line("F5D6"));
    std::string bytes = GameFile(games, 2001, 6000);
    EXPECT_FALSE(Library.LoadGames(Folder.Write("cut.wtb", bytes)));
    const auto rows = NextMoves("F5D6");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].SubItems[0], "5000");
}

TEST_F(LibraryTest, StoredMoveValuesBecomeSquaresOrNoMove)
{
    SelectAll();
    struct {
        int stored;
        const char* caption; // of a game F5, the stored value, D6
    } cases[] = {
        {11, "F5A1D6"}, {18, "F5H1D6"}, {81, "F5A8D6"}, {88, "F5H8D6"}, {0, "F5"},
        {10, "F5"},     {19, "F5"},     {90, "F5"},     {91, "F5"},     {99, "F5"},
        {100, "F5"},    {111, "F5"},    {255, "F5"},    {8, "F5"},      {80, "F5"},
    };
    std::vector<Game> games;
    for (const auto& c : cases) games.push_back({1, 1, 2, 32, {56, c.stored, 64}});
    ASSERT_TRUE(LoadFile(games));
    std::vector<TListRow> rows;
    Library.ListAllGames(rows);
    std::map<std::string, int> captions;
    for (const auto& r : rows) ++captions[r.Caption];
    std::map<std::string, int> expected;
    for (const auto& c : cases) ++expected[c.caption];
    EXPECT_EQ(captions, expected);
}

TEST_F(LibraryTest, TheSelectionKeepsGamesOfChosenTournamentsWithAChosenPlayer)
{
    struct {
        const char* what;
        std::vector<int> tournaments, players;
        Game game;
        bool kept;
    } cases[] = {
        {"both players chosen", {1}, {1, 2}, Line("F5", 32, 1, 2, 1), true},
        {"black chosen", {1}, {1}, Line("F5", 32, 1, 2, 1), true},
        {"white chosen", {1}, {2}, Line("F5", 32, 1, 2, 1), true},
        {"neither player", {1}, {3}, Line("F5", 32, 1, 2, 1), false},
        {"other tournament", {2}, {1, 2}, Line("F5", 32, 1, 2, 1), false},
        {"unknown tournament, all chosen", {0, 1, 2}, {1}, Line("F5", 32, 1, 2, 7), true},
        {"unknown tournament, some chosen", {0, 1}, {1}, Line("F5", 32, 1, 2, 7), false},
        {"negative tournament, all chosen", {0, 1, 2}, {1}, Line("F5", 32, 1, 2, -1), true},
        {"unknown white, all players", {1}, {0, 1, 2, 3, 4}, Line("F5", 32, 1, 400, 1), true},
        {"unknown white, black chosen", {1}, {1}, Line("F5", 32, 1, 400, 1), true},
        {"unknown white, a filter", {1}, {2}, Line("F5", 32, 1, 400, 1), false},
        {"both unknown, a filter", {1}, {2}, Line("F5", 32, -3, 400, 1), false},
        {"both unknown, all players", {1}, {0, 1, 2, 3, 4}, Line("F5", 32, -3, 400, 1), true},
    };
    for (const auto& c : cases) {
        auto lib = FreshLibrary();
        for (int t : c.tournaments) lib->SelectTournament(t, true);
        for (int p : c.players) lib->SelectPlayer(p, true);
        ASSERT_TRUE(lib->LoadGames(Folder.Write("s.wtb", GameFile({c.game}, 2001))));
        EXPECT_EQ(lib->GetGameCount(), c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(LibraryTest, NextMovesCountOnlyGamesOfTheSequence)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({
        Line("F5D6C3D3C4", 40), Line("F5D6C3D3C4", 30), Line("F5D6C3F4", 32), Line("F5D6C5", 64),
        Line("F5F6E6", 0), Line("F5D6C3", 20), // ends after C3
    }));
    const auto rows = NextMoves("F5D6C3");
    const std::vector<StatsLine> expected = {
        {"C3", "4", "37.5%", "30.5"}, // 40, 30, 32, 20: (2 + 0 + 1 + 0) / 4 * 50
        {"D3", "2", "50.0%", "35.0"},
        {"F4", "1", "50.0%", "32.0"},
    };
    EXPECT_EQ(FlattenAll(rows), expected);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(MoveRowSquare(rows[0]), -1);
    EXPECT_EQ(MoveRowSquare(rows[1]), 19);
    EXPECT_EQ(MoveRowSquare(rows[2]), 29);
}

TEST_F(LibraryTest, RatesAndAveragesFromBlacksSide)
{
    struct {
        const char* what;
        std::vector<int> discs;
        const char* rate;
        const char* average;
    } cases[] = {
        {"40, 30, 32", {40, 30, 32}, "50.0%", "34.0"},
        {"a single draw", {32}, "50.0%", "32.0"},
        {"33 wins", {33}, "100.0%", "33.0"},
        {"31 loses", {31}, "0.0%", "31.0"},
        {"one win in eight", {33, 0, 0, 0, 0, 0, 0, 0}, "12.5%", "4.1"},
        {"one draw in eight: 6.25 rounds up", {32, 0, 0, 0, 0, 0, 0, 0}, "6.3%", "4.0"},
        {"32.25 rounds up", {33, 32, 32, 32}, "62.5%", "32.3"},
        {"one in three", {64, 0, 0}, "33.3%", "21.3"},
        {"a bad record beside them is left out", {40, 30, 32, 65}, "50.0%", "34.0"},
    };
    for (const auto& c : cases) {
        auto lib = FreshLibrary();
        SelectAll(*lib);
        std::vector<Game> games;
        for (int d : c.discs) games.push_back(Line("F5D6", d));
        ASSERT_TRUE(lib->LoadGames(Folder.Write("r.wtb", GameFile(games, 2001))));
        std::vector<TListRow> rows;
        lib->ListNextMoves(Sequence("F5").data(), rows);
        ASSERT_EQ(rows.size(), 2u) << c.what;
        EXPECT_EQ(rows[0].SubItems[1], c.rate) << c.what;
        EXPECT_EQ(rows[0].SubItems[2], c.average) << c.what;
        EXPECT_EQ(rows[1].SubItems, rows[0].SubItems) << c.what;
    }
}

TEST_F(LibraryTest, AGameOfExactlyTheSequenceCountsInTheTotalsOnly)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6C3", 40), Line("F5D6C3D3", 30)}));
    EXPECT_EQ(FlattenAll(NextMoves("F5D6C3")),
              (std::vector<StatsLine>{{"C3", "2", "50.0%", "35.0"}, {"D3", "1", "0.0%", "30.0"}}));
    const auto games = CurrentGames("F5D6C3");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].Caption, "D3");
    EXPECT_EQ(games[1].Caption, "") << "the game that ends here sorts after those that go on";
}

// The moves of a game that fills the board, played at random from a fixed seed.
std::string FullGame()
{
    for (unsigned seed = 1;; ++seed) {
        std::mt19937 random(seed);
        position::TPosition p = position::StartPosition();
        std::string labels;
        for (int side = 1; side != 0;) {
            position::TBits moves = position::LegalMoves(p, side);
            for (int skip = static_cast<int>(random() % std::popcount(moves)); skip > 0; --skip)
                moves &= moves - 1;
            const int square = std::countr_zero(moves);
            position::Play(p, square, side);
            labels += {static_cast<char>('A' + square % 8), static_cast<char>('1' + square / 8)};
            side = position::NextSide(p, side);
        }
        if (labels.size() == 120) return labels;
    }
}

TEST_F(LibraryTest, SixtyMoveSequenceGivesOnlyTheTotals)
{
    SelectAll();
    const std::string labels = FullGame();
    ASSERT_TRUE(LoadFile({Line(labels, 36)}));
    // No terminating entry: the sequence is exactly 60 long.
    auto sequence = Sequence(labels);
    sequence.back() = 0;
    std::vector<TListRow> rows;
    Library.ListNextMoves(sequence.data(), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SubItems[0], "1");
    Library.ListCurrentGames(sequence.data(), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Caption, "");
}

TEST_F(LibraryTest, DiscCountsAbove64AreBadRecordsLeftOutAndCounted)
{
    SelectAll();
    std::vector<Game> games;
    for (const int discs : {0, 64, 65, 100, 127, 128, 200, 255, 33})
        games.push_back(Line("F5D6", discs));
    // Of another player, not chosen below: neither kept nor counted.
    games.push_back(Line("F5F6", 70, 3, 4));
    auto lib = FreshLibrary();
    lib->SelectPlayer(1, true);
    lib->SelectPlayer(2, true);
    for (size_t i = 0; i < TournamentNames.size(); ++i) lib->SelectTournament(int(i), true);
    ASSERT_TRUE(lib->LoadGames(Folder.Write("bad.wtb", GameFile(games, 2001))));
    EXPECT_EQ(lib->GetGameCount(), 3);
    EXPECT_EQ(lib->GetBadRecordCount(), 6u);
    std::vector<TListRow> rows;
    lib->ListAllGames(rows);
    std::vector<std::string> scores;
    for (const auto& r : rows) scores.push_back(r.SubItems[2]);
    std::sort(scores.begin(), scores.end());
    EXPECT_EQ(scores, (std::vector<std::string>{"0-64", "33-31", "64-0"}));
    lib->ListNextMoves(Sequence("F5").data(), rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Flatten(rows[0]), (StatsLine{"F5", "3", "66.7%", "32.3"}));
    // Each load adds its own.
    ASSERT_TRUE(lib->LoadGames(Folder.Write("bad2.wtb", GameFile({Line("F5D6", 66)}, 2002))));
    EXPECT_EQ(lib->GetBadRecordCount(), 7u);
    EXPECT_EQ(lib->GetGameCount(), 3);
}

TEST_F(LibraryTest, AGameEndsAtItsLastLegalMoveForTheStatistics)
{
    SelectAll();
    // F5 again, A1 and D6 again are refused where they stand.
    ASSERT_TRUE(LoadFile({Line("F5F5D6", 40), Line("F5D6C3", 30), Line("F5A1", 20),
                          Line("F5D6D6C3", 64), Line("F5F6E6", 10)}));
    const std::vector<StatsLine> afterF5 = {
        {"F5", "5", "40.0%", "32.8"},
        {"D6", "2", "50.0%", "47.0"},
        {"F6", "1", "0.0%", "10.0"},
    };
    const std::vector<StatsLine> afterD6 = {
        {"D6", "2", "50.0%", "47.0"},
        {"C3", "1", "0.0%", "30.0"},
    };
    EXPECT_EQ(FlattenAll(NextMoves("F5")), afterF5);
    EXPECT_EQ(FlattenAll(NextMoves("F5D6")), afterD6);
    // No game goes on beyond a refused move, so none reaches a sequence with one.
    EXPECT_TRUE(NextMoves("F5F5").empty());
    EXPECT_TRUE(NextMoves("F5D6D6").empty());
    // The same through the filter's path.
    TLibraryFilter years;
    years.FirstYear = 1990;
    Library.SetFilter(years);
    EXPECT_EQ(FlattenAll(NextMoves("F5")), afterF5);
    EXPECT_EQ(FlattenAll(NextMoves("F5D6")), afterD6);
    // The position look-up agrees.
    TGameBoard board;
    board.NewGame(0, 0);
    board.PlayMove(5, 4, 1);
    board.PlayMove(3, 5, 2);
    int32_t cells[64];
    for (int i = 0; i < 64; ++i) cells[i] = board.CellAt(board.GetCurrent(), i % 8, i / 8);
    std::vector<TListRow> rows;
    Library.ListPositionMoves(cells, board.SideToMove(), rows);
    EXPECT_EQ(FlattenAll(rows),
              (std::vector<StatsLine>{{"", "2", "50.0%", "47.0"}, {"C3", "1", "0.0%", "30.0"}}));
}

TEST_F(LibraryTest, PositionsNoGameReachesGiveNoRows)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6")}));
    std::vector<TListRow> rows = {TListRow{"old", {}, nullptr}};
    Library.ListNextMoves(Sequence("F5F6").data(), rows);
    EXPECT_TRUE(rows.empty());
    rows = {TListRow{"old", {}, nullptr}};
    Library.ListCurrentGames(Sequence("F5F6").data(), rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(LibraryTest, AnEmptySequenceLeavesTheRowsAlone)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6")}));
    const std::vector<TListRow> before = {TListRow{"kept", {"1"}, nullptr}};
    std::vector<TListRow> rows = before;
    const int32_t empty[] = {-1};
    Library.ListNextMoves(empty, rows);
    Library.ListCurrentGames(empty, rows);
    Library.ListNextMoves(nullptr, rows);
    Library.ListCurrentGames(nullptr, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Caption, "kept");
}

TEST_F(LibraryTest, ALibraryWithoutGamesListsNothing)
{
    // Nothing selected: every game is dropped.
    ASSERT_TRUE(LoadFile({Line("F5D6"), Line("F5F6")}));
    EXPECT_EQ(Library.GetGameCount(), 0);
    EXPECT_TRUE(NextMoves("F5").empty());
    EXPECT_TRUE(CurrentGames("F5").empty());
    std::vector<TListRow> rows = {TListRow{"old", {}, nullptr}};
    Library.ListAllGames(rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(LibraryTest, GameRowsShowMovesNamesScoreTournamentAndYear)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6C3D3", 36, 1, 4, 2), Line("F5F6E6", 20, 9, 3, 11)}, 1987));
    const auto rows = CurrentGames("F5D6");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Caption, "C3D3");
    EXPECT_EQ(rows[0].SubItems,
              (std::vector<std::string>{"Alpha", "Delta", "36-28", "Pr\xe9qualif", "1987"}));
    ASSERT_NE(RowGame(rows[0]), nullptr);
    EXPECT_EQ(RowGame(rows[0])->BlackDiscs, 36);

    std::vector<TListRow> all;
    Library.ListAllGames(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Caption, "F5D6C3D3");
    // Player 9 and tournament 11 are not in the tables: their names show empty.
    EXPECT_EQ(all[1].Caption, "F5F6E6");
    EXPECT_EQ(all[1].SubItems, (std::vector<std::string>{"", "Gamma", "20-44", "", "1987"}));
}

TEST_F(LibraryTest, GameListsStopAtAHundredRowsInMoveOrder)
{
    SelectAll();
    // 120 games F5 and one of eight replies, 15 each, in file order unlike move order.
    const std::vector<std::string> next = {"D6", "F6", "F4", "C3", "E3", "C5", "D3", "E6"};
    std::vector<Game> games;
    for (int i = 0; i < 120; ++i) games.push_back(Line("F5" + next[i % next.size()], i % 65));
    ASSERT_TRUE(LoadFile(games));
    ASSERT_TRUE(LoadFile({Line("F5F6"), Line("F5D6C3")})); // 122 in all

    std::vector<TListRow> all;
    Library.ListAllGames(all);
    const std::vector<TListRow> current = CurrentGames("F5");
    const std::vector<const std::vector<TListRow>*> lists = {&all, &current};
    for (const auto* rows : lists) {
        ASSERT_EQ(rows->size(), 100u);
        for (size_t i = 1; i < rows->size(); ++i)
            EXPECT_LE(std::memcmp(RowGame((*rows)[i - 1])->Moves, RowGame((*rows)[i])->Moves, 60),
                      0)
                << i;
    }
    // By squares C3 D3 E3 F4 C5 (15 games each) come first, D6 (16) next; the hundredth row is
    // the ninth of the E6 games.
    EXPECT_EQ(current[0].Caption, "C3");
    EXPECT_EQ(current[75].Caption, "D6C3") << "a game that goes on sorts before one that ends";
    EXPECT_EQ(current[76].Caption, "D6");
    EXPECT_EQ(current[90].Caption, "D6");
    EXPECT_EQ(current[91].Caption, "E6");
    EXPECT_EQ(current.back().Caption, "E6");
    EXPECT_EQ(all.back().Caption, "F5E6");
}

TEST_F(LibraryTest, RowReferencesStayWithTheirGames)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5F6", 10), Line("F5D6", 50)}));
    // Listing all games before any other query already shows the move order, and the rows keep
    // pointing at the games they show after further queries.
    std::vector<TListRow> all;
    Library.ListAllGames(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Caption, "F5D6");
    NextMoves("F5");
    EXPECT_EQ(RowGame(all[0])->BlackDiscs, 50);
    EXPECT_EQ(RowGame(all[1])->BlackDiscs, 10);
}

namespace {

// The plain walk over every game, as a reference for the library's range sums.
struct RefStats {
    int count = 0, score = 0, discs = 0;
    void Add(int d)
    {
        ++count;
        score += d > 32 ? 2 : d == 32 ? 1 : 0;
        discs += d;
    }
};

struct RefGame {
    std::vector<int> squares;
    int discs;
};

// Random legal games from few branches, so that many share their openings; some stop early.
std::vector<RefGame> RandomGames(std::mt19937& rng, int n)
{
    std::vector<RefGame> games;
    for (int g = 0; g < n; ++g) {
        TGameBoard b;
        b.NewGame(0, 0);
        RefGame game;
        const int stopAt = std::uniform_int_distribution<int>(1, 70)(rng);
        while (!b.IsGameOver() && static_cast<int>(game.squares.size()) < stopAt) {
            std::vector<int> legal;
            for (int s = 0; s < 64; ++s)
                if (b.CanPlay(s % 8, s / 8, b.SideToMove())) legal.push_back(s);
            const int pick = legal[std::uniform_int_distribution<int>(
                0, std::min<int>(2, legal.size()) - 1)(rng)];
            b.PlayMove(pick % 8, pick / 8, b.SideToMove());
            game.squares.push_back(pick);
        }
        game.discs = std::uniform_int_distribution<int>(0, 64)(rng);
        games.push_back(game);
    }
    return games;
}

std::string Label(int s)
{
    return {static_cast<char>('A' + s % 8), static_cast<char>('1' + s / 8)};
}

} // namespace

TEST_F(LibraryTest, NextMovesAgreeWithAPlainWalkOnRandomGames)
{
    SelectAll();
    std::mt19937 rng(20240);
    const auto games = RandomGames(rng, 3000);
    std::vector<Game> stored;
    for (const auto& g : games) {
        Game s{1, 1, 2, g.discs, {}};
        for (int sq : g.squares) s.moves.push_back((sq / 8 + 1) * 10 + sq % 8 + 1);
        stored.push_back(s);
    }
    ASSERT_TRUE(LoadFile(stored));

    for (int probe = 0; probe < 300; ++probe) {
        const auto& source = games[std::uniform_int_distribution<size_t>(0, games.size() - 1)(rng)];
        const size_t length = std::uniform_int_distribution<size_t>(1, source.squares.size())(rng);
        std::vector<int32_t> sequence(source.squares.begin(), source.squares.begin() + length);
        sequence.push_back(-1);

        RefStats totals;
        std::map<int, RefStats> next;
        for (const auto& g : games) {
            if (g.squares.size() < length ||
                !std::equal(sequence.begin(), sequence.begin() + length, g.squares.begin()))
                continue;
            totals.Add(g.discs);
            if (g.squares.size() > length) next[g.squares[length]].Add(g.discs);
        }
        std::vector<TListRow> rows;
        Library.ListNextMoves(sequence.data(), rows);
        ASSERT_EQ(rows.size(), next.size() + 1);
        auto check = [&](const TListRow& row, const std::string& caption, const RefStats& s) {
            EXPECT_EQ(row.Caption, caption);
            EXPECT_EQ(row.SubItems[0], std::to_string(s.count));
            EXPECT_NEAR(std::stod(row.SubItems[1]), 50.0 * s.score / s.count, 0.0501);
            EXPECT_NEAR(std::stod(row.SubItems[2]), static_cast<double>(s.discs) / s.count, 0.0501);
        };
        check(rows[0], Label(sequence[length - 1]), totals);
        size_t i = 1;
        for (const auto& [square, s] : next) {
            check(rows[i], Label(square), s);
            EXPECT_EQ(MoveRowSquare(rows[i]), square);
            ++i;
        }

        Library.ListCurrentGames(sequence.data(), rows);
        EXPECT_EQ(rows.size(), std::min<size_t>(100, totals.count));
    }
}

TEST_F(LibraryTest, TextsForTheMainWindowAreShiftJis)
{
    SelectAll();
    ASSERT_TRUE(LoadFile({Line("F5D6", 40, 3, 77, 2)}, 2023));
    const auto texts =
        LibraryGameTexts(Library.GetGames()[0], Library.GetTournaments(), Library.GetPlayers());
    EXPECT_EQ(texts.Date, "2023");
    EXPECT_EQ(texts.Place, "Prequalif");
    EXPECT_EQ(texts.BlackPlayer, "Gamma");
    EXPECT_EQ(texts.WhitePlayer, "");
}

TEST_F(LibraryTest, ReplayPlaysTheMovesAndSkipsNoMoves)
{
    SelectAll();
    // 56 = F5, 0 = no move, 11 = A1 (illegal there), then D6 C3.
    ASSERT_TRUE(LoadFile({Game{1, 1, 2, 32, {56, 0, 11, 64, 33}}}));
    TGameBoard board;
    board.NewGame(1, 2);
    ReplayLibraryGame(Library.GetGames()[0], board);
    EXPECT_EQ(board.GetVariant(), 0);
    EXPECT_EQ(board.GetSetup(), 0);
    EXPECT_EQ(board.GetMoveString(), "F5d6C3");
}

TEST(WthorFiles, FoundWithoutRegardToLetterCase)
{
    wthorfix::TempFolder folder;
    for (const char* name : {"WTHOR.JOU", "wthor.TRN", "WTH_2001.WTB", "wth_1999.wtb",
                             "Wth_2000.Wtb", "notes.txt", "WTH_2002.wtb~", "wtb"})
        folder.Write(name, "x");
    std::filesystem::create_directory(folder.Path / "folder.wtb");
    const TWthorFiles found = FindWthorFiles(folder.Path.string());
    EXPECT_EQ(found.PlayerFile, "WTHOR.JOU");
    EXPECT_EQ(found.TournamentFile, "wthor.TRN");
    EXPECT_EQ(found.GameFiles,
              (std::vector<std::string>{"wth_1999.wtb", "Wth_2000.Wtb", "WTH_2001.WTB"}));

    // With several spellings on a case-sensitive file system the usual one wins.
    folder.Write("Wthor.jou", "x");
    EXPECT_EQ(FindWthorFiles(folder.Path.string()).PlayerFile, "Wthor.jou");

    const TWthorFiles none = FindWthorFiles((folder.Path / "missing").string());
    EXPECT_TRUE(none.PlayerFile.empty());
    EXPECT_TRUE(none.GameFiles.empty());
}
