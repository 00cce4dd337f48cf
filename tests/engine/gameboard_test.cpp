#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using fixtures::Cells;
using fixtures::Play;
using fixtures::Sq;

namespace {

std::set<int> LegalSquares(const TGameBoard& b, int colour)
{
    std::set<int> squares;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            if (b.CanPlay(x, y, colour)) squares.insert(y * b.GetWidth() + x);
    return squares;
}

std::set<int> Squares(std::initializer_list<const char*> labels, int width)
{
    std::set<int> s;
    for (const char* l : labels) s.insert(Sq(l, width));
    return s;
}

} // namespace

TEST(GameBoard, NewEngineHoldsAnEmptyFinishedStandardBoard)
{
    TGameBoard b;
    EXPECT_EQ(b.GetVariant(), 0);
    EXPECT_EQ(b.GetSetup(), -1);
    EXPECT_EQ(b.GetStartEmpties(), 64);
    EXPECT_TRUE(b.IsGameOver());
    // ...and still lets the centre be filled from there.
    EXPECT_EQ(b.PlayMove(3, 3, 1), 1);
}

struct SetupCase {
    int variant, setup;
    int empties, black, white;
    std::vector<const char*> blackSquares, whiteSquares;
};

TEST(GameBoard, SetupsPlaceTheirCentreDiscs)
{
    const SetupCase cases[] = {
        {0, 0, 60, 2, 2, {"E4", "D5"}, {"D4", "E5"}},
        {0, 1, 60, 2, 2, {"D4", "E4"}, {"D5", "E5"}},
        {0, 2, 64, 0, 0, {}, {}},
        {1, 0, 96, 2, 2, {"F5", "E6"}, {"E5", "F6"}},
        {1, 1, 96, 2, 2, {"E5", "F5"}, {"E6", "F6"}},
        {1, 2, 100, 0, 0, {}, {}},
        {2, 0, 84, 2, 2, {"F5", "E6"}, {"E5", "F6"}},
        {2, 1, 84, 2, 2, {"E5", "F5"}, {"E6", "F6"}},
        {2, 2, 88, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " setup " << c.setup);
        TGameBoard b;
        b.NewGame(c.variant, c.setup);
        const int w = b.GetWidth();
        EXPECT_EQ(w, c.variant == 0 ? 8 : 10);
        EXPECT_EQ(b.GetStartEmpties(), c.empties);
        EXPECT_EQ(b.DiscCount(1), c.black);
        EXPECT_EQ(b.DiscCount(2), c.white);
        EXPECT_EQ(b.SideToMove(), 1);
        EXPECT_FALSE(b.IsGameOver());
        for (const char* s : c.blackSquares) EXPECT_EQ(b.CellAt(0, Sq(s, w) % w, Sq(s, w) / w), 1);
        for (const char* s : c.whiteSquares) EXPECT_EQ(b.CellAt(0, Sq(s, w) % w, Sq(s, w) / w), 2);
        int removed = 0;
        for (int i = 0; i < w * w; ++i) removed += b.CellAt(0, i % w, i / w) == -1;
        EXPECT_EQ(removed, c.variant == 2 ? 12 : 0);
    }
}

TEST(GameBoard, FirstMovesOfTheCrossStart)
{
    TGameBoard b;
    b.NewGame(0, 0);
    EXPECT_EQ(LegalSquares(b, 1), Squares({"D3", "C4", "F5", "E6"}, 8));
    EXPECT_EQ(b.LegalMoveCount(1), 4);
    EXPECT_EQ(Play(b, "F5"), 2);
    EXPECT_EQ(b.DiscCount(1), 4);
    EXPECT_EQ(b.DiscCount(2), 1);
    EXPECT_EQ(b.SideToMove(), 2);

    for (int variant : {1, 2}) {
        TGameBoard t;
        t.NewGame(variant, 0);
        EXPECT_EQ(LegalSquares(t, 1), Squares({"E4", "D5", "G6", "F7"}, 10)) << variant;
    }
}

