#include "analysis/formreview.h"
#include "analysis/gameanalysis.h"
#include "analysis/gameestimates.h"
#include "analysis/reviewgraph.h"
#include "app/formboard.h"
#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "problems/formsolitaire.h"
#include "problems/mistakeproblems.h"
#include "problems/problemfile.h"
#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/run_until.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Mark = TGameBoard::TSquareMark;

// The first 12-empty position of the shared endgame file, black to move, with every move's score
// as the file has it. The file counts by the program's own rule; for this position the standard
// rule gives the same scores (no line ends with empty squares left that would change a score).
const std::string Suite03 = "---XXXO---OXXO---OOXOX-XOOXOOOOOOXOOXXOOOOXXOOOOOXXXXOXO--OOOOOX";
const std::map<std::string, std::string> Suite03Scores = {
    {"b1", "+2"}, {"c1", "+2"}, {"h1", "+2"}, {"b8", "+2"}, {"a2", "0"},
    {"a3", "-4"}, {"g3", "-4"}, {"g2", "-6"}, {"b2", "-10"}};
constexpr int32_t BestTile = 0x99FFFF;
constexpr int32_t EstimateBestTile = 0x80D0FF;
constexpr int32_t GuideRed = 0x0000FF;

// Given a main window whose analysis uses two threads and a small table, the tests turn the
// analysis on, put positions on the board, let the window's thread run, and read the marks, the
// board image, the status line and the review window.
class AnalysisWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteIni("[Option]\r\nAnalysisThreads=2\r\n");
    }
    void WriteIni(const QByteArray& text)
    {
        QFile file(dir.filePath("velmora.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray Ini() const
    {
        QFile file(dir.filePath("velmora.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    TGameBoard& E() { return f->GetEngine(); }
    void TurnOn()
    {
        if (!Child<QAction>(f, "MnuAnalysis")->isChecked())
            Child<QAction>(f, "MnuAnalysis")->trigger();
        ASSERT_TRUE(f->AnalysisOn());
    }
    bool ShownComplete() const
    {
        const auto* a = f->GetAnalysis();
        return a && a->Shown() && a->Shown()->Complete;
    }
    void LoadFixtureGame()
    {
        E().NewGame(0, 0);
        ASSERT_TRUE(fixtures::PlayTranscript(E(), fixtures::Game2022));
        f->RebuildView();
        f->Redraw();
    }
    // The fixture game's first 44 moves, then each side plays its lowest legal square to the
    // end: a careless endgame that throws away wins and draws.
    void LoadCarelessGame()
    {
        E().NewGame(0, 0);
        ASSERT_TRUE(fixtures::PlayTranscript(E(), std::string(fixtures::Game2022).substr(0, 88)));
        for (;;) {
            const int side = E().SideToMove();
            if (side == 0) break;
            int square = -1;
            for (int s = 0; s < 64 && square < 0; ++s)
                if (E().CanPlay(s % 8, s / 8, side)) square = s;
            if (square < 0) break;
            E().PlayMove(square % 8, square / 8, side);
        }
        f->RebuildView();
        f->Redraw();
    }
    std::map<std::string, std::string> MarkTexts() const
    {
        std::map<std::string, std::string> texts;
        for (const Mark& m : f->AnalysisMarks())
            texts[std::string{char('a' + m.Square % 8), char('1' + m.Square / 8)}] = m.Text;
        return texts;
    }
    std::vector<int> BestSquares() const
    {
        std::vector<int> best;
        for (const Mark& m : f->AnalysisMarks())
            if (m.Best) best.push_back(m.Square);
        return best;
    }
    // A pixel of a square's cell: (dx, dy) from its top-left corner inside the grid.
    int32_t CellPixel(const char* label, int dx, int dy) const
    {
        const int s = fixtures::Sq(label);
        return PixelRef(BoardPicture(f), 28 + (s % 8) * 28 + dx, 28 + (s / 8) * 28 + dy);
    }
    bool CellHas(const char* label, int32_t colour) const
    {
        for (int y = 1; y < 28; ++y)
            for (int x = 1; x < 28; ++x)
                if (CellPixel(label, x, y) == colour) return true;
        return false;
    }
};

TEST_F(AnalysisWindowTest, TheToggleAndItsSettings)
{
    ASSERT_NE(Child<QAction>(f, "MnuAnalysis"), nullptr);
    EXPECT_EQ(Child<QAction>(f, "MnuAnalysis")->objectName(), "MnuAnalysis");
    EXPECT_EQ(Child<QAction>(f, "MnuAnalysis")->text(), QStringLiteral("解析(&A)"));
    EXPECT_TRUE(Child<QAction>(f, "MnuAnalysis")->isCheckable());
    EXPECT_FALSE(Child<QAction>(f, "MnuAnalysis")->isChecked()); // off on a first start
    EXPECT_EQ(Child<QAction>(f, "MnuAnalysis")->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_EQ(Child<QAction>(f, "MnuReview")->text(), QStringLiteral("棋譜解析(&R)"));
    auto* show = f->findChild<QMenu*>("MnuShow");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->actions().contains(Child<QAction>(f, "MnuAnalysis")));
    EXPECT_TRUE(show->actions().contains(Child<QAction>(f, "MnuReview")));
    EXPECT_EQ(f->GetAnalysisEmpties(), 22);
    EXPECT_EQ(f->GetAnalysis(), nullptr); // no solver until it is asked for

    TurnOn();
    f->SetAnalysisEmpties(17);
    f->SaveAtClose();
    EXPECT_TRUE(Ini().contains("Analysis=1\r\n"));
    EXPECT_TRUE(Ini().contains("AnalysisEmpties=17\r\n"));

    form.reset();
    form = std::make_unique<TFormBoard>();
    f = form.get();
    EXPECT_TRUE(Child<QAction>(f, "MnuAnalysis")->isChecked());
    EXPECT_EQ(f->GetAnalysisEmpties(), 17);
}

TEST_F(AnalysisWindowTest, ScoresDrawnOnAKnownPosition)
{
    SetClipboardText(Suite03 + " X;");
    Child<QAction>(f, "Mnu_Paste")->trigger();
    ASSERT_EQ(E().GetSetup(), -1);
    const QImage plain = BoardPicture(f);
    ASSERT_TRUE(CellHas("b1", GuideRed)); // the guide marks the move

    TurnOn();
    ASSERT_TRUE(RunUntil([&] { return ShownComplete(); }));
    EXPECT_EQ(MarkTexts(), Suite03Scores);
    const std::vector<int> best = {fixtures::Sq("b1"), fixtures::Sq("c1"), fixtures::Sq("h1"),
                                   fixtures::Sq("b8")};
    EXPECT_EQ(BestSquares(), best);
    EXPECT_EQ(Child<QLabel>(f, "LabelAnalysis")->text(), QStringLiteral("最善 +2（B1 C1 H1 B8）"));
    EXPECT_TRUE(Child<QLabel>(f, "LabelAnalysis")->isVisibleTo(f));

    // On the board: the best squares on their pale tile, the others on the board's colour, the
    // scores in place of the guide marks, the rest of the board as before.
    for (const char* label : {"b1", "c1", "h1", "b8"}) {
        EXPECT_EQ(CellPixel(label, 4, 4), BestTile) << label;
        EXPECT_FALSE(CellHas(label, GuideRed)) << label;
    }
    for (const char* label : {"a2", "a3", "g3", "g2", "b2"}) {
        EXPECT_EQ(CellPixel(label, 4, 4), E().GetBoardColor()) << label;
        EXPECT_FALSE(CellHas(label, GuideRed)) << label;
        EXPECT_TRUE(CellHas(label, 0xFFFFFF)) << label; // the score's text
    }
    const QImage marked = BoardPicture(f);
    for (const char* label : {"a1", "d4", "h8"}) { // an empty square without a move, and discs
        const int s = fixtures::Sq(label);
        const QRect cell(28 + (s % 8) * 28, 28 + (s / 8) * 28, 28, 28);
        EXPECT_EQ(marked.copy(cell), plain.copy(cell)) << label;
    }
    // Two scores of the same text look the same; different texts differ.
    auto cellImage = [&](const char* label) {
        const int s = fixtures::Sq(label);
        return marked.copy(28 + (s % 8) * 28 + 1, 28 + (s / 8) * 28 + 1, 27, 27);
    };
    EXPECT_EQ(cellImage("a3"), cellImage("g3"));
    EXPECT_NE(cellImage("a3"), cellImage("g2"));

    // Off again: the board exactly as it was drawn without the analysis.
    Child<QAction>(f, "MnuAnalysis")->trigger();
    EXPECT_TRUE(f->AnalysisMarks().empty());
    EXPECT_EQ(BoardPicture(f), plain);
    EXPECT_FALSE(Child<QLabel>(f, "LabelAnalysis")->isVisibleTo(f));
}

// Stepping while the worker searches: at every moment the board shows only scores of the position
// on show, and the position finally shown gets all of its own.
TEST_F(AnalysisWindowTest, SteppingCancelsAndStaleScoresAreNeverShown)
{
    LoadFixtureGame();
    f->GoToPosition(48);
    std::map<int, std::map<int, int>> reference;
    for (int n = 42; n <= 49; ++n)
        reference[n] = fixtures::ReferenceScores(analysis::PositionAt(E(), n));
    auto check = [&] {
        const int n = E().GetCurrent();
        for (const Mark& m : f->AnalysisMarks()) {
            ASSERT_TRUE(reference[n].count(m.Square)) << n << " " << m.Square;
            EXPECT_EQ(analysis::ScoreText(reference[n][m.Square]), m.Text) << n;
        }
    };
    TurnOn();
    for (int i = 0; i < 6; ++i) {
        Child<QAction>(f, "ActGoBack")->trigger();
        check();
        for (int k = 0; k < i; ++k) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            check();
        }
    }
    Child<QAction>(f, "ActGoForward")->trigger();
    ASSERT_EQ(E().GetCurrent(), 43);
    ASSERT_TRUE(RunUntil([&] {
        check();
        return ShownComplete();
    }));
    EXPECT_EQ(f->AnalysisMarks().size(), reference[43].size());

    // Back to a position solved on the way: its scores are there at once.
    Child<QAction>(f, "ActGoForward")->trigger();
    Child<QAction>(f, "ActGoBack")->trigger();
    EXPECT_EQ(f->AnalysisMarks().size(), reference[43].size());
}

// A search far too long to finish while the test runs: the window draws, steps and repaints all
// the while, a timer keeps firing, and turning the analysis off stops the worker at once.
TEST_F(AnalysisWindowTest, NoPaintWaitsForTheSearch)
{
    f->SetAnalysisEmpties(30);
    LoadFixtureGame();
    f->GoToPosition(34); // 26 empties
    TurnOn();
    ASSERT_NE(f->GetAnalysis(), nullptr);
    EXPECT_TRUE(f->GetAnalysis()->Busy());
    EXPECT_TRUE(Child<QLabel>(f, "LabelAnalysis")->text().startsWith(QStringLiteral("解析中")));

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    for (int i = 0; i < 5; ++i) {
        f->Redraw();
        Child<TBoardView>(f, "ImageGameBoard")->repaint();
        i % 2 ? Child<QAction>(f, "ActGoBack")->trigger()
              : Child<QAction>(f, "ActGoForward")->trigger();
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_TRUE(f->GetAnalysis()->Busy()) << i; // still searching: nothing waited for it
    }
    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(ShownComplete());

    Child<QAction>(f, "MnuAnalysis")->trigger();
    EXPECT_TRUE(RunUntil([&] { return !f->GetAnalysis()->Busy(); }, 10000));
    EXPECT_FALSE(Child<QLabel>(f, "LabelAnalysis")->isVisibleTo(f));
}

TEST_F(AnalysisWindowTest, StatusOfPositionsWithoutScores)
{
    // The program folder has no weights file: the line says once why there are no estimates,
    // then what the analysis does.
    TurnOn();
    EXPECT_TRUE(Child<QLabel>(f, "LabelAnalysis")
                    ->text()
                    .startsWith(QStringLiteral("評価関数を読み込めないため完全読みのみ（")))
        << Child<QLabel>(f, "LabelAnalysis")->text().toStdString();
    EXPECT_TRUE(f->AnalysisMarks().empty());
    f->Redraw();
    EXPECT_EQ(Child<QLabel>(f, "LabelAnalysis")->text(),
              QStringLiteral("解析は空き22以下の局面から"));
    EXPECT_TRUE(f->AnalysisMarks().empty());
    // The 10 x 10 boards have a limit of their own.
    f->StartNewGame(1, 0);
    EXPECT_EQ(Child<QLabel>(f, "LabelAnalysis")->text(),
              QStringLiteral("解析は空き16以下の局面から"));

    // The end of the fixture game.
    LoadFixtureGame();
    ASSERT_TRUE(RunUntil([&] { return ShownComplete(); }));
    EXPECT_EQ(Child<QLabel>(f, "LabelAnalysis")->text(), QStringLiteral("終局"));
    EXPECT_TRUE(f->AnalysisMarks().empty());

    // Edit mode shows the edit board alone.
    Child<QAction>(f, "ActGoBack")->trigger();
    ASSERT_TRUE(RunUntil([&] { return ShownComplete(); }));
    EXPECT_FALSE(f->AnalysisMarks().empty());
    Child<QAction>(f, "Mnu_EditBoard")->trigger();
    EXPECT_TRUE(f->AnalysisMarks().empty());
    EXPECT_FALSE(Child<QLabel>(f, "LabelAnalysis")->isVisibleTo(f));
    Child<QPushButton>(f, "BtnEditCancel")->click();
    EXPECT_FALSE(f->AnalysisMarks().empty());
}

TEST_F(AnalysisWindowTest, ReviewOfTheWholeGame)
{
    f->SetAnalysisEmpties(12);
    LoadFixtureGame();
    Child<QAction>(f, "MnuReview")->trigger();
    TFormReview* review = f->findChild<TFormReview*>("FormReview");
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    EXPECT_EQ(review->windowTitle(), QStringLiteral("棋譜解析"));
    QStringList titles;
    for (int c = 0; c < review->ListReview->columnCount(); ++c)
        titles << review->ListReview->headerItem()->text(c);
    EXPECT_EQ(titles,
              (QStringList{"手数", "色", "着手", "評価", "最善手", "最善", "損失", "読み"}));

    // Every move of the game has its row; the exact part is solved.
    ASSERT_TRUE(RunUntil([&] { return !review->Running(); }));
    ASSERT_EQ(review->ListReview->topLevelItemCount(), 60);
    ASSERT_EQ(review->Graph()->Points().size(), 60u);
    auto rowTexts = [&](int row) {
        QStringList texts;
        const QTreeWidgetItem* item = review->ListReview->topLevelItem(row);
        for (int c = 0; c < review->ListReview->columnCount(); ++c) texts << item->text(c);
        return texts;
    };
    EXPECT_EQ(rowTexts(48), (QStringList{"49", "黒", "F8", "-16", "F8", "-16", "0", "完全"}));
    EXPECT_EQ(rowTexts(49), (QStringList{"50", "白", "b8", "+16", "b8 h8", "+16", "0", "完全"}));
    const analysis::TGameReviewTotals totals = analysis::SumGameReview(review->Rows());
    EXPECT_EQ(totals.Exact, 12);
    EXPECT_TRUE(review->LabelReviewTotal->text().contains(
        QStringLiteral("黒 %1　白 %2").arg(totals.Lost[0]).arg(totals.Lost[1])))
        << review->LabelReviewTotal->text().toStdString();

    // A click on a row shows its position, with its line in the move list.
    QTreeWidgetItem* item = review->ListReview->topLevelItem(51);
    review->ListReview->scrollToItem(item);
    QTest::mouseClick(review->ListReview->viewport(), Qt::LeftButton, {},
                      review->ListReview->visualItemRect(item).center());
    EXPECT_EQ(E().GetCurrent(), 51);
    EXPECT_EQ(f->LinePosition(Child<QListWidget>(f, "ListMoves")->currentRow()), 51);
    EXPECT_EQ(review->Graph()->CurrentRow(), 51);

    // The arrow keys step through the rows, each showing its position; the main board's own
    // steps move the row without the row moving the board again.
    QTest::keyClick(review->ListReview, Qt::Key_Down);
    EXPECT_EQ(E().GetCurrent(), 52);
    QTest::keyClick(review->ListReview, Qt::Key_Up);
    QTest::keyClick(review->ListReview, Qt::Key_Up);
    EXPECT_EQ(E().GetCurrent(), 50);
    Child<QAction>(f, "ActGoForward")->trigger();
    EXPECT_EQ(E().GetCurrent(), 51);
    EXPECT_EQ(review->ListReview->indexOfTopLevelItem(review->ListReview->currentItem()), 51);
    EXPECT_EQ(review->Graph()->CurrentRow(), 51);

    // A longer review runs until cancelled; the button then offers to resume. Its sums then
    // say that they cover only the solved rows.
    f->SetAnalysisEmpties(26);
    EXPECT_TRUE(review->Running());
    EXPECT_EQ(review->BtnReviewCancel->text(), QStringLiteral("中止"));
    review->BtnReviewCancel->click();
    EXPECT_FALSE(review->Running());
    EXPECT_EQ(review->BtnReviewCancel->text(), QStringLiteral("再開"));
    EXPECT_TRUE(review->LabelReviewTotal->text().startsWith(
        QStringLiteral("損失の合計（解析済みの手のみ）")))
        << review->LabelReviewTotal->text().toStdString();
    EXPECT_TRUE(RunUntil([&] { return !f->GetAnalysis()->Busy(); }, 10000));

    // A new game starts the review again for it: nothing to review there.
    f->StartNewGame(0, 0);
    EXPECT_EQ(review->ListReview->topLevelItemCount(), 0);
    EXPECT_FALSE(review->Running());
    EXPECT_EQ(review->ProgressReview->text(), "");

    // Escape closes the window.
    QTest::keyClick(review->ListReview, Qt::Key_Escape);
    EXPECT_FALSE(review->isVisible());
}

TEST_F(AnalysisWindowTest, TheGraphAndTheMistakeButtonsShowMovesOnTheMainBoard)
{
    f->SetAnalysisEmpties(16);
    LoadCarelessGame();
    Child<QAction>(f, "MnuReview")->trigger();
    TFormReview* review = f->GetFormReview();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !review->Running(); }, 60000));
    const std::vector<analysis::TGameReviewRow>& rows = review->Rows();
    std::vector<int> mistakes;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].Mistake) mistakes.push_back(i);
    ASSERT_GE(mistakes.size(), 2u) << "the careless endgame has mistakes";

    // A click in a move's column of the graph shows that move's position.
    review->resize(600, 700);
    review->show();
    TReviewGraph* graph = review->Graph();
    const QPointF at = graph->PointPosition(50);
    QTest::mouseClick(graph, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(E().GetCurrent(), rows[50].Position);
    EXPECT_EQ(graph->CurrentRow(), 50);
    EXPECT_EQ(review->ListReview->indexOfTopLevelItem(review->ListReview->currentItem()), 50);

    // The mistake buttons walk through the mistakes in order and stop at the ends.
    f->GoToPosition(0);
    EXPECT_FALSE(review->BtnPrevMistake->isEnabled());
    for (int m : mistakes) {
        ASSERT_TRUE(review->BtnNextMistake->isEnabled());
        review->BtnNextMistake->click();
        EXPECT_EQ(E().GetCurrent(), rows[m].Position);
        EXPECT_EQ(graph->CurrentRow(), m);
    }
    EXPECT_FALSE(review->BtnNextMistake->isEnabled());
    for (int i = int(mistakes.size()) - 2; i >= 0; --i) {
        review->BtnPrevMistake->click();
        EXPECT_EQ(E().GetCurrent(), rows[mistakes[i]].Position);
    }
    EXPECT_FALSE(review->BtnPrevMistake->isEnabled());

    // A higher threshold leaves fewer mistakes.
    const int before =
        analysis::SumGameReview(rows).Mistakes[0] + analysis::SumGameReview(rows).Mistakes[1];
    f->SetMistakeLoss(64);
    EXPECT_EQ(f->GetMistakeLoss(), 64);
    const analysis::TGameReviewTotals high = analysis::SumGameReview(review->Rows());
    EXPECT_LT(high.Mistakes[0] + high.Mistakes[1], before);
}

