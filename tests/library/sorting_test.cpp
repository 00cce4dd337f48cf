#include "library/gamelibrary.h"
#include "tests/library/wthor_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tags as the library hands them out: a square index, or -1 for the totals row.
const int32_t Tags[] = {-1, 19, 29, 37, 43, 44};

TListRow MoveRow(int tag, const char* caption, const char* count, const char* rate,
                 const char* average)
{
    return {caption, {count, rate, average}, &Tags[tag]};
}

std::vector<std::string> Captions(const std::vector<TListRow>& rows)
{
    std::vector<std::string> captions;
    for (const auto& r : rows) captions.push_back(r.Caption);
    return captions;
}

template <class Compare>
std::vector<std::string> Sorted(std::vector<TListRow> rows, int key, Compare compare)
{
    std::sort(rows.begin(), rows.end(), [&](const TListRow& a, const TListRow& b) {
        return compare(a, b, key, CompareTextIgnoringCase) < 0;
    });
    return Captions(rows);
}

std::vector<std::string> SortedMoves(const std::vector<TListRow>& rows, int key)
{
    return Sorted(rows, key, CompareMoveRows);
}

// Rates 0.2 apart and averages 0.1 apart: a truncated difference would call them equal.
const std::vector<TListRow> MoveRows = {
    MoveRow(1, "D3", "7", "50.1%", "34.0"),
    MoveRow(2, "F4", "12", "50.3%", "33.9"),
    MoveRow(0, "F5", "30", "49.0%", "33.0"),
    MoveRow(3, "C5", "11", "100.0%", "34.1"),
};

} // namespace