TEST(GameBoard, RefusedMovesChangeNothing)
{
    TGameBoard b;
    b.NewGame(2, 0);
    const std::string octoRemoved[] = {"A1", "B1",  "A2",  "I1", "J1",  "J2",
                                       "A9", "A10", "B10", "J9", "I10", "J10"};
    for (const auto& label : octoRemoved) {
        const int s = Sq(label, 10);
        EXPECT_EQ(b.PlayMove(s % 10, s / 10, 1), 0) << label;
        EXPECT_EQ(b.SquareAt(28 + (s % 10) * 28 + 5, 28 + (s / 10) * 28 + 5), -1) << label;
    }
    // Occupied, flipping nothing, off the board.
    const int refused[][2] = {{4, 4}, {0, 5}, {-1, 3}, {10, 3}, {3, 10}};
    for (const auto& m : refused) EXPECT_EQ(b.PlayMove(m[0], m[1], 1), 0);
    EXPECT_EQ(b.GetMoveCount(), 0);
    EXPECT_EQ(b.DiscCount(1), 2);
}

TEST(GameBoard, SquareAtMapsPixelsOfTheDrawnImage)
{
    TGameBoard b;
    b.NewGame(0, 0);
    b.SetMargins(28, 28);
    b.SetCellSize(28, 28);
    const struct {
        int px, py, square;
    } cases[] = {
        {28, 28, 0},   {55, 55, 0}, {56, 28, 1},    {251, 251, 63}, {27, 100, -1},
        {100, 27, -1}, {0, 0, -1},  {252, 100, -1}, {100, 252, -1}, {-30, -30, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(b.SquareAt(c.px, c.py), c.square) << c.px << "," << c.py;
    b.SetCellSize(16, 16);
    b.SetMargins(16, 16);
    EXPECT_EQ(b.SquareAt(16 + 16 * 5 + 1, 16 + 16 * 4 + 15), 4 * 8 + 5);
}

TEST(GameBoard, OriginalStartPlacesFourDiscsInTheCentre)
{
    TGameBoard b;
    b.NewGame(0, 2);
    EXPECT_EQ(b.PlayMove(2, 2, 1), 0); // outside the centre block
    const int placements[][2] = {{4, 4}, {3, 3}, {3, 4}, {4, 3}};
    int expectedSide = 1;
    for (const auto& p : placements) {
        EXPECT_EQ(b.SideToMove(), expectedSide);
        EXPECT_EQ(b.PlayMove(p[0], p[1], b.SideToMove()), 1);
        expectedSide = 3 - expectedSide;
    }
    EXPECT_EQ(b.DiscCount(1), 2);
    EXPECT_EQ(b.DiscCount(2), 2);
    EXPECT_EQ(b.SideToMove(), 1);
    // Black on E5 and D5, white on D4 and E4: the fifth move follows the normal rule.
    EXPECT_EQ(b.PlayMove(2, 5, 1), 0); // C6 flips nothing here
    EXPECT_EQ(LegalSquares(b, 1), Squares({"C3", "D3", "E3", "F3"}, 8));
    EXPECT_EQ(Play(b, "E3"), 2);
    EXPECT_EQ(b.GetMoveString(), "E5d4D5e4E3");
}

TEST(GameBoard, MoveFlippingInSeveralDirections)
{
    TGameBoard b;
    const auto cells = Cells("X.X.X..."
                             ".OOO...."
                             "XO.OX..."
                             ".OOO...."
                             "X.X.X..."
                             "........"
                             "........"
                             "........");
    b.LoadBoard(0, cells.data(), 1);
    EXPECT_EQ(b.PlayMove(2, 2, 1), 9);
    EXPECT_EQ(b.DiscCount(1), 8 + 9);
    EXPECT_EQ(b.DiscCount(2), 0);
    EXPECT_TRUE(b.IsGameOver());
}

TEST(GameBoard, PassAndGameEnd)
{
    // After black's A1 white has no move and black plays on.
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
    EXPECT_EQ(b.SideToMove(), 1);
    EXPECT_EQ(b.PlayMove(0, 0, 1), 2);
    EXPECT_EQ(b.SideToMove(), 1);
    EXPECT_FALSE(b.IsGameOver());
    EXPECT_EQ(b.PlayMove(5, 5, 1), 2);
    EXPECT_TRUE(b.IsGameOver());
    EXPECT_EQ(b.GetMoveString(), "A1F6"); // no mark for the pass
    b.GoBack();
    EXPECT_FALSE(b.IsGameOver());
    b.GoLast();
    EXPECT_TRUE(b.IsGameOver());
}

TEST(GameBoard, LoadBoardChoosesWhoMoves)
{
    const auto onlyWhiteMoves = Cells("OX......"
                                      "........"
                                      "........"
                                      "........"
                                      "........"
                                      "........"
                                      "........"
                                      "........");
    const auto nobodyMoves = Cells("XX......"
                                   "........"
                                   "........"
                                   "........"
                                   "........"
                                   "........"
                                   "........"
                                   "......OO");
    const auto empty = Cells("");
    struct {
        const std::array<int32_t, 100>* cells;
        int preferred, side;
        bool over, placement;
    } cases[] = {
        {&onlyWhiteMoves, 1, 2, false, false},
        {&onlyWhiteMoves, 2, 2, false, false},
        {&nobodyMoves, 2, 2, true, false},
        {&empty, 1, 1, true, true},
    };
    for (const auto& c : cases) {
        TGameBoard b;
        b.LoadBoard(0, c.cells->data(), c.preferred);
        EXPECT_EQ(b.GetSetup(), -1);
        EXPECT_EQ(b.SideToMove(), c.side);
        EXPECT_EQ(b.IsGameOver(), c.over);
        if (c.placement) {
            EXPECT_EQ(b.PlayMove(0, 0, 1), 0);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(b.PlayMove(3 + i % 2, 3 + i / 2, b.SideToMove()), 1);
            EXPECT_FALSE(b.IsGameOver());
        }
    }
}

TEST(GameBoard, LoadBoardCountsAndCleansTheGivenCells)
{
    auto cells = Cells("");
    cells[44] = 1;
    cells[45] = 2;
    cells[54] = 2;
    cells[55] = 1;
    cells[0] = 1;  // an Octo corner: removed whatever it held
    cells[33] = 7; // not a cell value: taken as empty
    TGameBoard b;
    b.LoadBoard(2, cells.data(), 1);
    EXPECT_EQ(b.CellAt(0, 0, 0), -1);
    EXPECT_EQ(b.CellAt(0, 3, 3), 0);
    EXPECT_EQ(b.DiscCount(1), 2);
    EXPECT_EQ(b.DiscCount(2), 2);
    EXPECT_EQ(b.GetStartEmpties(), 84);
    uint8_t bytes[100];
    b.GetStartBoard(bytes);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[45], 2);
}

TEST(GameBoard, UnknownVariantKeepsTheGame)
{
    TGameBoard b;
    b.NewGame(1, 0);
    Play(b, "E4");
    b.NewGame(3, 0);
    b.LoadBoard(-1, Cells("").data(), 1);
    EXPECT_EQ(b.GetVariant(), 1);
    EXPECT_EQ(b.GetMoveCount(), 1);
}

TEST(GameRecord, NavigationClampsAndKeepsTheRecord)
{
    TGameBoard b;
    b.NewGame(0, 0);
    for (const char* m : {"F5", "D6", "C3", "D3", "C4"}) ASSERT_GT(Play(b, m), 0);
    b.GoStart();
    b.GoBack();
    EXPECT_EQ(b.GetCurrent(), 0);
    b.GoLast();
    b.GoForward();
    EXPECT_EQ(b.GetCurrent(), 5);
    b.GoToMove(-5);
    EXPECT_EQ(b.GetCurrent(), 0);
    b.GoToMove(1000);
    EXPECT_EQ(b.GetCurrent(), 5);
    b.GoToMove(2);
    EXPECT_EQ(b.DiscCount(1), 3);
    EXPECT_EQ(b.DiscCount(2), 3);
    EXPECT_EQ(b.GetMoveCount(), 5);
    EXPECT_EQ(b.GetMoveString(), "F5d6C3d3C4");
}

TEST(GameRecord, PlayingAtAnEarlierPositionCutsTheContinuation)
{
    TGameBoard b;
    b.NewGame(0, 0);
    for (const char* m : {"F5", "D6", "C3", "D3", "C4"}) ASSERT_GT(Play(b, m), 0);
    b.GoToMove(2);
    EXPECT_GT(Play(b, "C5"), 0);
    EXPECT_EQ(b.GetMoveCount(), 3);
    b.GoStart();
    b.GoLast();
    EXPECT_EQ(b.GetCurrent(), 3);
    EXPECT_EQ(b.GetMoveString(), "F5d6C5");

    b.GoToMove(1);
    EXPECT_GT(Play(b, "D6"), 0); // the same move again: the record ends there
    EXPECT_EQ(b.GetMoveCount(), 2);
    EXPECT_EQ(b.GetMoveString(), "F5d6");
}

TEST(GameRecord, EmptyRecordHasAnEmptyMoveString)
{
    TGameBoard b;
    b.NewGame(1, 1);
    EXPECT_EQ(b.GetMoveString(), "");
}

TEST(Transform, CrossStartAndFirstMove)
{
    const struct {
        int kind;
        const char* image;
    } cases[] = {{0, "E6"}, {1, "D3"}, {2, "C4"}, {7, "C4"}};
    for (const auto& c : cases) {
        TGameBoard b;
        b.NewGame(0, 0);
        TGameBoard untouched;
        untouched.NewGame(0, 0);
        b.Transform(c.kind);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(b.CellAt(0, i % 8, i / 8), untouched.CellAt(0, i % 8, i / 8));
        Play(b, "F5");
        b.Transform(c.kind);
        EXPECT_EQ(b.MoveAt(0), Sq(c.image)) << c.kind;
        EXPECT_EQ(b.GetSetup(), 0);
        TGameBoard direct;
        direct.NewGame(0, 0);
        Play(direct, c.image);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(b.CellAt(1, i % 8, i / 8), direct.CellAt(1, i % 8, i / 8));
    }
}

TEST(Transform, TwiceGivesBackTheRecordAndKeepsCountsAndSides)
{
    for (int variant : {0, 1, 2}) {
        for (int kind : {0, 1, 2}) {
            TGameBoard b;
            b.NewGame(variant, 0);
            // A few moves, always the first legal one.
            for (int k = 0; k < 12; ++k) {
                const int w = b.GetWidth();
                for (int s = 0; s < w * w; ++s)
                    if (b.PlayMove(s % w, s / w, b.SideToMove()) > 0) break;
            }
            TGameBoard copy;
            copy.NewGame(variant, 0);
            for (int n = 0; n < b.GetMoveCount(); ++n)
                copy.PlayMove(b.MoveAt(n) % b.GetWidth(), b.MoveAt(n) / b.GetWidth(),
                              copy.SideToMove());
            b.GoToMove(5);
            b.Transform(kind);
            EXPECT_EQ(b.GetCurrent(), 5);
            for (int n = 0; n <= b.GetMoveCount(); ++n) {
                EXPECT_EQ(b.SideToMoveAt(n), copy.SideToMoveAt(n));
                EXPECT_EQ(b.DiscCountAt(n, 1), copy.DiscCountAt(n, 1));
                EXPECT_EQ(b.DiscCountAt(n, 2), copy.DiscCountAt(n, 2));
                if (variant == 2) {
                    for (int i : {0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99})
                        EXPECT_EQ(b.CellAt(n, i % 10, i / 10), -1);
                }
            }
            b.Transform(kind);
            for (int n = 0; n <= b.GetMoveCount(); ++n) {
                if (n < b.GetMoveCount()) {
                    EXPECT_EQ(b.MoveAt(n), copy.MoveAt(n));
                }
                for (int i = 0; i < b.GetWidth() * b.GetWidth(); ++i)
                    ASSERT_EQ(b.CellAt(n, i % b.GetWidth(), i / b.GetWidth()),
                              copy.CellAt(n, i % b.GetWidth(), i / b.GetWidth()));
            }
        }
    }
}

TEST(Transform, ParallelStartBecomesAGivenBoard)
{
    // A mirrored Parallel game no longer starts from the Parallel position, so it is kept as a
    // game from a given board; replayed from that board its moves stay legal.
    for (int kind : {0, 1, 2}) {
        TGameBoard b;
        b.NewGame(0, 1);
        const int first = *LegalSquares(b, 1).begin();
        ASSERT_GT(b.PlayMove(first % 8, first / 8, 1), 0);
        b.Transform(kind);
        EXPECT_EQ(b.GetSetup(), -1) << kind;

        int32_t start[100] = {};
        for (int i = 0; i < 64; ++i) start[i] = b.CellAt(0, i % 8, i / 8);
        TGameBoard replay;
        replay.LoadBoard(0, start, b.SideToMoveAt(0));
        EXPECT_GT(replay.PlayMove(b.MoveAt(0) % 8, b.MoveAt(0) / 8, replay.SideToMove()), 0);
    }
    TGameBoard original;
    original.NewGame(1, 2);
    original.Transform(1);
    EXPECT_EQ(original.GetSetup(), 2);
}

TEST(EditMode, EditsTheSeparateBoardAndCommitsIt)
{
    TGameBoard b;
    b.NewGame(2, 0);
    Play(b, "E4");
    b.BeginEdit();
    EXPECT_TRUE(b.InEditMode());
    EXPECT_EQ(b.GetEditCell(4, 3), 1);
    b.SetEditCell(0, 0, 1);  // removed cell: ignored
    b.SetEditCell(12, 0, 1); // off the board: ignored
    b.SetEditCell(2, 2, 3);  // not a cell value: ignored
    b.SetEditCell(4, 4, 0);
    EXPECT_EQ(b.GetEditCell(0, 0), -1);
    EXPECT_EQ(b.GetEditCell(2, 2), 0);
    b.CommitEdit(2); // still in edit mode: nothing happens
    EXPECT_EQ(b.GetMoveCount(), 1);
    b.NewGame(2, 0); // in edit mode only the record's numbers are reset
    EXPECT_EQ(b.CellAt(1, 4, 3), 1);
    b.EndEdit();
    b.CommitEdit(2);
    EXPECT_EQ(b.GetSetup(), -1);
    EXPECT_EQ(b.GetMoveCount(), 0);
    EXPECT_EQ(b.CellAt(0, 4, 4), 0);
    EXPECT_EQ(b.DiscCount(1) + b.DiscCount(2), 4);
}

// What every drawing shows on a square: the guide only on the side to move's empty playable
// squares (the centre block while an Original game is set up) and never under a shown mark; a
// mark only on an empty square of the board; in edit mode the edit board and neither.
TEST(Shown, GuideAndMarksFollowThePositionAndTheMode)
{
    TGameBoard b;
    b.NewGame(0, 0);
    const int f5 = Sq("F5"), d4 = Sq("D4"), a1 = Sq("A1");
    const std::vector<TGameBoard::TSquareMark> marks = {{f5, "+2", true}};
    EXPECT_FALSE(b.GuideShown(f5, {})); // guide off
    b.SetGuide(true);
    int guides = 0;
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(b.GuideShown(s, {}), b.CanPlay(s % 8, s / 8, 1)) << s;
        guides += b.GuideShown(s, {});
    }
    EXPECT_EQ(guides, 4);
    EXPECT_FALSE(b.GuideShown(f5, marks));
    EXPECT_TRUE(b.GuideShown(Sq("E6"), marks));
    // A mark that is not shown does not hide the guide.
    EXPECT_TRUE(b.GuideShown(f5, {{f5 + 64, "0", false}, {-1, "0", false}}));
    EXPECT_TRUE(b.MarkShown({f5, "+2", true}));
    for (int square : {d4, -1, 64}) EXPECT_FALSE(b.MarkShown({square, "0", false})) << square;
    EXPECT_EQ(b.CellShown(d4), 2);
    EXPECT_EQ(b.CellShown(64), -1);

    b.BeginEdit();
    b.SetEditCell(0, 0, 1);
    EXPECT_EQ(b.CellShown(a1), 1);
    EXPECT_FALSE(b.GuideShown(f5, {}));
    EXPECT_FALSE(b.MarkShown({f5, "+2", true}));
    b.EndEdit();
    EXPECT_EQ(b.CellShown(a1), 0);

    b.NewGame(1, 2); // Original: the first four discs go into the centre block
    for (int s = 0; s < 100; ++s) {
        const int x = s % 10, y = s / 10;
        EXPECT_EQ(b.GuideShown(s, {}), x >= 4 && x <= 5 && y >= 4 && y <= 5) << s;
    }
    b.NewGame(2, 0);
    EXPECT_EQ(b.CellShown(0), -1); // a removed Octo corner
    EXPECT_FALSE(b.MarkShown({0, "0", false}));
}
