#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The first position of the shared endgame suite, as that file writes it.
const std::string Suite12 = "--XXXXX--OOOXX-O-OOOXXOO-OXOOOXOOXXXOOXO--XOXOOO-XXXOOOO-OOOOOX-";

std::string Perfect(char fill)
{
    return std::string(100, fill);
}

// A 10 x 10 board with '#' on the given cells of an otherwise empty board.
std::string WithRemoved(const std::vector<int>& cells)
{
    std::string board = Perfect('-');
    for (int i : cells) board[i] = '#';
    return board;
}

std::vector<int> OctoCorners()
{
    std::vector<int> cells;
    for (int i = 0; i < 100; ++i)
        if (TGameBoard::IsRemovedOctoCell(i)) cells.push_back(i);
    return cells;
}

struct TAccepted {
    std::string Text;
    int Variant;
    int Side;
};

} // namespace

TEST(BoardString, AcceptedLines)
{
    const std::string dots = std::string(27, '.') + "OX......XO" + std::string(27, '.');
    const std::vector<TAccepted> cases = {
        {Suite12 + " X", 0, 1},                  // the endgame suite's board and side
        {Suite12 + "\tO", 0, 2},                 // a tab between them
        {Suite12 + "X", 0, 1},                   // the side written straight after the cells
        {Suite12 + " X;", 0, 1},                 // OBF
        {Suite12 + " O ; id 7, best +18", 0, 2}, // OBF with its comment
        {"  " + Suite12 + " X;\r\n", 0, 1},      // blanks and a line end around it
        {dots + " O", 0, 2},                     // '.' for empty squares
        {Perfect('-') + " X", 1, 1},             // a 10 x 10 board without removed cells
        {Perfect('O') + "X;", 1, 1},
        {WithRemoved(OctoCorners()) + " O;", 2, 2},
    };
    for (const TAccepted& c : cases) {
        TBoardText board;
        ASSERT_TRUE(ParseBoardText(c.Text, board)) << c.Text;
        EXPECT_EQ(board.Variant, c.Variant) << c.Text;
        EXPECT_EQ(board.SideToMove, c.Side) << c.Text;
    }
}

TEST(BoardString, CellsReadRowByRowFromTheTopLeft)
{
    TBoardText board;
    ASSERT_TRUE(ParseBoardText(Suite12 + " X", board));
    const auto expected = fixtures::Cells(Suite12);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(board.Cells[i], expected[i]) << i;
    EXPECT_EQ(board.Cells[fixtures::Sq("c1")], 1);
    EXPECT_EQ(board.Cells[fixtures::Sq("b2")], 2);
    EXPECT_EQ(board.Cells[fixtures::Sq("a1")], 0);

    ASSERT_TRUE(ParseBoardText(WithRemoved(OctoCorners()) + " X", board));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(board.Cells[i], TGameBoard::IsRemovedOctoCell(i) ? -1 : 0) << i;
}

TEST(BoardString, RefusedLinesLeaveTheResultAlone)
{
    std::vector<int> elevenCorners = OctoCorners();
    elevenCorners.pop_back();
    std::vector<int> cornersAndCentre = OctoCorners();
    cornersAndCentre.push_back(45);
    const std::vector<std::string> cases = {
        "",
        "   ",
        Suite12,                              // no side to move
        Suite12 + " ",                        // blanks instead of it
        Suite12 + " Z",                       // not a side
        Suite12 + " x",                       // lower case is not a side
        Suite12 + " XO",                      // two sides
        Suite12 + " X extra",                 // text after the side without ';'
        Suite12.substr(1) + " X",             // 63 cells
        Suite12 + "- X",                      // 65 cells
        Suite12.substr(0, 63) + "# X",        // '#' on the 8 x 8 board
        Suite12.substr(0, 63) + "x X",        // a letter that is no cell
        "F5d6C3d3",                           // a transcript
        "board " + Suite12 + " X",            // text before the board
        Perfect('-'),                         // 100 cells without a side
        Perfect('-').substr(1) + " X",        // 99 cells
        WithRemoved({0}) + " X",              // one removed corner cell only
        WithRemoved(elevenCorners) + " X",    // a corner cell missing
        WithRemoved(cornersAndCentre) + " X", // '#' off the corners
    };
    for (const std::string& text : cases) {
        TBoardText board;
        board.Variant = 7;
        board.SideToMove = 9;
        board.Cells[0] = 5;
        EXPECT_FALSE(ParseBoardText(text, board)) << text;
        EXPECT_EQ(board.Variant, 7) << text;
        EXPECT_EQ(board.SideToMove, 9) << text;
        EXPECT_EQ(board.Cells[0], 5) << text;
    }
}

TEST(BoardString, FormatWritesTheObfLine)
{
    TBoardText board;
    ASSERT_TRUE(ParseBoardText(Suite12 + "O", board));
    EXPECT_EQ(FormatBoardText(board), Suite12 + " O;");
    const std::string dots = std::string(27, '.') + "OX......XO" + std::string(27, '.');
    ASSERT_TRUE(ParseBoardText(dots + " X", board));
    EXPECT_EQ(FormatBoardText(board),
              std::string(27, '-') + "OX------XO" + std::string(27, '-') + " X;");
}

// Positions of random games on all three boards: formatting and reading again gives the same
// board, variant and side.
TEST(BoardString, RoundTripOfPlayedPositions)
{
    std::mt19937 random(15);
    for (int variant = 0; variant < 3; ++variant) {
        TGameBoard engine;
        engine.NewGame(variant, 0);
        const int w = engine.GetWidth();
        for (int step = 0; step < 20000 && !engine.IsGameOver(); ++step) {
            const int s = int(random() % (w * engine.GetHeight()));
            engine.PlayMove(s % w, s / w, engine.SideToMove());
        }
        ASSERT_GT(engine.GetMoveCount(), 10) << variant;
        for (int n = 0; n <= engine.GetMoveCount(); n += 3) {
            const TBoardText board = BoardTextAt(engine, n);
            TBoardText again;
            const std::string line = FormatBoardText(board);
            ASSERT_TRUE(ParseBoardText(line, again)) << line;
            EXPECT_EQ(again.Variant, variant) << line;
            EXPECT_EQ(again.SideToMove, engine.SideToMoveAt(n)) << line;
            for (int i = 0; i < w * engine.GetHeight(); ++i)
                ASSERT_EQ(again.Cells[i], engine.CellAt(n, i % w, i / w)) << line << " " << i;
        }
    }
}