TEST_F(AnalysisWindowTest, MistakesBecomeAProblemFileTheProblemWindowReads)
{
    f->SetAnalysisEmpties(16);
    LoadCarelessGame();
    f->ShowGameHeader("2022/05/01", "Kyoto", "Kuro", "Shiro");
    Child<QAction>(f, "MnuReview")->trigger();
    TFormReview* review = f->GetFormReview();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !review->Running(); }, 60000));
    TProblemSet expected;
    const int count = mistakes::MakeMistakeProblems(E(), {"2022/05/01", "Kyoto", "Kuro", "Shiro"},
                                                    review->Rows(), expected);
    ASSERT_GT(count, 0);

    // Given a save dialog that answers a file name, the file is written and the count said.
    dialogs->ExpectSaveFile({Path("mine.db")});
    dialogs->ExpectMessageBox(MsgResult::Ok,
                              QStringLiteral("%1問の問題を書き込みました。").arg(count));
    review->BtnMistakeProblems->click();
    EXPECT_TRUE(dialogs->AllExpectedCalled());

    // The problem window's own loading opens it, with the years and names of the game.
    TFormSol sol(f, &f->GetSession());
    dialogs->ExpectOpenFile({Path("mine.db")});
    sol.BtnLoadClick();
    ASSERT_TRUE(sol.IsLoaded());
    EXPECT_EQ(sol.GetProblemPath(), Path("mine.db"));
    // The file's own reader finds every problem as made: the mover's goal, the game's year
    // and names.
    TProblemFile file;
    ASSERT_EQ(file.Open(Path("mine.db")), TProblemFileError::None);
    EXPECT_EQ(file.GetPlayers().Name(0), "Kuro");
    EXPECT_EQ(file.GetPlayers().Name(1), "Shiro");
    EXPECT_EQ(file.GetTournaments().Name(0), "Kyoto");
    int read = 0;
    for (int g = 0; g < TProblemHeader::GroupCount; ++g) {
        ASSERT_EQ(file.GroupSize(g + TProblemHeader::MinEmpties), int(expected.Groups[g].size()));
        for (int i = 0; i < int(expected.Groups[g].size()); ++i) {
            TProblemRecord record;
            ASSERT_TRUE(file.ReadProblem(file.GroupStart(g) + i * TProblemRecord::Size, record));
            EXPECT_EQ(record.Bytes, expected.Groups[g][i].Bytes);
            EXPECT_EQ(record.Year(), 2022);
            ++read;
        }
    }
    EXPECT_EQ(read, count);

    // And plays them as any problem file: a problem of it is set up on the main board, for the
    // mover of the mistake.
    sol.BtnNewClick();
    EXPECT_TRUE(f->InProblemMode());
    EXPECT_EQ(f->GetSession().GoalColour(), sol.GetProblem().GoalColour());
    EXPECT_FALSE(review->isVisible()); // problem play closes the review

    // A game without a mistake to practise says so and asks for no file.
    f->StartNewGame(0, 0);
    EXPECT_FALSE(f->InProblemMode());
    Child<QAction>(f, "MnuReview")->trigger();
    ASSERT_TRUE(RunUntil([&] { return !review->Running(); }, 60000));
    dialogs->ExpectMessageBox(MsgResult::Ok);
    review->BtnMistakeProblems->setEnabled(true);
    review->BtnMistakeProblems->click();
    ASSERT_FALSE(dialogs->Calls().empty());
    EXPECT_TRUE(
        dialogs->Calls().back().Text.startsWith(QStringLiteral("問題にできる悪手はありません")));
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(AnalysisWindowTest, TheReviewOpensBesideTheMainWindowAsItIsNow)
{
    // Given a review opened once and closed, when the main window has moved and reopens it, then
    // it stands beside the main window again, not where the main window's edge used to be.
    f->show();
    const auto openBesideMain = [&](int mainX) {
        f->move(mainX, 0);
        const int beside = f->frameGeometry().right() + 8;
        Child<QAction>(f, "MnuReview")->trigger();
        return beside;
    };
    const int first = openBesideMain(-400);
    TFormReview* review = f->GetFormReview();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->x(), first);
    review->close();
    const int second = openBesideMain(-300);
    EXPECT_EQ(review->x(), second);
    EXPECT_NE(first, second);
    // An open review stays where it is.
    openBesideMain(-350);
    EXPECT_EQ(review->x(), second);

    // Unless the main window, grown with a 10 x 10 board, would cover it.
    f->move(-300, 0);
    f->StartNewGame(1, 0);
    EXPECT_GT(f->frameGeometry().right() + 8, second);
    EXPECT_EQ(review->x(), f->frameGeometry().right() + 8);
    EXPECT_FALSE(review->frameGeometry().intersects(f->frameGeometry()));
}

