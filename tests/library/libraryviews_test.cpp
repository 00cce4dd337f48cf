#include "library/libraryviews.h"

#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const int32_t Tags[] = {-1, 19, 29, 37, 43};

TListRow MoveRow(int tag, const char* caption, const char* count, const char* rate)
{
    return {caption, {count, rate, "32.0"}, &Tags[tag]};
}

std::vector<std::string> Captions(const std::vector<TListRow>& rows)
{
    std::vector<std::string> captions;
    for (const auto& r : rows) captions.push_back(r.Caption);
    return captions;
}

} // namespace

TEST(SortKeys, FirstClickAscendsAndEachFurtherClickOnTheColumnReverses)
{
    struct {
        int current, column, next;
    } cases[] = {{0, 2, 3}, {3, 2, -3}, {-3, 2, 3}, {3, 1, 2}, {-2, 1, 2}, {-2, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(NextSortKey(c.current, c.column), c.next) << c.current << " " << c.column;
}

TEST(SortKeys, MoveRowsReverseExactlyWhileTheTotalsRowStaysFirst)
{
    // The totals row is in the middle, and two rows tie on the count.
    std::vector<TListRow> rows = {MoveRow(1, "D3", "5", "40.0%"), MoveRow(2, "F4", "9", "60.0%"),
                                  MoveRow(0, "C3", "19", "50.0%"), MoveRow(3, "F6", "5", "55.0%")};
    SortMoveRows(rows, 3, CompareTextIgnoringCase);
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"C3", "D3", "F6", "F4"}));
    SortMoveRows(rows, -3, CompareTextIgnoringCase);
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"C3", "F4", "F6", "D3"}));
    // Equal counts keep the order they had.
    SortMoveRows(rows, -2, CompareTextIgnoringCase);
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"C3", "F4", "F6", "D3"}));
}

TEST(SortKeys, GameRowsSortByTheGivenTextOrder)
{
    LibraryGame games[3]{};
    std::vector<TListRow> rows = {
        {"", {"bob"}, &games[0]}, {"", {"Alice"}, &games[1]}, {"", {"carl"}, &games[2]}};
    SortGameRows(rows, 2, CompareTextIgnoringCase);
    EXPECT_EQ(rows[0].Data, &games[1]);
    EXPECT_EQ(rows[2].Data, &games[2]);
    // Descending with a comparison that reverses the alphabet: back to a, b, c.
    SortGameRows(rows, -2, [](const std::string& a, const std::string& b) {
        return CompareTextIgnoringCase(b, a);
    });
    EXPECT_EQ(rows[0].Data, &games[1]);
}

TEST(ShownSequence, HoldsTheMovesUpToThePositionShown)
{
    TGameBoard board;
    board.NewGame(0, 0);
    EXPECT_EQ(ShownMoveSequence(board), std::vector<int32_t>{-1});
    for (const char* m : {"F5", "d6", "C3"}) fixtures::Play(board, m);
    board.GoBack();
    EXPECT_EQ(ShownMoveSequence(board), (std::vector<int32_t>{37, 43, -1}));
}

TEST(ShownSequence, OnlyMoveRowsAfterTheTotalsRowOfferASquare)
{
    const std::vector<TListRow> rows = {MoveRow(0, "F5", "3", "50.0%"),
                                        MoveRow(2, "F4", "2", "50.0%")};
    EXPECT_TRUE(OffersMove(rows, 29));
    EXPECT_FALSE(OffersMove(rows, 19));
    EXPECT_FALSE(OffersMove(rows, -1)); // the totals row's tag, and a click off the board
    EXPECT_FALSE(OffersMove({rows[0]}, 29));
    EXPECT_FALSE(OffersMove({}, 29));
}

TEST(NameLists, SortedRowsKnowTheirNumbersAndEqualNamesKeepFileOrder)
{
    const std::vector<TNameEntry> names = {{"bob"}, {"Alice"}, {"carl"}, {"alice"}, {""}};
    EXPECT_EQ(NameOrder(names, CompareTextIgnoringCase), (std::vector<int32_t>{4, 1, 3, 0, 2}));
    EXPECT_TRUE(NameOrder({}, CompareTextIgnoringCase).empty());
}

TEST(NameLists, ASelectionChoosesExactlyItsRowsAndNoneChoosesEveryRow)
{
    const std::vector<int32_t> order = {2, 0, 1};
    std::vector<std::pair<int, bool>> calls;
    const auto record = [&](int number, bool chosen) { calls.emplace_back(number, chosen); };

    ApplyNameSelection(order, {false, true, false}, record);
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{2, false}, {0, true}, {1, false}}));
    calls.clear();
    ApplyNameSelection(order, {false, false, false}, record);
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, true}}));
}

TEST(NameLists, FilesLoadInRowOrderSelectedOnesOrAll)
{
    const std::vector<std::string> files = {"a.wtb", "b.wtb", "c.wtb"};
    EXPECT_EQ(FilesToLoad(files, {true, false, true}),
              (std::vector<std::string>{"a.wtb", "c.wtb"}));
    EXPECT_EQ(FilesToLoad(files, {false, false, false}), files);
    EXPECT_TRUE(FilesToLoad({}, {}).empty());
}
