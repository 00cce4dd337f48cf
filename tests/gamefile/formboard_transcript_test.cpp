#include "app/formboard.h"
#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "platform/clipboard.h"
#include "platform/sjisconv.h"
#include "tests/engine/board_fixtures.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// Given a main window on a fresh program folder, the tests put text on the real (offscreen)
// clipboard, trigger the edit menu's transcript items and check the board, the list and the
// player boxes.
class TranscriptCommandsTest : public MainWindowTest {
protected:
    TGameBoard& E() { return f->GetEngine(); }
    void Play(std::initializer_list<const char*> moves)
    {
        for (const char* m : moves) ASSERT_GT(fixtures::Play(E(), m), 0) << m;
        f->RebuildView();
    }
    // The text as another program of the desktop would offer it.
    static void OfferText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    void Paste() { Child<QAction>(f, "Mnu_Paste")->trigger(); }
    QString LastLine() const
    {
        return Child<QListWidget>(f, "ListMoves")
            ->item(Child<QListWidget>(f, "ListMoves")->count() - 1)
            ->text();
    }
};

// Plays random moves until the game ends, so that every row of the board is reached. The engine
// itself refuses what is not legal, the centre placements of the Original start included.
void PlayOut(TGameBoard& board, std::mt19937& random)
{
    const int w = board.GetWidth(), squares = w * board.GetHeight();
    std::vector<int> order(squares);
    for (int s = 0; s < squares; ++s) order[s] = s;
    bool played = true;
    while (played && !board.IsGameOver()) {
        std::shuffle(order.begin(), order.end(), random);
        played = false;
        for (int s : order)
            if (board.PlayMove(s % w, s / w, board.SideToMove()) > 0) {
                played = true;
                break;
            }
    }
}

} // namespace

TEST_F(TranscriptCommandsTest, CopyPutsTheWholeRecordOnTheClipboard)
{
    Play({"F5", "d6", "C3", "d3"});
    Child<QAction>(f, "ActGoBack")->trigger();
    Child<QAction>(f, "ActGoBack")->trigger();
    Child<QAction>(f, "Mnu_Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "F5d6C3d3");
    EXPECT_EQ(ClipboardText(), "F5d6C3d3");
    EXPECT_EQ(E().GetCurrent(), 2); // copying does not move the board

    f->StartNewGame(0, 0);
    Child<QAction>(f, "Mnu_Copy")->trigger();
    EXPECT_EQ(ClipboardText(), ""); // an empty record replaces the clipboard with empty text
}

TEST_F(TranscriptCommandsTest, CopyThenPasteRebuildsTheGameOnEveryBoard)
{
    std::mt19937 random(20240607);
    for (int variant : {0, 1, 2}) {
        for (int setup : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << " setup " << setup);
            f->StartNewGame(variant, setup);
            PlayOut(E(), random);
            f->RebuildView();
            const std::string moves = E().GetMoveString();
            const int lines = Child<QListWidget>(f, "ListMoves")->count();
            Child<QAction>(f, "Mnu_Copy")->trigger();

            f->StartNewGame(variant, setup);
            Paste();
            EXPECT_EQ(E().GetMoveString(), moves);
            EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->count(), lines);
            EXPECT_EQ(E().GetCurrent(), E().GetMoveCount());
            if (variant > 0) {
                EXPECT_NE(moves.find("10"), std::string::npos);
            }
        }
    }
}

TEST_F(TranscriptCommandsTest, PastePicksTheMovesOutOfAnyText)
{
    struct Case {
        const char* what;
        QString text;
        std::string moves;
    };
    const Case cases[] = {
        {"forum post",
         QStringLiteral("Game from the club night — 1. f5 d6 2. c3 d3 3. c4, what do you think?"),
         "F5d6C3d3C4"},
        {"numbered list", QStringLiteral("1. F5 f4 2. E3 f6 3. D3"), "F5f4E3f6D3"},
        {"mixed case with blanks on lines", QStringLiteral("  f5 D6\nc3\r\n"), "F5d6C3"},
        // "ゥ" is 83 44 and "ッ" 83 62: read byte by byte they would be the letters D and b.
        {"trail bytes that look like letters", QStringLiteral("F5 ゥ6 ッ4 f4"), "F5f4"},
        {"full-width letters", QStringLiteral("Ｆ５ F5 ｄ６ d6"), "F5d6"},
        {"a letter without a row", QStringLiteral("FF5"), "F5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->StartNewGame(0, 0);
        OfferText(c.text);
        Paste();
        EXPECT_EQ(E().GetMoveString(), c.moves);
        EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->count(),
                  static_cast<int>(c.moves.size() / 2) + 1);
        EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(),
                  Child<QListWidget>(f, "ListMoves")->count() - 1);
    }
}