// Given the program's weights in the program folder, positions before the exact limit get
// midgame estimates.
class EstimateWindowTest : public AnalysisWindowTest {
protected:
    void SetUp() override
    {
        AnalysisWindowTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/veleval.dat"),
                                dir.filePath("veleval.dat")));
        WriteIni("[Option]\r\nAnalysisThreads=2\r\nAnalysisDepth=6\r\n");
        f->ReadSettings();
    }
    const QString Status() const { return Child<QLabel>(f, "LabelAnalysis")->text(); }
    bool ShownDepth(int depth) const
    {
        const auto* e = f->GetEstimates();
        return e && e->Shown() && e->Shown()->Depth >= depth;
    }
};

TEST_F(EstimateWindowTest, EstimatesDeepenAndGiveWayToExactScores)
{
    EXPECT_EQ(f->GetAnalysisDepth(), 6);
    TurnOn();
    // The start position: every legal move gets an estimate, drawn as one, deepening to 6.
    ASSERT_TRUE(RunUntil([&] { return ShownDepth(6); }, 20000));
    const auto marks = f->AnalysisMarks();
    ASSERT_EQ(marks.size(), 4u);
    for (const Mark& m : marks) EXPECT_TRUE(m.Estimate);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("評価 深さ6 最善 "))) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral("）")));
    // The four openings are alike: all four are the best, on the estimates' own tile, not the
    // exact scores' one.
    EXPECT_EQ(BestSquares().size(), 4u);
    f->Redraw();
    EXPECT_EQ(CellPixel("f5", 4, 4), EstimateBestTile);
    EXPECT_NE(CellPixel("f5", 4, 4), BestTile);

    // Stepping to a position within the limit shows exact scores, never the estimates.
    f->SetAnalysisEmpties(12);
    LoadFixtureGame();
    f->GoToPosition(48); // 12 empties
    ASSERT_TRUE(RunUntil([&] { return ShownComplete(); }));
    for (const Mark& m : f->AnalysisMarks()) EXPECT_FALSE(m.Estimate);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("最善 "))) << Status().toStdString();
    f->Redraw();
    EXPECT_EQ(CellPixel("f8", 4, 4), BestTile); // F8 is the best move here (the review's row)

    // Raising the limit turns an estimated position into an exact one.
    f->GoToPosition(47); // 13 empties: estimated first
    ASSERT_TRUE(RunUntil([&] { return ShownDepth(6) || ShownComplete(); }, 20000));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("評価 "))) << Status().toStdString();
    f->SetAnalysisEmpties(13);
    ASSERT_TRUE(RunUntil([&] { return ShownComplete(); }));
    EXPECT_FALSE(f->AnalysisMarks().empty());
    for (const Mark& m : f->AnalysisMarks()) EXPECT_FALSE(m.Estimate);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("最善 "))) << Status().toStdString();
}

