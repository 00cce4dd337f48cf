// The main window as a user of a large screen meets it: a board that grows with the window, the
// usual keys, undo and redo of every kind of change, and the lines that say what happened.
#include "app/formboard.h"
#include "engine/boardview.h"
#include "engine/gameboard.h"
#include "gamefile/datafiles.h"
#include "gamefile/sessionfiles.h"
#include "tests/engine/board_fixtures.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using fixtures::Sq;

namespace {

class ScreensTest : public MainWindowTest {
protected:
    TGameBoard& E() { return f->GetEngine(); }
    void ShowActive()
    {
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    void ResizeTo(int w, int h)
    {
        f->resize(w, h);
        QApplication::processEvents();
    }
    void ClickSquare(const char* label)
    {
        const int s = Sq(label, E().GetWidth());
        QTest::mouseClick(BoardViewOf(f), Qt::LeftButton, {}, SquareCentre(f, s));
    }
    void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(to, key, mods);
    }
    QString Date() const { return Child<QLineEdit>(f, "EditDate")->text(); }
    QString BlackName() const { return Child<QComboBox>(f, "CBPlayer0")->currentText(); }
    QAction* Action(const char* name) const { return Child<QAction>(f, name); }
};

TEST_F(ScreensTest, TheBoardGrowsWithTheWindowAndShrinksBackToItsSmallestSize)
{
    ShowActive();
    TBoardView* view = BoardViewOf(f);
    const QSize smallest = f->size();
    ASSERT_EQ(view->width(), 281);
    const QRect listAtSmallest = Child<QListWidget>(f, "ListMoves")->geometry();
    const int fieldAtSmallest = Child<QLineEdit>(f, "EditDate")->width();

    struct {
        int width, height;
    } sizes[] = {{smallest.width() + 300, smallest.height() + 300}, {1200, 900}};
    int lastSide = view->width();
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        ResizeTo(size.width, size.height);
        EXPECT_GT(view->width(), lastSide);
        EXPECT_EQ(view->width(), view->height());
        lastSide = view->width();
        const TBoardLayout layout = view->Layout();
        EXPECT_GT(layout.Cell(), 28);
        // Every square is where the view says: a click in its middle plays there.
        f->StartNewGame(0, 0);
        ClickSquare("F5");
        ClickSquare("D6");
        EXPECT_EQ(E().GetMoveString(), "F5d6");
        // The header column and the move list take the rest of the room.
        EXPECT_GT(Child<QLineEdit>(f, "EditDate")->width(), fieldAtSmallest);
        EXPECT_GT(Child<QListWidget>(f, "ListMoves")->height(), listAtSmallest.height());
        EXPECT_LE(Child<QFrame>(f, "PanelGame")->geometry().right(), f->centralWidget()->width());
        EXPECT_GT(Child<QFrame>(f, "PanelGame")->x(), view->geometry().right());
    }
    // A 10 x 10 board in a large window: the window keeps its size.
    const QSize large = f->size();
    f->StartNewGame(1, 0);
    QApplication::processEvents();
    EXPECT_EQ(f->size(), large);
    EXPECT_GE(view->width(), 337);
    f->StartNewGame(0, 0);

    // Never smaller than the board at its bitmap squares.
    ResizeTo(100, 100);
    EXPECT_EQ(f->size(), smallest);
    EXPECT_EQ(view->width(), 281);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->geometry(), listAtSmallest);
}