TEST_F(TranscriptCommandsTest, HeaderLineFillsThePlayerBoxes)
{
    struct Case {
        const char* what;
        QString text;
        QString black, white;
        std::string moves;
    };
    const Case cases[] = {
        {"letters in the names are no moves", QStringLiteral("先手:Taro    後手:Jir\r\nF5d6C3"),
         "Taro", "Jir", "F5d6C3"},
        // "ア" (83 41) and "ゥ" (83 44) carry trail bytes that look like A and D, "ッ" (83 62) a
        // lower-case b that must not be upper-cased.
        {"double-byte names with letter-like trail bytes",
         QStringLiteral("先手:アゥ    後手:ッア\r\nF5 d6"), QStringLiteral("アゥ"),
         QStringLiteral("ッア"), "F5d6"},
        {"white name cut at 20 bytes",
         QStringLiteral("先手:B    後手:ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nF5"), "B",
         "ABCDEFGHIJKLMNOPQRST", "F5"},
        {"white name cut before a double-byte character it would split",
         QStringLiteral("先手:B    後手:ABCDEFGHIJKLMNOPQRSア\r\nF5"), "B", "ABCDEFGHIJKLMNOPQRS",
         "F5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->StartNewGame(0, 0);
        Child<QComboBox>(f, "CBPlayer0")->setEditText("old black");
        Child<QComboBox>(f, "CBPlayer1")->setEditText("old white");
        OfferText(c.text);
        Paste();
        EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), c.black);
        EXPECT_EQ(Child<QComboBox>(f, "CBPlayer1")->currentText(), c.white);
        EXPECT_EQ(E().GetMoveString(), c.moves);
    }
}

TEST_F(TranscriptCommandsTest, TextWithoutAHeaderLeavesTheNames)
{
    Child<QComboBox>(f, "CBPlayer0")->setEditText("Kuro");
    Child<QComboBox>(f, "CBPlayer1")->setEditText("Shiro");
    // The markers are too far apart for a header, so the whole text is read for moves.
    OfferText(QStringLiteral("先手:F5                    後手:d6"));
    Paste();
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), "Kuro");
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer1")->currentText(), "Shiro");
    EXPECT_EQ(E().GetMoveString(), "F5d6");
}

TEST_F(TranscriptCommandsTest, PasteLeavesTheGameWithoutAFile)
{
    Play({"F5", "d6"});
    ASSERT_TRUE(f->SaveGame(dir.filePath("game.vgr").toStdString()));
    ASSERT_FALSE(f->GetCurrentFile().empty());
    OfferText("F5f6E6");
    Paste();
    EXPECT_EQ(E().GetMoveString(), "F5f6E6");
    EXPECT_TRUE(f->GetCurrentFile().empty());
}

TEST_F(TranscriptCommandsTest, PasteWithoutUsableTextKeepsTheRecordAtItsLastPosition)
{
    struct Case {
        const char* what;
        void (*offer)();
    };
    const Case cases[] = {
        {"no text at all", [] { QGuiApplication::clipboard()->clear(); }},
        {"a picture",
         [] { QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32)); }},
        {"text without labels", [] { OfferText(QStringLiteral("こんにちは 123")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->StartNewGame(1, 0);
        Play({"G6", "e7", "D4"});
        ASSERT_TRUE(f->SaveGame(dir.filePath("game.vgr").toStdString()));
        Child<QAction>(f, "ActGoStart")->trigger();
        c.offer();
        Paste();
        EXPECT_EQ(E().GetMoveString(), "G6e7D4");
        EXPECT_EQ(E().GetVariant(), 1);
        EXPECT_EQ(E().GetCurrent(), 3);
        EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 3);
        EXPECT_EQ(LastLine(), " 3: D4");
        EXPECT_TRUE(f->GetCurrentFile().empty());
    }
}

TEST_F(TranscriptCommandsTest, PasteKeepsTheBoardAndItsStart)
{
    // A Perfect game's labels on the Standard board: what fits is played, the rest skipped.
    OfferText("F5d6J10");
    Paste();
    EXPECT_EQ(E().GetVariant(), 0);
    EXPECT_EQ(E().GetMoveString(), "F5d6");

    f->StartNewGame(1, 2);
    OfferText("E5f5F6e6");
    Paste();
    EXPECT_EQ(E().GetMoveString(), "E5f5F6e6");
    EXPECT_EQ(E().GetSetup(), 2);
}

TEST_F(TranscriptCommandsTest, BothItemsAreOffInEditMode)
{
    Child<QAction>(f, "Mnu_EditBoard")->trigger();
    ASSERT_TRUE(f->InEditMode());
    EXPECT_FALSE(Child<QAction>(f, "Mnu_Copy")->isEnabled());
    EXPECT_FALSE(Child<QAction>(f, "Mnu_Paste")->isEnabled());
    OfferText("F5");
    f->Mnu_PasteClick(); // even when called directly, edit mode's board is left alone
    EXPECT_TRUE(f->InEditMode());
    EXPECT_EQ(E().GetMoveCount(), 0);
    Child<QPushButton>(f, "BtnEditCancel")->click();
    EXPECT_TRUE(Child<QAction>(f, "Mnu_Copy")->isEnabled());
    EXPECT_TRUE(Child<QAction>(f, "Mnu_Paste")->isEnabled());
}