TEST_F(EstimateWindowTest, SteppingNeverShowsTheEstimatesOfAnotherPosition)
{
    // Given a deep limit that is never reached while the user steps, the marks shown always
    // belong to the position on the board.
    WriteIni("[Option]\r\nAnalysisThreads=2\r\nAnalysisDepth=30\r\n");
    f->ReadSettings();
    TurnOn();
    LoadFixtureGame();
    for (int n = 10; n < 20; ++n) {
        f->GoToPosition(n);
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < 80) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto* shown = f->GetEstimates()->Shown();
        if (!shown) continue;
        TGameBoard probe;
        const analysis::TBoardPosition p = analysis::PositionAt(E(), n);
        probe.LoadBoard(0, p.Cells.data(), p.Side);
        ASSERT_EQ(int(shown->Moves.size()), probe.LegalMoveCount(p.Side)) << n;
        for (const auto& m : shown->Moves)
            EXPECT_TRUE(probe.CanPlay(m.Square % 8, m.Square / 8, p.Side)) << n;
    }
    // A deeper result never gives way to a shallower one: the depth shown only grows.
    f->GoToPosition(20);
    int depth = 0;
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto* shown = f->GetEstimates()->Shown();
        const int now = shown ? shown->Depth : 0;
        EXPECT_GE(now, depth);
        depth = now;
    }
    EXPECT_GT(depth, 3);
    Child<QAction>(f, "MnuAnalysis")->trigger();
    EXPECT_TRUE(RunUntil([&] { return !f->GetEstimates()->Busy(); }, 10000));
}

