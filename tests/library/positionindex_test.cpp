// Looking games up by position: the orientations, transposed move orders, refused moves, the
// filter, and the whole against a plain walk over every game of part of the public database.
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "library/positionindex.h"
#include "tests/library/wthor_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using wthorfix::Game;
using wthorfix::Sequence;
using wthorfix::StoredLine;

namespace {

constexpr int SquareCount = 64;

// The four orientations as the board transforms define them: none, the white line, the black
// line, the half turn.
int Oriented(int square, int orientation)
{
    const int x = square % 8, y = square / 8;
    switch (orientation) {
    case 1:
        return x * 8 + y;
    case 2:
        return (7 - x) * 8 + (7 - y);
    case 3:
        return (7 - y) * 8 + (7 - x);
    default:
        return square;
    }
}

std::string Label(int square)
{
    return {static_cast<char>('A' + square % 8), static_cast<char>('1' + square / 8)};
}

// A position as the windows hand it over: cells and the side to move.
struct TAsked {
    std::array<int32_t, SquareCount> Cells{};
    int Side = 1;
};

TAsked At(const TGameBoard& board)
{
    TAsked a;
    for (int i = 0; i < SquareCount; ++i)
        a.Cells[i] = board.CellAt(board.GetCurrent(), i % 8, i / 8);
    a.Side = board.SideToMove();
    return a;
}

TAsked AfterLine(const std::string& labels)
{
    TGameBoard board;
    board.NewGame(0, 0);
    for (const int32_t square : Sequence(labels))
        if (square >= 0) {
            EXPECT_GT(board.PlayMove(square % 8, square / 8, board.SideToMove()), 0) << labels;
        }
    return At(board);
}

TAsked Turned(const TAsked& a, int orientation)
{
    TAsked t = a;
    for (int i = 0; i < SquareCount; ++i) t.Cells[Oriented(i, orientation)] = a.Cells[i];
    return t;
}

int Count(const TListRow& row)
{
    return std::stoi(row.SubItems.at(0));
}
int Share(const std::string& text)
{
    return std::stoi(text); // the count before " (..%)"
}

const std::vector<std::string> PlayerNames = {"???", "Alpha", "Beta", "Gamma"};
const std::vector<std::string> TournamentNames = {"Open", "Cup"};

class PositionTest : public ::testing::Test {
protected:
    void Load(const std::vector<Game>& games, int year = 2001)
    {
        ASSERT_TRUE(
            Library.LoadPlayers(Folder.Write("p.jou", wthorfix::NameFile(PlayerNames, 20))));
        ASSERT_TRUE(Library.LoadTournaments(
            Folder.Write("t.trn", wthorfix::NameFile(TournamentNames, 26))));
        for (int i = 0; i < 4; ++i) Library.SelectPlayer(i, true);
        for (int i = 0; i < 2; ++i) Library.SelectTournament(i, true);
        ASSERT_TRUE(Library.LoadGames(Folder.Write("g.wtb", wthorfix::GameFile(games, year))));
    }
    std::vector<TListRow> Moves(const TAsked& a)
    {
        std::vector<TListRow> rows;
        Library.ListPositionMoves(a.Cells.data(), a.Side, rows);
        return rows;
    }
    std::vector<TListRow> Games(const TAsked& a, size_t* total = nullptr)
    {
        std::vector<TListRow> rows;
        const size_t n = Library.ListPositionGames(a.Cells.data(), a.Side, rows);
        if (total) *total = n;
        return rows;
    }
    static std::vector<std::string> Captions(const std::vector<TListRow>& rows)
    {
        std::vector<std::string> captions;
        for (const auto& r : rows) captions.push_back(r.Caption);
        return captions;
    }

    wthorfix::TempFolder Folder;
    TGameLibrary Library;
};

Game G(int black, int discs, const std::string& line)
{
    return {0, black, 2, discs, StoredLine(line)};
}

} // namespace

