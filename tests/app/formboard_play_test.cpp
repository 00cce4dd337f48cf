#include "app/formboard.h"
#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using fixtures::Sq;

namespace {

// Given a main window on a fresh program folder, the tests click its board and trigger its
// commands as a user would, then check the list, the board and the enabled states.
class PlayTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TFormBoard> form;
    TFormBoard* f = nullptr;

    void SetUp() override
    {
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
        form = std::make_unique<TFormBoard>();
        f = form.get();
    }
    void TearDown() override { qunsetenv("VELMORA_PROGRAM_DIR"); }

    TGameBoard& E() { return f->GetEngine(); }
    QPoint Pixel(int square) const
    {
        const int w = f->GetEngine().GetWidth();
        return {28 + (square % w) * 28 + 14, 28 + (square / w) * 28 + 14};
    }
    void ClickSquare(int square)
    {
        QTest::mouseClick(Child<TBoardView>(f, "ImageGameBoard"), Qt::LeftButton, {},
                          Pixel(square));
    }
    void Click(const char* label) { ClickSquare(Sq(label, E().GetWidth())); }
    void Drag(int square)
    {
        QMouseEvent move(QEvent::MouseMove, Pixel(square),
                         Child<TBoardView>(f, "ImageGameBoard")->mapToGlobal(Pixel(square)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Child<TBoardView>(f, "ImageGameBoard"), &move);
    }
    void Trigger(const char* name)
    {
        QAction* a = f->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < Child<QListWidget>(f, "ListMoves")->count(); ++i)
            lines << Child<QListWidget>(f, "ListMoves")->item(i)->text();
        return lines;
    }
    void ClickLine(int line)
    {
        QListWidgetItem* item = Child<QListWidget>(f, "ListMoves")->item(line);
        QTest::mouseClick(Child<QListWidget>(f, "ListMoves")->viewport(), Qt::LeftButton, {},
                          Child<QListWidget>(f, "ListMoves")->visualItemRect(item).center());
    }
    bool MarkerBeside(const QLabel* label) const
    {
        return Child<QLabel>(f, "ShapeTurn")->x() + Child<QLabel>(f, "ShapeTurn")->width() ==
               label->x();
    }
    // Plays random legal moves by clicking until the game ends or `moves` moves are made.
    void PlayRandom(std::mt19937& rng, int moves)
    {
        for (int k = 0; k < moves && !E().IsGameOver(); ++k) {
            std::vector<int> legal;
            const int w = E().GetWidth();
            for (int s = 0; s < w * w; ++s)
                if (E().CanPlay(s % w, s / w, E().SideToMove())) legal.push_back(s);
            ClickSquare(legal[rng() % legal.size()]);
        }
    }
    // The list as the record says it should read: numbers count moves and passes.
    QStringList ExpectedLines()
    {
        QStringList lines{"開始"};
        for (int n = 0; n < E().GetMoveCount(); ++n) {
            const int s = E().MoveAt(n);
            const QString label =
                QString(QChar((E().SideToMoveAt(n) == 1 ? 'A' : 'a') + s % E().GetWidth())) +
                QString::number(s / E().GetWidth() + 1);
            lines << QString("%1: ").arg(lines.size(), 2) + label;
            if (E().SideToMoveAt(n + 1) == E().SideToMoveAt(n) && !(E().IsGameOverAt(n + 1)))
                lines << QString("%1:パス").arg(lines.size(), 2);
        }
        return lines;
    }
};

TEST_F(PlayTest, ClickingF5PlaysTheFirstMove)
{
    EXPECT_TRUE(MarkerBeside(Child<QLabel>(f, "Label1")));
    Click("F5");
    EXPECT_EQ(Lines(), (QStringList{"開始", " 1: F5"}));
    EXPECT_EQ(Child<QLabel>(f, "LabelScore0")->text(), "4");
    EXPECT_EQ(Child<QLabel>(f, "LabelScore1")->text(), "1");
    EXPECT_TRUE(MarkerBeside(Child<QLabel>(f, "Label2")));
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 1);
    Click("A1"); // illegal: ignored
    ClickSquare(-1);
    QTest::mouseClick(Child<TBoardView>(f, "ImageGameBoard"), Qt::LeftButton, {},
                      QPoint(5, 5)); // the label margin
    EXPECT_EQ(E().GetMoveCount(), 1);
    Click("d6");
    Click("C3");
    EXPECT_EQ(Lines(), (QStringList{"開始", " 1: F5", " 2: d6", " 3: C3"}));
}