TEST_F(EstimateWindowTest, TheReviewEstimatesTheMovesBeforeTheExactPart)
{
    f->SetAnalysisEmpties(12);
    LoadFixtureGame();
    Child<QAction>(f, "MnuReview")->trigger();
    TFormReview* review = f->GetFormReview();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !review->Running(); }, 60000));
    const auto& rows = review->Rows();
    ASSERT_EQ(rows.size(), 60u);
    for (const auto& row : rows) {
        ASSERT_TRUE(row.Known) << row.Number;
        EXPECT_EQ(row.Exact, row.Empties <= 12) << row.Number;
        if (!row.Exact) {
            EXPECT_EQ(row.Depth, 6) << row.Number;
        }
    }
    EXPECT_EQ(review->ListReview->topLevelItem(0)->text(7), QStringLiteral("深さ6"));
    EXPECT_EQ(review->ListReview->topLevelItem(59)->text(7), QStringLiteral("完全"));
    EXPECT_EQ(review->ProgressReview->value(), 60);
    EXPECT_EQ(review->ProgressReview->maximum(), 60);
    const auto points = review->Graph()->Points();
    EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](const auto& p) { return p.Known; }));
    EXPECT_FALSE(points.front().Exact);
    EXPECT_TRUE(points.back().Exact);
}

} // namespace