TEST(MoveRowOrder, TheTotalsRowStaysFirstInBothDirections)
{
    struct {
        int key;
        std::vector<std::string> order;
    } cases[] = {
        {-2, {"F5", "F4", "C5", "D3"}}, // the window's default: most games first
        {2, {"F5", "D3", "C5", "F4"}},  {3, {"F5", "D3", "F4", "C5"}},
        {-3, {"F5", "C5", "F4", "D3"}}, {4, {"F5", "F4", "D3", "C5"}},
        {-4, {"F5", "C5", "D3", "F4"}}, {1, {"F5", "C5", "D3", "F4"}},
        {-1, {"F5", "F4", "D3", "C5"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SortedMoves(MoveRows, c.key), c.order) << c.key;
}

TEST(MoveRowOrder, ColumnsBeyondTheFourCompareEqual)
{
    EXPECT_EQ(CompareMoveRows(MoveRows[0], MoveRows[1], 5), 0);
    EXPECT_EQ(CompareMoveRows(MoveRows[0], MoveRows[1], 0), 0);
    EXPECT_EQ(CompareMoveRows(MoveRows[2], MoveRows[1], 5), -1);
    EXPECT_EQ(CompareMoveRows(MoveRows[1], MoveRows[2], -2), 1);
}

TEST(MoveRowOrder, RowsOfAQuerySortByRateBothWays)
{
    wthorfix::TempFolder folder;
    TGameLibrary lib;
    ASSERT_TRUE(lib.LoadPlayers(folder.Write("Wthor.jou", wthorfix::NameFile({"a", "b"}, 20))));
    ASSERT_TRUE(lib.LoadTournaments(folder.Write("Wthor.trn", wthorfix::NameFile({"t"}, 26))));
    lib.SelectPlayer(0, true);
    lib.SelectTournament(0, true);
    std::vector<wthorfix::Game> games;
    for (const auto& [line, discs] : std::vector<std::pair<std::string, int>>{
             {"F5D6", 40}, {"F5D6", 20}, {"F5F6", 64}, {"F5F4", 0}, {"F5F4", 33}, {"F5F4", 32}})
        games.push_back({0, 0, 1, discs, wthorfix::StoredLine(line)});
    ASSERT_TRUE(lib.LoadGames(folder.Write("g.wtb", wthorfix::GameFile(games, 2000))));
    std::vector<TListRow> rows;
    lib.ListNextMoves(wthorfix::Sequence("F5").data(), rows);
    // D6 (2 + 0) / 2 and F4 (0 + 2 + 1) / 3 both give 50.0%, F6 100.0%.
    EXPECT_EQ(SortedMoves(rows, -2), (std::vector<std::string>{"F5", "F4", "D6", "F6"}));
    EXPECT_EQ(SortedMoves(rows, -3).at(1), "F6");
    EXPECT_EQ(SortedMoves(rows, 3).back(), "F6");
}

namespace {

std::vector<TListRow> QueryGames(TGameLibrary& lib, wthorfix::TempFolder& folder)
{
    EXPECT_TRUE(lib.LoadPlayers(
        folder.Write("Wthor.jou", wthorfix::NameFile({"beta", "Alpha", "gamma"}, 20))));
    EXPECT_TRUE(
        lib.LoadTournaments(folder.Write("Wthor.trn", wthorfix::NameFile({"Open", "cup"}, 26))));
    for (int i = 0; i < 3; ++i) lib.SelectPlayer(i, true);
    for (int i = 0; i < 2; ++i) lib.SelectTournament(i, true);
    EXPECT_TRUE(lib.LoadGames(
        folder.Write("a.wtb", wthorfix::GameFile({{0, 0, 1, 40, wthorfix::StoredLine("F5D6")},
                                                  {1, 2, 0, 9, wthorfix::StoredLine("F5F6")}},
                                                 1990))));
    EXPECT_TRUE(lib.LoadGames(folder.Write(
        "b.wtb", wthorfix::GameFile({{0, 1, 2, 33, wthorfix::StoredLine("F5F4")}}, 1985))));
    std::vector<TListRow> rows;
    lib.ListCurrentGames(wthorfix::Sequence("F5").data(), rows);
    return rows; // F4 Alpha-gamma 33 Open 1985, D6 beta-Alpha 40 Open 1990, F6 gamma-beta 9 cup
                 // 1990
}

} // namespace

TEST(GameRowOrder, EveryColumnSortsBothWays)
{
    wthorfix::TempFolder folder;
    TGameLibrary lib;
    const auto rows = QueryGames(lib, folder);
    ASSERT_EQ(Captions(rows), (std::vector<std::string>{"F4", "D6", "F6"}));
    struct {
        int key;
        std::vector<std::string> order;
    } cases[] = {
        {1, {"D6", "F4", "F6"}},  {-1, {"F6", "F4", "D6"}}, {2, {"F4", "D6", "F6"}},
        {-2, {"F6", "D6", "F4"}}, // black: Alpha, beta, gamma ignoring case
        {3, {"D6", "F6", "F4"}},  // white: Alpha, beta, gamma
        {4, {"F6", "F4", "D6"}},  {-4, {"D6", "F4", "F6"}}, // black's discs 9, 33, 40
        {5, {"F6", "F4", "D6"}},                            // tournament: cup, then Open twice
        {6, {"F4", "D6", "F6"}},  {-6, {"D6", "F6", "F4"}}, // years 1985, 1990, 1990
    };
    auto stable = [](std::vector<TListRow> r, int key) {
        std::stable_sort(r.begin(), r.end(), [&](const TListRow& a, const TListRow& b) {
            return CompareGameRows(a, b, key) < 0;
        });
        return Captions(r);
    };
    for (const auto& c : cases) EXPECT_EQ(stable(rows, c.key), c.order) << c.key;
    EXPECT_EQ(CompareGameRows(rows[0], rows[1], 7), 0);
}

TEST(GameRowOrder, TextColumnsUseTheGivenComparison)
{
    wthorfix::TempFolder folder;
    TGameLibrary lib;
    const auto rows = QueryGames(lib, folder);
    int calls = 0;
    const TTextCompare reversed = [&](const std::string& a, const std::string& b) {
        ++calls;
        return b.compare(a);
    };
    EXPECT_GT(CompareGameRows(rows[0], rows[1], 2, reversed), 0); // "Alpha" against "beta"
    EXPECT_EQ(calls, 1);
    EXPECT_LT(CompareGameRows(rows[0], rows[1], 4, reversed), 0)
        << "the score column reads the games";
    EXPECT_EQ(calls, 1);
}

TEST(MoveSort, TheSideToMovesResultsSortByTheirShare)
{
    // The shares order the rows, not the counts before them; the totals row stays first.
    auto row = [](int tag, const char* caption, const char* wins, const char* draws,
                  const char* losses) {
        TListRow r = MoveRow(tag, caption, "10", "50.0%", "32.0");
        r.SideResults = {wins, draws, losses};
        return r;
    };
    const std::vector<TListRow> rows = {row(0, "", "9 (45.0%)", "2 (10.0%)", "9 (45.0%)"),
                                        row(1, "D3", "8 (80.0%)", "0 (0.0%)", "2 (20.0%)"),
                                        row(2, "F4", "9 (30.0%)", "3 (10.0%)", "18 (60.0%)"),
                                        row(3, "F5", "1 (50.0%)", "1 (50.0%)", "0 (0.0%)")};
    EXPECT_EQ(SortedMoves(rows, 5), (std::vector<std::string>{"", "F4", "F5", "D3"}));
    EXPECT_EQ(SortedMoves(rows, -5), (std::vector<std::string>{"", "D3", "F5", "F4"}));
    EXPECT_EQ(SortedMoves(rows, -6), (std::vector<std::string>{"", "F5", "F4", "D3"}));
    EXPECT_EQ(SortedMoves(rows, 7), (std::vector<std::string>{"", "F5", "D3", "F4"}));
}
