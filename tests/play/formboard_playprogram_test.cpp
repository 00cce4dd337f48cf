#include "app/formboard.h"
#include "engine/gameboard.h"
#include "play/playcommands.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/run_until.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFile>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Given a main window with the program's weights in its folder, the tests start games against
// the program, click squares as the user does and let the window's thread run.
class PlayProgramTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QFile ini(dir.filePath("velmora.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Option]\r\nAnalysisThreads=2\r\nAnalysisEmpties=12\r\n");
        ini.close();
        f->ReadSettings();
    }
    void CopyWeights()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/veleval.dat"),
                                dir.filePath("veleval.dat")));
    }
    TGameBoard& E() { return f->GetEngine(); }
    TPlayCommands& P() { return f->PlayCommands(); }
    // A click on a square as the user makes it.
    void Click(const char* label)
    {
        const int x = label[0] - 'a', y = label[1] - '1';
        f->ImageGameBoardMouseDown(Qt::LeftButton, y * 8 + x);
    }
    bool ProgramMoved(int count)
    {
        return RunUntil([&] { return E().GetMoveCount() >= count && !P().Thinking(); }, 30000);
    }
};

TEST_F(PlayProgramTest, TheProgramAnswersWithoutTheWindowWaiting)
{
    CopyWeights();
    ASSERT_NE(Child<QAction>(f, "MnuPlay"), nullptr);
    EXPECT_EQ(Child<QAction>(f, "MnuPlay")->text(), QStringLiteral("対局(&G)..."));
    ASSERT_TRUE(P().Start({1, 6, true}));
    EXPECT_TRUE(P().Playing());
    EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("レベル6")));
    EXPECT_FALSE(P().ProgramToMove());

    // The user's move returns at once: the program's reply comes later, from its worker.
    QElapsedTimer clock;
    clock.start();
    Click("f5");
    EXPECT_EQ(E().GetMoveCount(), 1);
    EXPECT_TRUE(P().ProgramToMove());
    EXPECT_TRUE(P().Thinking());
    EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("考慮中")));
    // A click while the program thinks is not a move.
    Click("d6");
    Click("f6");
    EXPECT_EQ(E().GetMoveCount(), 1);
    ASSERT_TRUE(ProgramMoved(2));
    EXPECT_EQ(E().GetCurrent(), 2);
    // The move list shows the program's move as the last line, selected.
    EXPECT_EQ(f->LinePosition(f->GetSession().SelectedLine()), 2);
    EXPECT_FALSE(P().ProgramToMove());
    EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("あなたの番")));

    // Stepping back takes the user's move back: the board goes back to the user's turn before
    // it, and a new move there replaces the rest of the record.
    Child<QAction>(f, "ActGoBack")->trigger();
    EXPECT_EQ(E().GetCurrent(), 0);
    EXPECT_FALSE(P().Thinking()); // not the end of the record: the program waits
    Click("d3");
    EXPECT_EQ(E().GetMoveCount(), 1);
    EXPECT_EQ(E().MoveAt(0), 2 * 8 + 3);
    ASSERT_TRUE(ProgramMoved(2));

    // The game is an ordinary record: it saves as any game.
    EXPECT_TRUE(f->SaveGame(Path("played.vgr")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("played.vgr"))));
}

TEST_F(PlayProgramTest, AnAnswerForAPositionNoLongerOnShowIsNeverPlayed)
{
    CopyWeights();
    // The program plays black and thinks deep; the user steps away before it answers, so
    // its move must not land on the board.
    ASSERT_TRUE(P().Start({2, 20, true}));
    EXPECT_TRUE(P().ProgramToMove());
    EXPECT_TRUE(P().Thinking());
    P().Stop();
    EXPECT_FALSE(P().Thinking());
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Velmora"));

    // At a low level the program opens the game as black.
    ASSERT_TRUE(P().Start({2, 1, true}));
    ASSERT_TRUE(ProgramMoved(1));
    EXPECT_EQ(E().GetMoveCount(), 1);
    EXPECT_FALSE(P().ProgramToMove());

    // Loading another game ends the game against the program.
    f->StartNewGame(0, 0);
    EXPECT_FALSE(P().Playing());
}

TEST_F(PlayProgramTest, WithoutWeightsTheGameIsRefusedWithAMessage)
{
    dialogs->ExpectMessageBox(MsgResult::Ok);
    EXPECT_FALSE(P().Start({1, 6, true}));
    EXPECT_FALSE(P().Playing());
    ASSERT_FALSE(dialogs->Calls().empty());
    EXPECT_TRUE(dialogs->Calls().back().Text.startsWith(
        QStringLiteral("評価関数を読み込めないため対局できません")));
}

TEST_F(PlayProgramTest, TheStartDialogGivesTheChoice)
{
    TFormPlayStart dialog(f);
    dialog.SetChoice({2, 13, true});
    EXPECT_EQ(dialog.RGColour->checkedId(), 2);
    EXPECT_EQ(dialog.EditLevel->value(), 13);
    EXPECT_EQ(dialog.RGStart->checkedId(), 1);
    dialog.RGColour->button(1)->setChecked(true);
    dialog.EditLevel->setValue(25); // beyond the range: the box keeps 20
    dialog.RGStart->button(0)->setChecked(true);
    const TPlayChoice choice = dialog.Choice();
    EXPECT_EQ(choice.UserColour, 1);
    EXPECT_EQ(choice.Level, 20);
    EXPECT_FALSE(choice.NewGame);
}

} // namespace