// The board lines of other programs: the position shown goes out as one OBF line, and such a line
// comes back as a new game from that position on the Standard board, as the board editor's OK
// makes one; the names stay.
TEST_F(TranscriptCommandsTest, CopyBoardThenPasteGivesTheSamePositionAndSide)
{
    Play({"F5", "d6", "C3", "d3", "C4", "f4"});
    Child<QAction>(f, "ActGoBack")->trigger(); // the position shown, not the last one
    ASSERT_EQ(E().SideToMove(), 2);
    Child<QAction>(f, "Mnu_CopyBoard")->trigger();
    const std::string line = ClipboardText().value_or("");
    EXPECT_EQ(line, FormatBoardText(BoardTextAt(E(), 5)));
    ASSERT_EQ(line.size(), 67u);
    EXPECT_EQ(line.substr(64), " O;");
    EXPECT_EQ(E().GetMoveCount(), 6); // copying changes nothing
    std::array<int32_t, 64> shown{};
    for (int s = 0; s < 64; ++s) shown[s] = E().CellAt(5, s % 8, s / 8);

    f->StartNewGame(1, 0); // from another board
    Child<QComboBox>(f, "CBPlayer0")->setEditText(QStringLiteral("黒の人"));
    ASSERT_TRUE(f->SaveGame(dir.filePath("game.vgr").toStdString()));
    Paste();
    EXPECT_EQ(E().GetVariant(), 0);
    EXPECT_EQ(E().GetSetup(), -1);
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(E().SideToMove(), 2);
    for (int s = 0; s < 64; ++s) EXPECT_EQ(E().CellAt(0, s % 8, s / 8), shown[s]) << s;
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->count(), 1);
    EXPECT_TRUE(f->GetCurrentFile().empty());
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), QStringLiteral("黒の人"));
    EXPECT_EQ(Child<TBoardView>(f, "ImageGameBoard")->width(), 281);
}

TEST_F(TranscriptCommandsTest, PastedBoardLinesInTheFormsOfOtherPrograms)
{
    // The endgame suite's plain form with '.' for empty squares, and a side that cannot move.
    std::string board = std::string(64, '.');
    board[0] = 'X';
    board[1] = 'O';
    board[2] = 'O';
    OfferText(QString::fromStdString("  " + board + "\tO\n"));
    Paste();
    EXPECT_EQ(E().GetSetup(), -1);
    EXPECT_EQ(E().SideToMove(), 1); // white has no move, black has: black to move
    EXPECT_EQ(E().CellAt(0, 1, 0), 2);
    EXPECT_EQ(E().DiscCount(2), 2);

    OfferText(QString::fromStdString(board + " X; a comment"));
    Paste();
    EXPECT_EQ(E().SideToMove(), 1);
    EXPECT_EQ(E().DiscCount(1), 1);
}

TEST_F(TranscriptCommandsTest, TextThatIsNoBoardPastesAsBefore)
{
    const std::string standard = std::string(27, '-') + "OX------XO" + std::string(27, '-');
    const std::vector<std::string> texts = {
        standard.substr(1) + " X",                                // 63 cells
        standard + " Z",                                          // no side
        std::string(50, '-') + "#" + std::string(49, '-') + " X", // '#' off the Octo corners
        "F5 " + standard + " X",                                  // a move before a board
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        f->StartNewGame(0, 0);
        Play({"F5", "d6"});
        Child<QAction>(f, "ActGoStart")->trigger();
        OfferText(QString::fromStdString(text));
        Paste();
        EXPECT_EQ(E().GetSetup(), 0);
        // The transcript reader found its labels, or none, as it always did.
        EXPECT_EQ(E().GetMoveString(), text[0] == 'F' ? "F5" : "F5d6");
        EXPECT_EQ(E().GetCurrent(), E().GetMoveCount());
    }
}

TEST_F(TranscriptCommandsTest, CopyBoardIsForEveryBoardOutsideEditMode)
{
    EXPECT_TRUE(Child<QAction>(f, "Mnu_CopyBoard")->isEnabled());
    EXPECT_EQ(Child<QAction>(f, "Mnu_CopyBoard")->text(), QStringLiteral("局面をコピー(&K)"));
    f->StartNewGame(2, 0);
    EXPECT_TRUE(Child<QAction>(f, "Mnu_CopyBoard")->isEnabled());
    f->Mnu_CopyBoardClick();
    // The Octo start: its removed corners, the four centre discs, black to move.
    std::string octo(100, '-');
    for (int sq : {0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99}) octo[sq] = '#';
    octo[44] = octo[55] = 'O';
    octo[45] = octo[54] = 'X';
    EXPECT_EQ(ClipboardText(), octo + " X;");
    f->StartNewGame(0, 1);
    EXPECT_TRUE(Child<QAction>(f, "Mnu_CopyBoard")->isEnabled());
    Child<QAction>(f, "Mnu_EditBoard")->trigger();
    EXPECT_FALSE(Child<QAction>(f, "Mnu_CopyBoard")->isEnabled());
    Child<QPushButton>(f, "BtnEditCancel")->click();
    EXPECT_TRUE(Child<QAction>(f, "Mnu_CopyBoard")->isEnabled());
}