TEST(PositionBits, OrientationsMoveEverySquareAsTheBoardTransformsDo)
{
    std::mt19937_64 random(7);
    for (int round = 0; round < 200; ++round) {
        const position::TBits bits = random();
        for (int o = 0; o < position::OrientationCount; ++o) {
            position::TBits expected = 0;
            for (int sq = 0; sq < SquareCount; ++sq)
                if (bits >> sq & 1) expected |= position::TBits{1} << Oriented(sq, o);
            ASSERT_EQ(position::Orient(bits, o), expected) << o;
            for (int sq = 0; sq < SquareCount; ++sq)
                ASSERT_EQ(position::OrientSquare(sq, o), Oriented(sq, o));
            // Doing two is doing the one their numbers' exclusive or names.
            for (int p = 0; p < position::OrientationCount; ++p)
                ASSERT_EQ(position::Orient(position::Orient(bits, o), p),
                          position::Orient(bits, o ^ p));
        }
    }
    // The four keep the start where it is, and so it is symmetric under all of them.
    EXPECT_EQ(position::Symmetries(position::StartPosition()), 0xFu);
}

TEST(PositionBits, TheSideToMoveGivesWayToTheSideThatCanMove)
{
    // Black on A1 and white on B1: black can take B1 from C1, white has nowhere to go.
    std::array<int32_t, SquareCount> corner{};
    corner[0] = 1;
    corner[1] = 2;
    EXPECT_EQ(position::FromCells(corner.data(), 2).Side, 1);
    EXPECT_EQ(position::FromCells(corner.data(), 1).Side, 1);
    // After F5 both sides could move: the side asked for stays.
    const TAsked a = AfterLine("F5");
    EXPECT_EQ(position::FromCells(a.Cells.data(), 1).Side, 1);
    EXPECT_EQ(position::FromCells(a.Cells.data(), 2).Side, 2);
    // A full board: nobody moves.
    std::array<int32_t, SquareCount> full{};
    full.fill(1);
    EXPECT_EQ(position::FromCells(full.data(), 2).Side, 0);
}

TEST_F(PositionTest, TransposedMoveOrdersReachTheSamePosition)
{
    // F5 f4 E3 f6 E6 and F5 f6 E6 f4 E3 meet; each goes on its own way.
    Load({G(1, 40, "F5F4E3F6E6D3"), G(3, 20, "F5F6E6F4E3C5"), G(1, 32, "F5F6E6F4G5")});
    const TAsked a = AfterLine("F5F4E3F6E6");
    ASSERT_EQ(std::memcmp(a.Cells.data(), AfterLine("F5F6E6F4E3").Cells.data(), sizeof(a.Cells)),
              0);
    const auto rows = Moves(a);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Caption, "");
    EXPECT_EQ(rows[0].SubItems, (std::vector<std::string>{"2", "50.0%", "30.0"}));
    // In square order: D3 (19) before C5 (34).
    EXPECT_EQ(rows[1].Caption, "D3");
    EXPECT_EQ(rows[2].Caption, "C5");
    EXPECT_EQ(MoveRowSquare(rows[2]), 34);
    // White is to move: one win each way.
    EXPECT_EQ(rows[0].SideResults,
              (std::vector<std::string>{"1 (50.0%)", "0 (0.0%)", "1 (50.0%)"}));
    EXPECT_EQ(Captions(Games(a)), (std::vector<std::string>{"D3", "C5"}));
    // The move sequences keep to their own order.
    std::vector<TListRow> byLine;
    Library.ListNextMoves(Sequence("F5F4E3F6E6").data(), byLine);
    ASSERT_FALSE(byLine.empty());
    EXPECT_EQ(Count(byLine[0]), 1);
}

TEST_F(PositionTest, EachOfTheFourOrientationsFindsTheGameTurnedToMatch)
{
    const std::string line = "F5D6C3D3C4F4C5B3C2";
    Load({G(1, 36, line)});
    const TAsked base = AfterLine(line.substr(0, 10)); // after C4, F4 comes next
    for (int o = 0; o < position::OrientationCount; ++o) {
        const TAsked asked = Turned(base, o);
        const auto rows = Moves(asked);
        ASSERT_EQ(rows.size(), 2u) << o;
        EXPECT_EQ(rows[1].Caption, Label(Oriented(29, o))) << o; // F4 turned
        const auto games = Games(asked);
        ASSERT_EQ(games.size(), 1u) << o;
        EXPECT_EQ(games[0].Orientation, o);
        std::string turned;
        for (const char* m : {"F4", "C5", "B3", "C2"}) turned += Label(Oriented(Sequence(m)[0], o));
        EXPECT_EQ(games[0].Caption, turned) << o;
        // Sent to a board, the game shows the position as it was asked for.
        TGameBoard board;
        ReplayLibraryGame(*RowGame(games[0]), board, games[0].Orientation);
        board.GoToMove(5);
        EXPECT_EQ(std::memcmp(At(board).Cells.data(), asked.Cells.data(), sizeof(asked.Cells)), 0);
    }
}