TEST_F(ScreensTest, TheWindowSizeIsKeptInTheSettings)
{
    ShowActive();
    // Within the test screen (the offscreen platform's is 800 x 600).
    ResizeTo(700, 560);
    const QSize left = f->size();
    f->close();
    const QByteArray ini = [&] {
        QFile file(dir.filePath("velmora.ini"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    EXPECT_TRUE(ini.contains("[Window]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QByteArray("MainWidth=") + QByteArray::number(left.width())));

    form.reset();
    form = std::make_unique<TFormBoard>();
    f = form.get();
    EXPECT_EQ(f->size(), left);
    EXPECT_GT(BoardViewOf(f)->width(), 281);

    // A window closed at its smallest size writes 0: it opens at the smallest size of its board.
    ShowActive();
    ResizeTo(10, 10);
    const QSize smallest = f->size();
    f->close();
    form.reset();
    form = std::make_unique<TFormBoard>();
    f = form.get();
    EXPECT_EQ(f->size(), smallest);
}

TEST_F(ScreensTest, FocusStartsOnTheBoardAndTheKeysStepThroughTheGame)
{
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), BoardViewOf(f));
    QGuiApplication::clipboard()->setText("F5d6C3d3C4");
    Key(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(E().GetMoveString(), "F5d6C3d3C4");
    ASSERT_EQ(E().GetCurrent(), 5);
    QWidget* board = BoardViewOf(f);
    Key(board, Qt::Key_Left);
    EXPECT_EQ(E().GetCurrent(), 4);
    Key(board, Qt::Key_Up);
    EXPECT_EQ(E().GetCurrent(), 3);
    Key(board, Qt::Key_Home);
    EXPECT_EQ(E().GetCurrent(), 0);
    Key(board, Qt::Key_Right);
    Key(board, Qt::Key_Down);
    EXPECT_EQ(E().GetCurrent(), 2);
    Key(board, Qt::Key_End);
    EXPECT_EQ(E().GetCurrent(), 5);
    // The same in the move list.
    QListWidget* list = Child<QListWidget>(f, "ListMoves");
    list->setFocus();
    Key(list, Qt::Key_Left);
    EXPECT_EQ(E().GetCurrent(), 4);
    EXPECT_EQ(list->currentRow(), 4);
    Key(list, Qt::Key_Up);
    EXPECT_EQ(E().GetCurrent(), 3);
    Key(list, Qt::Key_Home);
    EXPECT_EQ(E().GetCurrent(), 0);
}

TEST_F(ScreensTest, CopyAndPasteKeysActOnTheGameOutsideTextFieldsOnly)
{
    ShowActive();
    QGuiApplication::clipboard()->setText("F5d6");
    QLineEdit* date = Child<QLineEdit>(f, "EditDate");
    date->setFocus();
    date->selectAll();
    Key(date, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(date->text(), "F5d6"); // the field pasted
    EXPECT_EQ(E().GetMoveString(), "");
    date->selectAll();
    QGuiApplication::clipboard()->setText("other");
    Key(date, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "F5d6"); // the field copied
    // Ctrl+Z in the field undoes the field's typing, not a game.
    Key(date, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(date->text(), "F5d6");

    QComboBox* black = Child<QComboBox>(f, "CBPlayer0");
    black->setFocus();
    QGuiApplication::clipboard()->setText("F5d6");
    Key(black->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(black->currentText(), "F5d6");
    EXPECT_EQ(E().GetMoveString(), "");

    QWidget* board = BoardViewOf(f);
    board->setFocus();
    Key(board, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(E().GetMoveString(), "F5d6");
    ClickSquare("C3");
    QGuiApplication::clipboard()->setText("");
    Key(board, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "F5d6C3");
    // The move list is no text field: the keys act on the game there too.
    QListWidget* list = Child<QListWidget>(f, "ListMoves");
    list->setFocus();
    QGuiApplication::clipboard()->setText("");
    Key(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "F5d6C3");
}

TEST_F(ScreensTest, MenusShowTheirShortcuts)
{
    const struct {
        const char* item;
        QKeySequence keys;
    } items[] = {{"Mnu_Undo", QKeySequence::Undo},
                 {"Mnu_Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                 {"Mnu_Copy", QKeySequence::Copy},
                 {"Mnu_Paste", QKeySequence::Paste},
                 {"Mnu_GoStart", QKeySequence(Qt::Key_Home)},
                 {"Mnu_GoBack", QKeySequence("Ctrl+B")},
                 {"Mnu_GoForward", QKeySequence("Ctrl+F")},
                 {"Mnu_GoLast", QKeySequence(Qt::Key_End)},
                 {"Open1", QKeySequence::Open},
                 {"Save1", QKeySequence::Save}};
    for (const auto& i : items) EXPECT_EQ(Action(i.item)->shortcut(), i.keys) << i.item;
    EXPECT_TRUE(Action("Mnu_Redo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}

// Each command through the window, then undone and redone with the keys: the record, the header
// fields and the file come back.
TEST_F(ScreensTest, UndoAndRedoBringBackRecordHeaderAndFile)
{
    ShowActive();
    QWidget* board = BoardViewOf(f);
    EXPECT_FALSE(Action("Mnu_Undo")->isEnabled());
    struct TState {
        std::string moves;
        int variant;
        QString date, black;
        std::string file;
    };
    const auto now = [&] {
        return TState{E().GetMoveString(), E().GetVariant(), Date(), BlackName(),
                      f->GetCurrentFile()};
    };
    std::vector<TState> states{now()};
    std::vector<std::string> names;
    const auto step = [&](const char* name, const std::function<void()>& run) {
        run();
        states.push_back(now());
        names.push_back(name);
    };

    // A game file of another session to open.
    {
        TGameSession other;
        for (const char* m : {"F5", "f6"}) ASSERT_TRUE(other.PlayUserMove(Sq(m)));
        other.SetHeaderFromUser({"1990/01/01", "Paris", "Zoe", "Yann"});
        ASSERT_TRUE(SaveGameFile(other, Path("b.vgr")));
    }
    ClickSquare("F5");
    Child<QLineEdit>(f, "EditDate")->setText("2001/05/12");
    ShowFromStart(Child<QComboBox>(f, "CBPlayer0"), "Alice");
    ASSERT_TRUE(f->SaveGame(Path("a.vgr")));
    f->GetSession().ForgetHistory();
    states.back() = now();
    step("played move", [&] { ClickSquare("D6"); });
    step("open", [&] { ASSERT_TRUE(f->LoadGame(Path("b.vgr"))); });
    step("mirror", [&] { Action("ActReflectUp")->trigger(); });
    step("paste", [&] {
        QGuiApplication::clipboard()->setText("F5f6E6");
        Key(board, Qt::Key_V, Qt::ControlModifier);
    });
    step("board variant", [&] { Child<QAction>(f, "N10x10")->trigger(); });
    step("new game", [&] { Action("ActNewGameParalell")->trigger(); });
    step("board edit", [&] {
        Child<QAction>(f, "Mnu_EditBoard")->trigger();
        f->ImageGameBoardMouseDown(Qt::LeftButton, 0);
        f->BtnEditOKClick();
    });

    ASSERT_TRUE(Action("Mnu_Undo")->isEnabled());
    for (int i = static_cast<int>(states.size()) - 1; i > 0; --i) {
        SCOPED_TRACE(names[i - 1]);
        Key(board, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(E().GetMoveString(), states[i - 1].moves);
        EXPECT_EQ(E().GetVariant(), states[i - 1].variant);
        EXPECT_EQ(Date(), states[i - 1].date);
        EXPECT_EQ(BlackName(), states[i - 1].black);
        EXPECT_EQ(f->GetCurrentFile(), states[i - 1].file);
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE(names[i - 1]);
        // Both redo keys.
        if (i % 2)
            Key(board, Qt::Key_Y, Qt::ControlModifier);
        else
            Key(board, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(E().GetMoveString(), states[i].moves);
        EXPECT_EQ(E().GetVariant(), states[i].variant);
        EXPECT_EQ(Date(), states[i].date);
        EXPECT_EQ(BlackName(), states[i].black);
        EXPECT_EQ(f->GetCurrentFile(), states[i].file);
    }
    EXPECT_FALSE(Action("Mnu_Redo")->isEnabled());
    // The list shows the record undone to.
    Key(board, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->count(), 1);
}

TEST_F(ScreensTest, APasteThatSkippedOrFoundNoMovesSaysSoWithoutAMessageBox)
{
    ShowActive();
    const struct {
        const char* text;
        const char* moves;
        QString note; // empty: no note
    } cases[] = {
        {"1. F5 d6 2. C3 d3", "F5d6C3d3", {}},
        {"F5 A1 d6 A1 H8", "F5d6", QStringLiteral("3 個の手を読み飛ばしました")},
        // Nothing to play: the record stays as it was.
        {"こんにちは", "F5d6", QStringLiteral("貼り付けた文字に棋譜が見つかりませんでした")},
    };
    QLabel* note = Child<QLabel>(f, "LabelNote");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        Action("Mnu_Paste")->trigger();
        EXPECT_EQ(E().GetMoveString(), c.moves);
        EXPECT_EQ(note->isVisible(), !c.note.isEmpty());
        if (!c.note.isEmpty()) {
            EXPECT_EQ(note->text(), c.note);
            // In the board's bottom margin.
            EXPECT_TRUE(BoardViewOf(f)->geometry().contains(note->geometry()));
        }
    }
    EXPECT_TRUE(dialogs->Calls().empty());
    // The next game takes the note away.
    f->StartNewGame(0, 0);
    EXPECT_FALSE(note->isVisible());
}

} // namespace

namespace {

// The bitmap export is the 28-pixel drawing whatever the window's size.
TEST_F(ScreensTest, TheExportedBitmapDoesNotDependOnTheWindowSize)
{
    ShowActive();
    QGuiApplication::clipboard()->setText("F5d6C3d3");
    Action("Mnu_Paste")->trigger();
    E().GoToMove(2);
    const auto exported = [&](const char* name) {
        dialogs->ExpectSaveFile({Path(name)});
        Child<QAction>(f, "MnuBitMap")->trigger();
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return std::make_pair(f->ExportBitmap().copy(), file.readAll());
    };
    const auto small = exported("small.bmp");
    ResizeTo(780, 590);
    ASSERT_GT(BoardViewOf(f)->width(), 281);
    const auto large = exported("large.bmp");
    EXPECT_EQ(small.first, large.first);
    EXPECT_EQ(small.second, large.second);
    EXPECT_FALSE(small.second.isEmpty());
}

} // namespace
