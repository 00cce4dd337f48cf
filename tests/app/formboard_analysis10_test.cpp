// The exact analysis and the board lines on the Perfect and Octo boards: a pasted 100-cell line
// sets its position up on its board, copying gives the line back, every legal move's score is
// drawn as the plain alpha-beta has it, and the 10 x 10 boards keep an empties limit of their own.
#include "analysis/gameanalysis.h"
#include "engine/boardstring.h"
#include "tests/support/plainalphabeta.h"
#include "platform/clipboard.h"
#include "settings/settings.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

struct TKnown {
    const char* Name;
    int Variant;
    const char* Line; // ten empties, X to move
};

const TKnown Known[] = {
    {"Perfect", 1,
     "OOXXXXXXXXOXXXXOOXXOOXXXOXOXX-XXXOXOXXXX-XOXXXOXXOOOXXXOOOX-OXOOOOXOOXXOOOOOO---XXOOOOOOO-"
     "XXXXX--XX- X;"},
    {"Octo", 2,
     "##--O--O###X-OO-X-O#XXOO-OXXOOOOOXOOXXXXOXOOXXXOXXOXOXXOOXXXOOOXOOXXXXOOOXOXXXX-#OOOXXXXX###"
     "OOOOO-## X;"},
};

class Analysis10Test : public MainWindowTest {
protected:
    QAction* Act(const char* name) { return f->findChild<QAction*>(name); }

    void PasteLine(const std::string& line)
    {
        SetClipboardText(line);
        Act("Mnu_Paste")->trigger();
    }

    // Waits until the position on show is solved in full.
    bool WaitForScores()
    {
        return QTest::qWaitFor(
            [&] {
                const analysis::TGameAnalysis* a = f->GetAnalysis();
                return a && a->Shown() && a->Shown()->Complete;
            },
            20000);
    }
};

TEST_F(Analysis10Test, APastedBoardLineComesBackOnCopy)
{
    for (const TKnown& known : Known) {
        SCOPED_TRACE(known.Name);
        PasteLine(known.Line);
        const TGameBoard& engine = f->GetEngine();
        TBoardText expected;
        ASSERT_TRUE(ParseBoardText(known.Line, expected));
        ASSERT_EQ(engine.GetVariant(), known.Variant);
        EXPECT_EQ(engine.GetMoveCount(), 0);
        EXPECT_EQ(engine.SideToMove(), 1);
        for (int s = 0; s < 100; ++s)
            ASSERT_EQ(engine.CellAt(0, s % 10, s / 10), expected.Cells[s]) << s;
        SetClipboardText("");
        ASSERT_TRUE(Act("Mnu_CopyBoard")->isEnabled());
        Act("Mnu_CopyBoard")->trigger();
        EXPECT_EQ(ClipboardText().value_or(""), known.Line);
    }
}

TEST_F(Analysis10Test, EveryLegalMoveShowsItsExactScore)
{
    Act("MnuAnalysis")->trigger();
    ASSERT_TRUE(f->AnalysisOn());
    for (const TKnown& known : Known) {
        SCOPED_TRACE(known.Name);
        PasteLine(known.Line);
        ASSERT_TRUE(WaitForScores());
        TBoardText board;
        ASSERT_TRUE(ParseBoardText(known.Line, board));
        const exact::plain::TScores expected =
            exact::plain::ScoreEveryMove(exact::plain::CellsOf(board), exact::TCountRule::Standard);
        ASSERT_FALSE(expected.Moves.empty());

        std::vector<TGameBoard::TSquareMark> marks = f->AnalysisMarks();
        std::sort(marks.begin(), marks.end(), [](auto& a, auto& b) { return a.Square < b.Square; });
        ASSERT_EQ(marks.size(), expected.Moves.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].Square, expected.Moves[i].Square);
            EXPECT_EQ(marks[i].Text, analysis::ScoreText(expected.Moves[i].Score));
            EXPECT_EQ(marks[i].Best, expected.Moves[i].Score == expected.Score);
        }
        const QString status = f->findChild<QLabel*>("LabelAnalysis")->text();
        EXPECT_TRUE(status.startsWith(QStringLiteral("最善 ") +
                                      QString::fromStdString(analysis::ScoreText(expected.Score))))
            << status.toStdString();
    }
}

TEST_F(Analysis10Test, TheTenByTenBoardsKeepAnEmptiesLimitOfTheirOwn)
{
    EXPECT_EQ(f->GetAnalysisEmpties10(), 16);
    Act("MnuAnalysis")->trigger();
    f->SetAnalysisEmpties10(9);
    PasteLine(Known[1].Line);
    const QLabel* status = f->findChild<QLabel*>("LabelAnalysis");
    EXPECT_EQ(status->text(), QStringLiteral("解析は空き9以下の局面から"));
    EXPECT_TRUE(f->AnalysisMarks().empty());
    // The Standard board's limit is another one.
    EXPECT_EQ(f->GetAnalysisEmpties(), 22);
    f->SetAnalysisEmpties10(10);
    EXPECT_TRUE(WaitForScores());
    EXPECT_FALSE(f->AnalysisMarks().empty());

    // Kept in the settings file beside the Standard board's, and read back at the next start.
    f->SaveAtClose();
    EXPECT_EQ(settings::AnalysisEmpties10.Read(f->GetIniFile()), 10);
    EXPECT_EQ(settings::AnalysisEmpties.Read(f->GetIniFile()), 22);
    form = std::make_unique<TFormBoard>();
    EXPECT_EQ(form->GetAnalysisEmpties10(), 10);
}

} // namespace