TEST_F(PositionTest, ASymmetricPositionShowsEachGameInTheFirstOrientationThatFits)
{
    // The start is symmetric under all four: a game opening E6 is shown as it is, and after E6 the
    // position asked for as F5 finds it turned on the white line.
    Load({G(1, 40, "E6F4"), G(1, 30, "F5D6")});
    const auto start = Moves(AfterLine(""));
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[1].Caption, "F5");
    EXPECT_EQ(start[2].Caption, "E6");
    // E6 f4 turned on the white line is F5 d6: both games' next moves meet on D6.
    const auto afterF5 = Moves(AfterLine("F5"));
    ASSERT_EQ(afterF5.size(), 2u);
    EXPECT_EQ(Count(afterF5[0]), 2);
    EXPECT_EQ(afterF5[1].Caption, "D6");
    EXPECT_EQ(Count(afterF5[1]), 2);
    const auto games = Games(AfterLine("F5"));
    ASSERT_EQ(games.size(), 2u);
    // F5 d6 comes first in move order, as it is; E6 f4 turned.
    EXPECT_EQ(games[0].Orientation, 0);
    EXPECT_EQ(games[1].Orientation, 1);
    EXPECT_EQ(games[1].Caption, "D6");
}

TEST_F(PositionTest, AGameStopsAtAMoveTheRulesRefuse)
{
    // A1 is no legal third move: the game counts at the position before it, with no next move.
    Load({G(1, 40, "F5D6A1C3"), G(1, 20, "F5D6C3")});
    const auto rows = Moves(AfterLine("F5D6"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Count(rows[0]), 2);
    EXPECT_EQ(rows[1].Caption, "C3");
    EXPECT_EQ(Count(rows[1]), 1);
    // Sorted by moves, F5 D6 A1 comes first.
    EXPECT_EQ(Library.GetPositionIndex().PlayedMoves(0), 2);
    EXPECT_EQ(Library.GetPositionIndex().PlayedMoves(1), 3);
}

TEST_F(PositionTest, APositionNoGameReachesFindsNothing)
{
    Load({G(1, 40, "F5D6C3")});
    EXPECT_TRUE(Moves(AfterLine("F5F6")).empty());
    size_t total = 1;
    EXPECT_TRUE(Games(AfterLine("F5F6"), &total).empty());
    EXPECT_EQ(total, 0u);
    // The same discs with the other side to move are another position.
    TAsked a = AfterLine("F5D6");
    a.Side = 2;
    ASSERT_EQ(position::FromCells(a.Cells.data(), a.Side).Side, 2);
    EXPECT_TRUE(Moves(a).empty());
}

TEST_F(PositionTest, GameListsComeInPagesWithTheirTotal)
{
    std::vector<Game> games;
    for (int i = 0; i < 250; ++i) games.push_back(G(1 + i % 3, 20 + i % 30, "F5D6C3D3C4"));
    Load(games);
    const TAsked a = AfterLine("F5D6C3");
    size_t total = 0;
    EXPECT_EQ(Games(a, &total).size(), 100u);
    EXPECT_EQ(total, 250u);
    std::vector<TListRow> page;
    EXPECT_EQ(Library.ListPositionGames(a.Cells.data(), a.Side, page, 200), 250u);
    EXPECT_EQ(page.size(), 50u);
    EXPECT_EQ(Library.ListAllGames(page, 240, 20), 250u);
    EXPECT_EQ(page.size(), 10u);
    EXPECT_EQ(Library.ListCurrentGames(Sequence("F5D6").data(), page, 0, 1000), 250u);
    EXPECT_EQ(page.size(), 250u);
}

TEST(ListedCount, SaysWhenTheListIsCut)
{
    const struct {
        size_t shown, total;
        const char* text;
    } cases[] = {{100, 43846, "100 / 43,846"},
                 {43, 43, "43"},
                 {0, 0, "0"},
                 {1000, 1000000, "1,000 / 1,000,000"},
                 {200, 129703, "200 / 129,703"},
                 {999, 999, "999"}};
    for (const auto& c : cases) EXPECT_EQ(ListedCountText(c.shown, c.total), c.text) << c.text;
}

// Part of the public database, and the same questions answered by replaying every game on the
// board engine and comparing each of its positions in the four orientations.
namespace {

const std::string WthorDir = std::string(VELMORA_SHARED_DIR) + "/wthor/";

std::unique_ptr<TGameLibrary> OpenYears(const std::vector<int>& years)
{
    const TWthorFiles found = FindWthorFiles(WthorDir);
    auto lib = std::make_unique<TGameLibrary>();
    EXPECT_TRUE(lib->LoadPlayers(WthorDir + found.PlayerFile));
    EXPECT_TRUE(lib->LoadTournaments(WthorDir + found.TournamentFile));
    for (int i = 0; i < static_cast<int>(lib->GetPlayers().size()); ++i) lib->SelectPlayer(i, true);
    for (int i = 0; i < static_cast<int>(lib->GetTournaments().size()); ++i)
        lib->SelectTournament(i, true);
    for (const int y : years)
        EXPECT_TRUE(lib->LoadGames(WthorDir + "WTH_" + std::to_string(y) + ".wtb")) << y;
    lib->BuildPositionIndex();
    return lib;
}

// What the plain walk finds for one position.
struct TExpected {
    int Count = 0, Points = 0, Discs = 0, BlackWins = 0, Draws = 0;
    std::map<int, int> Next; // square in the asked orientation -> games
    std::vector<std::pair<const LibraryGame*, int>> Games; // with the orientation that fits
};

// Every game replayed on the engine; at each of its positions each asked position of that many
// discs is compared in the four orientations, the first that fits counting.
std::vector<TExpected> PlainWalk(const TGameLibrary& lib, const std::vector<TAsked>& asked,
                                 const std::function<bool(const LibraryGame&)>& keeps)
{
    std::vector<TExpected> found(asked.size());
    std::vector<int> discs(asked.size());
    for (size_t i = 0; i < asked.size(); ++i)
        discs[i] = static_cast<int>(std::count_if(asked[i].Cells.begin(), asked[i].Cells.end(),
                                                  [](int32_t c) { return c != 0; }));
    TGameBoard board;
    for (const LibraryGame& g : lib.GetGames()) {
        if (!keeps(g)) continue;
        board.NewGame(0, 0);
        for (int ply = 0;; ++ply) {
            const TAsked here = At(board);
            const bool over = board.LegalMoveCount(1) == 0 && board.LegalMoveCount(2) == 0;
            const int next = ply < 60 ? g.Moves[ply] : 255;
            const bool goesOn = next < 64 && board.CanPlay(next % 8, next / 8, board.SideToMove());
            for (size_t i = 0; i < asked.size(); ++i) {
                if (discs[i] != 4 + ply) continue;
                for (int o = 0; o < 4; ++o) {
                    const TAsked t = Turned(here, o);
                    if (t.Cells != asked[i].Cells) continue;
                    if (!over &&
                        here.Side != position::FromCells(asked[i].Cells.data(), asked[i].Side).Side)
                        break;
                    TExpected& e = found[i];
                    ++e.Count;
                    e.Points += g.BlackDiscs > 32 ? 2 : g.BlackDiscs == 32 ? 1 : 0;
                    e.Discs += g.BlackDiscs;
                    e.BlackWins += g.BlackDiscs > 32;
                    e.Draws += g.BlackDiscs == 32;
                    if (goesOn) ++e.Next[Oriented(next, o)];
                    e.Games.emplace_back(&g, o);
                    break;
                }
            }
            if (!goesOn) break;
            board.PlayMove(next % 8, next / 8, board.SideToMove());
        }
    }
    return found;
}

// Positions of games of the library at every depth, each turned by a random orientation.
std::vector<TAsked> Sample(const TGameLibrary& lib, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<TAsked> asked;
    TGameBoard board;
    const auto& games = lib.GetGames();
    while (static_cast<int>(asked.size()) < count) {
        const LibraryGame& g = games[random() % games.size()];
        const int ply = static_cast<int>(random() % 61);
        ReplayLibraryGame(g, board);
        if (ply > board.GetMoveCount()) continue;
        board.GoToMove(ply);
        asked.push_back(Turned(At(board), static_cast<int>(random() % 4)));
    }
    return asked;
}

void ExpectSame(TGameLibrary& lib, const TAsked& a, const TExpected& e, const std::string& what)
{
    std::vector<TListRow> rows;
    lib.ListPositionMoves(a.Cells.data(), a.Side, rows);
    if (e.Count == 0) {
        EXPECT_TRUE(rows.empty()) << what;
        return;
    }
    ASSERT_FALSE(rows.empty()) << what;
    EXPECT_EQ(Count(rows[0]), e.Count) << what;
    EXPECT_NEAR(std::stod(rows[0].SubItems[1]), 50.0 * e.Points / e.Count, 0.0501) << what;
    EXPECT_NEAR(std::stod(rows[0].SubItems[2]), static_cast<double>(e.Discs) / e.Count, 0.0501)
        << what;
    const int side = position::FromCells(a.Cells.data(), a.Side).Side;
    const int blackLosses = e.Count - e.BlackWins - e.Draws;
    const bool white = side == 2 || (side == 0 && a.Side == 2);
    EXPECT_EQ(Share(rows[0].SideResults.at(0)), white ? blackLosses : e.BlackWins) << what;
    EXPECT_EQ(Share(rows[0].SideResults.at(1)), e.Draws) << what;
    EXPECT_EQ(Share(rows[0].SideResults.at(2)), white ? e.BlackWins : blackLosses) << what;
    std::map<int, int> next;
    for (size_t i = 1; i < rows.size(); ++i) next[MoveRowSquare(rows[i])] = Count(rows[i]);
    EXPECT_EQ(next, e.Next) << what;

    std::vector<TListRow> games;
    EXPECT_EQ(lib.ListPositionGames(a.Cells.data(), a.Side, games, 0, e.Games.size() + 1),
              e.Games.size())
        << what;
    std::vector<std::pair<const LibraryGame*, int>> listed;
    for (const auto& r : games) listed.emplace_back(RowGame(r), r.Orientation);
    EXPECT_EQ(listed, e.Games) << what;
}

class RealPositions : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(WthorDir + "WTHOR.JOU"))
            GTEST_SKIP() << "no WTHOR database in " << WthorDir;
    }
};

} // namespace