TEST_F(PlayTest, PassLinesAreNumberedAndSteppedOver)
{
    // Random games until one has a pass before its end.
    std::mt19937 rng(5);
    int passLine = -1;
    for (int game = 0; game < 200 && passLine < 0; ++game) {
        f->StartNewGame(game % 3, 0);
        PlayRandom(rng, 200);
        for (int i = 2; i < Child<QListWidget>(f, "ListMoves")->count(); ++i)
            if (Child<QListWidget>(f, "ListMoves")->item(i)->text().endsWith("パス") &&
                i + 1 < Child<QListWidget>(f, "ListMoves")->count())
                passLine = i;
    }
    ASSERT_GT(passLine, 0);
    EXPECT_EQ(Lines(), ExpectedLines());
    EXPECT_FALSE(Lines().last().endsWith("パス")); // no pass line after the last move
    EXPECT_EQ(f->LinePosition(passLine), f->LinePosition(passLine - 1));
    EXPECT_EQ(f->LinePosition(passLine + 1), f->LinePosition(passLine) + 1);

    // Stepping back from the move after the pass selects the move before it, and forward again.
    ClickLine(passLine + 1);
    EXPECT_EQ(E().GetCurrent(), f->LinePosition(passLine + 1));
    Trigger("Mnu_GoBack");
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), passLine - 1);
    EXPECT_EQ(E().GetCurrent(), f->LinePosition(passLine - 1));
    Trigger("Mnu_GoForward");
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), passLine + 1);

    // The list rebuilt from the record reads the same.
    const QStringList played = Lines();
    f->RebuildView();
    EXPECT_EQ(Lines(), played);
}

TEST_F(PlayTest, ListLinesAndGoCommandsShowTheirPositions)
{
    for (const char* m : {"F5", "d6", "C3", "d3"}) Click(m);
    ClickLine(0);
    EXPECT_EQ(E().GetCurrent(), 0);
    EXPECT_EQ(Child<QLabel>(f, "LabelScore0")->text(), "2");
    ClickLine(2);
    EXPECT_EQ(E().GetCurrent(), 2);
    Trigger("ActGoLast");
    EXPECT_EQ(E().GetCurrent(), 4);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 4);
    Trigger("ActGoStart");
    EXPECT_EQ(E().GetCurrent(), 0);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 0);
    Trigger("Mnu_GoBack"); // nothing before the start
    EXPECT_EQ(E().GetCurrent(), 0);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(E().GetCurrent(), 1);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 1);
}

TEST_F(PlayTest, ReflectingRewritesMoveLinesAndTwiceRestoresThem)
{
    std::mt19937 rng(11);
    f->StartNewGame(2, 0);
    PlayRandom(rng, 90);
    const QStringList before = Lines();
    for (const char* action : {"ActReflectUp", "ActReflectDown", "ActReflectCenter"}) {
        Trigger(action);
        EXPECT_EQ(Lines(), ExpectedLines()) << action;
        EXPECT_NE(Lines(), before) << action;
        Trigger(action);
        EXPECT_EQ(Lines(), before) << action;
    }
    f->StartNewGame(0, 0);
    Click("F5");
    Trigger("ActReflectUp");
    EXPECT_EQ(Lines(), (QStringList{"開始", " 1: E6"}));
}

TEST_F(PlayTest, NewGameCommandsKeepTheBoardAndBoardCommandsChangeIt)
{
    Trigger("N10x10");
    EXPECT_EQ(E().GetVariant(), 1);
    Trigger("ActNewGameOriginal");
    EXPECT_EQ(E().GetVariant(), 1);
    EXPECT_EQ(E().GetSetup(), 2);
    Trigger("Ch10x10Oct");
    EXPECT_EQ(E().GetVariant(), 2);
    EXPECT_EQ(E().GetSetup(), 0);
    Trigger("ActNewGameParalell");
    EXPECT_EQ(E().GetSetup(), 1);
    Trigger("N8x8");
    EXPECT_EQ(E().GetVariant(), 0);
}

