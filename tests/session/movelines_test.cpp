#include "engine/gameboard.h"
#include "session/movelines.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

using fixtures::Cells;

namespace {

std::vector<std::string> Texts(const TGameBoard& b)
{
    std::vector<std::string> texts;
    int index = 0;
    for (const auto& line : BuildMoveLines(b)) {
        switch (line.LineKind) {
        case TMoveLine::Start:
            texts.push_back(StartLineText());
            break;
        case TMoveLine::Move:
            texts.push_back(MoveLineText(index, SquareLabel(b, line.Square, line.Colour)));
            break;
        case TMoveLine::Pass:
            texts.push_back(PassLineText(index));
            break;
        }
        ++index;
    }
    return texts;
}

} // namespace

TEST(MoveLines, NumbersCountMovesAndPasses)
{
    EXPECT_EQ(MoveLineText(1, "F5"), " 1: F5");
    EXPECT_EQ(MoveLineText(10, "C3"), "10: C3");
    EXPECT_EQ(PassLineText(12), "12:パス");
    EXPECT_EQ(PassLineText(3), " 3:パス");

    // Black A1, white passes, black F6 ends the game: no pass line after the last move.
    TGameBoard b;
    const auto cells = Cells(".OX....."
                             "........"
                             "........"
                             "........"
                             "........"
                             "......OX"
                             "........"
                             "........");
    b.LoadBoard(0, cells.data(), 1);
    b.PlayMove(0, 0, 1);
    b.PlayMove(5, 5, 1);
    const std::vector<std::string> expected = {"開始", " 1: A1", " 2:パス", " 3: F6"};
    EXPECT_EQ(Texts(b), expected);
    const auto lines = BuildMoveLines(b);
    EXPECT_EQ(lines[1].Position, 1);
    EXPECT_EQ(lines[2].Position, 1);
    EXPECT_EQ(lines[3].Position, 2);
}

TEST(MoveLines, LabelsFollowTheMoversColour)
{
    TGameBoard b;
    b.NewGame(1, 0);
    b.PlayMove(4, 3, 1); // E4
    b.PlayMove(3, 3, 2); // d4
    const std::vector<std::string> expected = {"開始", " 1: E4", " 2: d4"};
    EXPECT_EQ(Texts(b), expected);
    EXPECT_EQ(SquareLabel(b, 99, 2), "j10");
    EXPECT_EQ(SquareLabel(b, 100, 2), "");
}