TEST_F(RealPositions, RandomPositionsAnswerAsAPlainWalkOverEveryGameAndOrientation)
{
    auto lib = OpenYears({1983, 2023});
    std::vector<TAsked> asked = Sample(*lib, 120, 19);
    // The opening positions every game passes, in another orientation than the games'.
    for (const char* line : {"", "F5", "F5D6", "F5F6E6F4"})
        asked.push_back(Turned(AfterLine(line), 2));
    const auto expected = PlainWalk(*lib, asked, [](const LibraryGame&) { return true; });
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_GT(expected[i].Count, 0) << i;
        ExpectSame(*lib, asked[i], expected[i], "position " + std::to_string(i));
    }
}

TEST_F(RealPositions, TheFilterAnswersAsPlainFiltering)
{
    auto lib = OpenYears({1990, 2023});
    const auto& players = lib->GetPlayers();
    const auto& tournaments = lib->GetTournaments();
    auto named = [](const std::vector<TNameEntry>& table, int number, const std::string& part) {
        if (number < 0 || number >= static_cast<int>(table.size())) return part.empty();
        std::string name = table[number].Name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name.find(part) != std::string::npos;
    };
    struct TCase {
        TLibraryFilter filter;
        std::function<bool(const LibraryGame&)> keeps;
    };
    const std::vector<TCase> cases = {
        {{"tastet", TLibraryFilter::EitherColour, "", 0, 0},
         [&](const LibraryGame& g) {
             return named(players, g.BlackPlayer, "tastet") ||
                    named(players, g.WhitePlayer, "tastet");
         }},
        {{"Tastet", TLibraryFilter::BlackOnly, "", 0, 0},
         [&](const LibraryGame& g) { return named(players, g.BlackPlayer, "tastet"); }},
        {{"MARC", TLibraryFilter::WhiteOnly, "", 2000, 0},
         [&](const LibraryGame& g) {
             return named(players, g.WhitePlayer, "marc") && g.Year >= 2000;
         }},
        {{"", TLibraryFilter::EitherColour, "open", 0, 2010},
         [&](const LibraryGame& g) {
             return named(tournaments, g.Tournament, "open") && g.Year <= 2010;
         }},
        {{"", TLibraryFilter::EitherColour, "", 2023, 2023},
         [&](const LibraryGame& g) { return g.Year == 2023; }},
        {{"nobody at all", TLibraryFilter::EitherColour, "", 0, 0},
         [&](const LibraryGame&) { return false; }}};
    const std::vector<TAsked> asked = {AfterLine("F5"), AfterLine("F5D6C3"),
                                       Turned(AfterLine("F5F6E6F4"), 3)};
    for (size_t c = 0; c < cases.size(); ++c) {
        lib->SetFilter(cases[c].filter);
        const auto expected = PlainWalk(*lib, asked, cases[c].keeps);
        for (size_t i = 0; i < asked.size(); ++i)
            ExpectSame(*lib, asked[i], expected[i],
                       "case " + std::to_string(c) + " position " + std::to_string(i));
        // The lists by move sequence and of all games take the same games.
        size_t kept = 0;
        for (const auto& g : lib->GetGames()) kept += cases[c].keeps(g);
        // Every case but the last keeps some games and leaves out others.
        if (c + 1 < cases.size()) {
            EXPECT_GT(kept, 0u) << c;
            EXPECT_LT(kept, lib->GetGames().size()) << c;
        }
        std::vector<TListRow> rows;
        EXPECT_EQ(lib->ListAllGames(rows), kept) << c;
        EXPECT_EQ(rows.size(), std::min<size_t>(kept, 100)) << c;
        for (const auto& r : rows) EXPECT_TRUE(cases[c].keeps(*RowGame(r))) << c;
        size_t f5d6 = 0;
        for (const auto& g : lib->GetGames())
            f5d6 += cases[c].keeps(g) && g.Moves[0] == 37 && g.Moves[1] == 43;
        lib->ListNextMoves(Sequence("F5D6").data(), rows);
        EXPECT_EQ(rows.empty() ? 0u : static_cast<size_t>(Count(rows[0])), f5d6) << c;
        EXPECT_EQ(lib->ListCurrentGames(Sequence("F5D6").data(), rows), f5d6) << c;
    }
}