TEST_F(PlayTest, GuideAndStayOnTopToggle)
{
    EXPECT_TRUE(E().GetGuide());
    Trigger("MnuGuide");
    EXPECT_FALSE(E().GetGuide());
    EXPECT_FALSE(Child<QAction>(f, "MnuGuide")->isChecked());
    Trigger("Mnu_SetTop");
    EXPECT_TRUE(Child<QAction>(f, "Mnu_SetTop")->isChecked());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    Trigger("Mnu_SetTop");
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PlayTest, EditFromAnEarlierPositionThenCancelKeepsTheWholeGame)
{
    std::mt19937 rng(3);
    PlayRandom(rng, 30);
    ASSERT_EQ(E().GetMoveCount(), 30);
    ClickLine(10);
    Trigger("Mnu_EditBoard");
    EXPECT_TRUE(f->InEditMode());
    EXPECT_TRUE(Child<QFrame>(f, "PanelEdit")->isVisible() || !f->isVisible());
    EXPECT_FALSE(Child<QFrame>(f, "PanelGame")->isEnabled());
    EXPECT_TRUE(Child<QFrame>(f, "PanelEdit")->isEnabled());
    // The edit starts from the position shown; the turn follows it.
    EXPECT_EQ(E().GetEditCell(3, 3), E().CellAt(E().GetCurrent(), 3, 3));
    EXPECT_EQ(Child<QButtonGroup>(f, "RGTurnItems")->checkedId(), E().SideToMoveAt(10) - 1);
    // Commands that would change or step through the game are off; others stay on.
    for (const char* name :
         {"Open1", "Save1", "SaveAs", "Mnu_Copy", "Mnu_Paste", "Mnu_GoBack", "Mnu_GoLast",
          "Mnu_EditBoard", "NewGame", "ChangeBoard", "MnuExport", "Mnu_Reflect"})
        EXPECT_FALSE(f->findChild<QAction*>(name)->isEnabled()) << name;
    for (const char* name :
         {"TBNewGameCross", "TBChangeBoard", "ToolButton3", "ToolButton8", "ToolButton13"})
        EXPECT_FALSE(f->findChild<QToolButton*>(name)->isEnabled()) << name;
    for (const char* name : {"Mnu_CopyApplet", "MnuGuide", "MnuOption", "Exit1", "MnuDatabase"})
        EXPECT_TRUE(f->findChild<QAction*>(name)->isEnabled()) << name;
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::keyClick(f, Qt::Key_B, Qt::ControlModifier); // disabled with its menu item
    EXPECT_EQ(E().GetCurrent(), 10);

    Child<QButtonGroup>(f, "RGColorItems")->button(1)->click();
    Click("A1");
    EXPECT_EQ(E().GetEditCell(0, 0), 1);
    Child<QPushButton>(f, "BtnEditCancel")->click();
    EXPECT_FALSE(f->InEditMode());
    EXPECT_EQ(E().GetMoveCount(), 30);
    EXPECT_EQ(E().GetCurrent(), 10);
    EXPECT_EQ(E().CellAt(10, 0, 0), 0);
    EXPECT_TRUE(f->findChild<QAction*>("Mnu_GoBack")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>(f, "ToolButton3")->isEnabled());
}

TEST_F(PlayTest, EditOkStartsAGameFromTheEditedBoard)
{
    for (const char* m : {"F5", "d6"}) Click(m);
    Trigger("Mnu_EditBoard");
    Child<QButtonGroup>(f, "RGColorItems")->button(0)->click();
    for (int s = 0; s < 64; ++s) ClickSquare(s);
    Child<QPushButton>(f, "BtnEditOK")->click();
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(E().GetSetup(), -1);
    EXPECT_TRUE(E().IsGameOver());
    EXPECT_EQ(Lines(), QStringList{"開始"});
    EXPECT_TRUE(f->GetCurrentFile().empty());
    EXPECT_EQ(Child<QButtonGroup>(f, "RGColorItems")->checkedId(),
              0); // keeps the last choice for the next edit

    // Black chosen to move but only white can: white moves first.
    Trigger("Mnu_EditBoard");
    Child<QButtonGroup>(f, "RGColorItems")->button(2)->click();
    Click("A1");
    Child<QButtonGroup>(f, "RGColorItems")->button(1)->click();
    Click("B1");
    Child<QButtonGroup>(f, "RGTurnItems")->button(0)->click();
    Child<QPushButton>(f, "BtnEditOK")->click();
    EXPECT_EQ(E().SideToMove(), 2);
    EXPECT_TRUE(MarkerBeside(Child<QLabel>(f, "Label2")));
}

TEST_F(PlayTest, DraggingPaintsEverySquarePassedButTheRemovedCorners)
{
    Trigger("N10x10Oct");
    Trigger("Mnu_EditBoard");
    Child<QButtonGroup>(f, "RGColorItems")->button(2)->click();
    QTest::mousePress(Child<TBoardView>(f, "ImageGameBoard"), Qt::LeftButton, {}, Pixel(0));
    for (int x = 0; x < 10; ++x) Drag(x);
    QTest::mouseRelease(Child<TBoardView>(f, "ImageGameBoard"), Qt::LeftButton, {}, Pixel(9));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(E().GetEditCell(x, 0), (x < 2 || x > 7) ? -1 : 2) << x;
    // Moving without the button held paints nothing.
    QMouseEvent move(QEvent::MouseMove, Pixel(15),
                     Child<TBoardView>(f, "ImageGameBoard")->mapToGlobal(Pixel(15)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Child<TBoardView>(f, "ImageGameBoard"), &move);
    EXPECT_EQ(E().GetEditCell(5, 1), 0);
}

} // namespace