TEST_F(RealPositions, TheIndexIsTheSameBuiltOnOneThreadOrOnSeveral)
{
    auto lib = OpenYears({1983, 2003, 2023});
    position::TPositionIndex one, several;
    one.Build(lib->GetGames(), 1);
    several.Build(lib->GetGames(), 4);
    EXPECT_EQ(one.PositionCount(), several.PositionCount());
    EXPECT_EQ(one.DistinctCount(), several.DistinctCount());
    EXPECT_EQ(one.MemoryBytes(), several.MemoryBytes());
    for (const TAsked& a : Sample(*lib, 60, 3)) {
        position::TPosition p = position::FromCells(a.Cells.data(), a.Side);
        p = position::Orient(p, position::CanonicalOrientation(p));
        const auto x = one.Find(p), y = several.Find(p);
        ASSERT_GT(x.Size(), 0u);
        EXPECT_TRUE(std::equal(x.Begin, x.End, y.Begin, y.End));
    }
}

TEST_F(RealPositions, PositionsSharingAKeyAreFoundInTheSideTable)
{
    // Eight key bits give a few hundred keys a bucket, so most positions share theirs.
    auto lib = OpenYears({1983, 2023});
    const position::TPositionIndex& usual = lib->GetPositionIndex();
    position::TPositionIndex crowded, crowdedOnFour;
    crowded.Build(lib->GetGames(), 1, 8);
    crowdedOnFour.Build(lib->GetGames(), 4, 8);
    EXPECT_GT(crowded.SideTableCount(), usual.DistinctCount() / 2);
    EXPECT_EQ(crowded.DistinctCount(), usual.DistinctCount());
    EXPECT_EQ(crowded.PositionCount(), usual.PositionCount());
    std::vector<TAsked> asked = Sample(*lib, 80, 5);
    asked.push_back(AfterLine("F5F6E6F4E3C5C4")); // one no game of these years may reach
    for (const TAsked& a : asked) {
        position::TPosition p = position::FromCells(a.Cells.data(), a.Side);
        p = position::Orient(p, position::CanonicalOrientation(p));
        const auto x = usual.Find(p), y = crowded.Find(p), z = crowdedOnFour.Find(p);
        EXPECT_TRUE(std::equal(x.Begin, x.End, y.Begin, y.End));
        EXPECT_TRUE(std::equal(x.Begin, x.End, z.Begin, z.End));
    }
}
