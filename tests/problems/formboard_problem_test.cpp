#include "tests/problems/problem_windows.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"

#include "analysis/gameanalysis.h"
#include "session/movelines.h"
#include "tools/problemmaker.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

using probfix::Group;

constexpr int Side = 8;

const char* const AnswerWidgets[] = {
    "TBNewGameCross", "TBNewGameParalell", "TBNewGameOriginal", "TBChangeBoard",  "ToolButton3",
    "ToolButton4",    "ToolButton6",       "ToolButton7",       "ToolButton8",    "ToolButton10",
    "ToolButton11",   "ToolButton12",      "ToolButton13",      "ImageGameBoard", "ListMoves"};
const char* const AnswerItems[] = {"NewGame",     "ChangeBoard",  "Open1",         "Save1",
                                   "SaveAs",      "MnuExport",    "Mnu_Copy",      "Mnu_Paste",
                                   "Mnu_GoStart", "Mnu_GoBack",   "Mnu_GoForward", "Mnu_GoLast",
                                   "Mnu_Reflect", "Mnu_EditBoard"};

// A random game that lasts at least `moves` moves from the setup's start.
std::vector<int> LongGame(int setup, int moves)
{
    for (uint32_t seed = 1;; ++seed) {
        std::vector<int> game = probfix::RandomGame(seed, setup);
        if (static_cast<int>(game.size()) > moves) return game;
    }
}

// The problem after the first moves of a long Cross game, for the side to move there.
TProblemRecord GameProblemAt(int empties, int kind = 1)
{
    const std::vector<int> game = LongGame(0, 60 - empties);
    TGameBoard b;
    probfix::Replay(b, 0, game, static_cast<size_t>(60 - empties));
    return TProblemRecord::FromGame({1987, 0, 1, 0}, 0, game, b.SideToMove(), kind);
}

TProblemSet OneProblem(int empties, const TProblemRecord& record)
{
    TProblemSet set;
    set.TournamentNames = {"Cup"};
    set.PlayerNames = {"Kuro", "Shiro"};
    Group(set, empties) = {record};
    return set;
}

// The list lines of the record the board holds.
QStringList LinesOf(const TGameBoard& b)
{
    QStringList lines;
    for (const TMoveLine& line : BuildMoveLines(b)) {
        const int i = lines.size();
        if (line.LineKind == TMoveLine::Start)
            lines << QString::fromStdString(StartLineText());
        else if (line.LineKind == TMoveLine::Move)
            lines << QString::fromStdString(
                MoveLineText(i, SquareLabel(b, line.Square, line.Colour)));
        else
            lines << QString::fromStdString(PassLineText(i));
    }
    return lines;
}

class ProblemPlayTest : public ProblemWindowsTest {
protected:
    // The best line from the problem position, as the search plays it on a board of its own.
    void BestLineFromTheStart(TGameBoard& ref)
    {
        ref.LoadBoard(0, CellsAt(0).data(), E().SideToMoveAt(0));
        ASSERT_TRUE(PlayOutBest(ref).has_value());
    }
    std::array<int32_t, 100> CellsAt(int n)
    {
        std::array<int32_t, 100> cells{};
        for (int s = 0; s < 64; ++s) cells[s] = E().CellAt(n, s % Side, s / Side);
        return cells;
    }
    void ExpectAnswerControls(bool answering)
    {
        for (const char* name : AnswerWidgets) {
            QWidget* w = f->findChild<QWidget*>(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->isEnabled(), !answering) << name;
        }
        for (const char* name : AnswerItems) {
            QAction* a = f->findChild<QAction*>(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_EQ(a->isEnabled(), !answering) << name;
        }
        for (QPushButton* b : {sol->BtnNew, sol->BtnStart, sol->BtnHistory, sol->BtnLoad})
            EXPECT_EQ(b->isEnabled(), !answering) << b->objectName().toStdString();
        EXPECT_TRUE(sol->BtnAnswer->isEnabled());
        EXPECT_EQ(sol->BtnAnswer->text(),
                  answering ? QStringLiteral("中止") : QStringLiteral("解答"));
    }
    // The user's side as probfix::PlayAsTheTestsDo plays it, by clicking; it stops when a new
    // problem took the board.
    void PlayAsTheTestsDo(int firstMove)
    {
        const int user = E().SideToMove();
        ClickSquare(firstMove);
        while (!E().IsGameOver() && E().SideToMove() == user && E().GetMoveCount() > 0) {
            int m = -1;
            for (int s = 0; s < 64 && m < 0; ++s)
                if (E().CanPlay(s % Side, s / Side, user)) m = s;
            ClickSquare(m);
        }
    }
    static const probfix::TJudgeFixture& Judge()
    {
        static const auto fixture = probfix::FindJudgeFixture(4, true, true);
        EXPECT_TRUE(fixture.has_value()) << "no position with a winning and a drawing move";
        static const probfix::TJudgeFixture none;
        return fixture ? *fixture : none;
    }
};

TEST_F(ProblemPlayTest, StoredGamesAreReplayedToTheProblemsEmpties)
{
    struct Case {
        int setup;
        int replayed;
    };
    for (const Case c : {Case{0, 52}, Case{2, 56}}) {
        const std::vector<int> game = LongGame(c.setup, c.replayed);
        TGameBoard expected;
        probfix::Replay(expected, c.setup, game, static_cast<size_t>(c.replayed));
        const TProblemRecord record =
            TProblemRecord::FromGame({1987, 0, 1, 0}, c.setup, game, expected.SideToMove(), 1);
        OpenWith(OneProblem(8, record));
        sol->BtnNew->click();

        EXPECT_EQ(CellsAt(0), probfix::CellsOf(expected)) << "setup " << c.setup;
        EXPECT_EQ(E().GetMoveCount(), 0);
        EXPECT_EQ(E().GetStartEmpties(), 8);
        EXPECT_EQ(E().SideToMove(), expected.SideToMove());
        EXPECT_EQ(Lines(), QStringList{QStringLiteral("開始")});
        EXPECT_TRUE(f->InProblemMode());
        EXPECT_TRUE(f->GetCurrentFile().empty());
        EXPECT_EQ(Child<QLineEdit>(f, "EditDate")->text(), "1987");
        EXPECT_EQ(Child<QComboBox>(f, "CBPlace")->currentText(), "Cup");
        EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), "Shiro");
        EXPECT_EQ(Child<QComboBox>(f, "CBPlayer1")->currentText(), "Kuro");
    }
}

TEST_F(ProblemPlayTest, ALongTournamentNameShowsFromItsStart)
{
    TProblemSet set = OneProblem(8, GameProblemAt(8));
    set.TournamentNames = {"Torneo Citta di Genova"};
    OpenWith(set);
    sol->BtnNew->click();
    EXPECT_EQ(Child<QComboBox>(f, "CBPlace")->currentText(), "Torneo Citta di Genova");
    for (QComboBox* box : {Child<QComboBox>(f, "CBPlace"), Child<QComboBox>(f, "CBPlayer0"),
                           Child<QComboBox>(f, "CBPlayer1")})
        EXPECT_EQ(box->lineEdit()->cursorPosition(), 0) << box->objectName().toStdString();
    EXPECT_EQ(Child<QLineEdit>(f, "EditDate")->cursorPosition(), 0);
}

TEST_F(ProblemPlayTest, TheTaskLineSaysWhoMovesAndWhatToReach)
{
    CreateWindows();
    const auto& fixture = Judge();
    struct Case {
        int colour;
        int kind;
        QString text;
    };
    const Case cases[] = {{1, 1, QStringLiteral("黒先黒勝ち")},
                          {2, 3, QStringLiteral("白先白勝ち")},
                          {2, 0, QStringLiteral("白先引き分け")},
                          {1, 0, QStringLiteral("黒先引き分け")},
                          {1, -1, QStringLiteral("黒先引き分け")}};
    const TNameTable noNames;
    for (const Case& c : cases) {
        const TProblemRecord r =
            TProblemRecord::FromPosition({2001, 5, 6, 7}, fixture.Cells.data(), c.colour, c.kind);
        f->SetUpProblem(TProblemHeader{}, r, 4, noNames, noNames);
        EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), c.text);
        EXPECT_TRUE(Child<QLabel>(f, "LabelSolitaire")->isVisibleTo(f));
        EXPECT_EQ(Lines(), QStringList{QStringLiteral("開始")});
        // Numbers outside the name tables show empty names.
        EXPECT_EQ(Child<QComboBox>(f, "CBPlace")->currentText(), "");
        EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), "");
    }
    const QRect boardRect = Child<TBoardView>(f, "ImageGameBoard")->geometry(),
                line = Child<QLabel>(f, "LabelSolitaire")->geometry();
    EXPECT_EQ(line.left(), boardRect.left());
    EXPECT_EQ(line.width(), boardRect.width());
    EXPECT_EQ(line.bottom(), boardRect.bottom());
}

TEST_F(ProblemPlayTest, AWinTaskIsSolvedByAnyWinButNotByADraw)
{
    const auto& fixture = Judge();
    ASSERT_GE(fixture.Win, 0);
    TProblemSet set =
        OneProblem(4, TProblemRecord::FromPosition({}, fixture.Cells.data(), fixture.User, 1));
    Group(set, 4).push_back(GameProblemAt(4));
    OpenWith(set);
    sol->BtnNew->click();

    PlayAsTheTestsDo(fixture.Draw); // equal discs: no question (the fake refuses any)
    EXPECT_TRUE(E().IsGameOver());
    EXPECT_EQ(E().DiscCount(1), E().DiscCount(2));

    sol->BtnStart->click();
    dialogs->ExpectMessageBox(MsgResult::No, QStringLiteral("正解！次の問題にすすみますか？"));
    PlayAsTheTestsDo(fixture.Win);
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs->Calls()[0].Icon, MsgIcon::NoIcon);
    EXPECT_EQ(dialogs->Calls()[0].Caption, "Velmora");
    EXPECT_EQ(sol->LabelNumber->text(), "1"); // No stays with the problem

    sol->BtnStart->click();
    dialogs->ExpectMessageBox(MsgResult::Yes);
    PlayAsTheTestsDo(fixture.Win);
    EXPECT_EQ(sol->LabelNumber->text(), "2"); // Yes brings the next problem
    EXPECT_TRUE(f->InProblemMode());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("開始")});
}

TEST_F(ProblemPlayTest, ADrawTaskIsSolvedOnlyByEqualDiscs)
{
    const auto& fixture = Judge();
    ASSERT_GE(fixture.Draw, 0);
    OpenWith(
        OneProblem(4, TProblemRecord::FromPosition({}, fixture.Cells.data(), fixture.User, 0)));
    sol->BtnNew->click();
    PlayAsTheTestsDo(fixture.Win); // a win is no draw: no question
    EXPECT_GT(E().DiscCount(fixture.User), E().DiscCount(3 - fixture.User));

    sol->BtnStart->click();
    dialogs->ExpectMessageBox(MsgResult::No, QStringLiteral("正解！次の問題にすすみますか？"));
    PlayAsTheTestsDo(fixture.Draw);
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(ProblemPlayTest, AnUnsolvedProblemSaysSoInItsTaskLineAndTheProblemWindow)
{
    const auto& fixture = Judge();
    ASSERT_GE(fixture.Win, 0);
    OpenWith(
        OneProblem(4, TProblemRecord::FromPosition({}, fixture.Cells.data(), fixture.User, 0)));
    sol->show();
    sol->BtnNew->click();
    const QString task = Child<QLabel>(f, "LabelSolitaire")->text();
    const QSize solSize = sol->size();
    EXPECT_FALSE(Child<QAction>(f, "Mnu_Undo")->isEnabled());
    PlayAsTheTestsDo(fixture.Win); // a win misses a draw task
    ASSERT_TRUE(E().IsGameOver());
    EXPECT_TRUE(dialogs->Calls().empty());
    const QString result =
        QStringLiteral("不正解（黒 %1 - 白 %2）").arg(E().DiscCount(1)).arg(E().DiscCount(2));
    EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), result);
    EXPECT_TRUE(Child<QLabel>(f, "LabelSolitaire")->isVisibleTo(f));
    QLabel* said = Child<QLabel>(sol.get(), "LabelResult");
    EXPECT_TRUE(said->isVisible());
    EXPECT_TRUE(said->text().startsWith(result));
    EXPECT_TRUE(said->text().contains(QStringLiteral("解答")));
    EXPECT_TRUE(sol->rect().contains(said->geometry()));
    EXPECT_TRUE(sol->BtnAnswer->isEnabled());
    // Problem play keeps no undo steps: its moves are not taken back that way.
    EXPECT_FALSE(Child<QAction>(f, "Mnu_Undo")->isEnabled());
    EXPECT_FALSE(f->GetSession().Undo());

    // Shown again, the problem has its task back and the window its size.
    sol->BtnStart->click();
    EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), task);
    EXPECT_FALSE(said->isVisible());
    EXPECT_EQ(sol->size(), solSize);
}

TEST_F(ProblemPlayTest, TheAnswerRestartsFromTheProblemAndReplacesTheUsersLines)
{
    OpenWith(OneProblem(10, GameProblemAt(10)));
    sol->BtnNew->click();
    const QString task = Child<QLabel>(f, "LabelSolitaire")->text();
    TGameBoard ref;
    BestLineFromTheStart(ref);

    // The user plays the lowest legal square; the program replies.
    int m = -1;
    for (int s = 0; s < 64 && m < 0; ++s)
        if (E().CanPlay(s % Side, s / Side, E().SideToMove())) m = s;
    ClickSquare(m);
    ASSERT_GE(Lines().size(), 3);

    system.CloseGate();
    system.GrantMoves(1);
    sol->BtnAnswer->click();
    EXPECT_TRUE(f->IsAnswering());
    EXPECT_EQ(E().GetCurrent(), 0);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 0);
    EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), QStringLiteral("思考中"));
    ExpectAnswerControls(true);

    // Its first move replaces everything after the problem position.
    ASSERT_TRUE(RunUntil([&] { return E().GetCurrent() == 1; }));
    const QStringList all = LinesOf(ref);
    EXPECT_EQ(Lines(), all.mid(0, Lines().size()));
    EXPECT_EQ(E().GetMoveCount(), 1);
    EXPECT_EQ(E().MoveAt(0), ref.MoveAt(0));

    system.OpenGate();
    ASSERT_TRUE(AnswerEnds());
    EXPECT_EQ(Lines(), all);
    EXPECT_EQ(CellsAt(E().GetCurrent()), probfix::CellsOf(ref));
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(),
              Child<QListWidget>(f, "ListMoves")->count() - 1);
    EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), task);
    EXPECT_TRUE(f->InProblemMode());
    ExpectAnswerControls(false);
}

TEST_F(ProblemPlayTest, StoppingTheAnswerEndsItWithinAStep)
{
    OpenWith(OneProblem(10, GameProblemAt(10)));
    sol->BtnNew->click();
    const QString task = Child<QLabel>(f, "LabelSolitaire")->text();
    system.CloseGate();
    system.GrantMoves(1);
    sol->BtnAnswer->click();
    ASSERT_TRUE(RunUntil([&] { return E().GetCurrent() == 1; }));

    sol->BtnAnswer->click(); // "中止"
    EXPECT_FALSE(f->IsAnswering());
    EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), task);
    ExpectAnswerControls(false);

    // The worker, free to go on, delivers nothing more that is played.
    system.OpenGate();
    f->StopAnswerAndWait();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(E().GetMoveCount(), 1);
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_TRUE(f->InProblemMode());

    // Asked for again, the answer plays from the problem position to the end.
    sol->BtnAnswer->click();
    ASSERT_TRUE(AnswerEnds());
    EXPECT_TRUE(E().IsGameOver());
}

TEST_F(ProblemPlayTest, BeyondTwentyEmptiesTheUserIsToldOnceAndPlaysBothSides)
{
    OpenWith(OneProblem(24, GameProblemAt(24)));
    dialogs->ExpectMessageBox(MsgResult::Ok);
    sol->BtnNew->click();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_TRUE(dialogs->Calls()[0].Text.contains("20")) << dialogs->Calls()[0].Text.toStdString();
    EXPECT_EQ(dialogs->Calls()[0].Caption, "Velmora");
    EXPECT_EQ(dialogs->Calls()[0].Buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs->Calls()[0].Owner, f);
    EXPECT_TRUE(f->InProblemMode());
    const QString task = Child<QLabel>(f, "LabelSolitaire")->text();

    // The answer still ends at once, without another word.
    sol->BtnAnswer->click();
    ASSERT_TRUE(AnswerEnds());
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("開始")});
    ExpectAnswerControls(false);

    // The user plays a move of each side; the program does not reply in between.
    const int user = E().SideToMove();
    for (int mover : {user, 3 - user, user}) {
        ASSERT_EQ(E().SideToMove(), mover);
        int m = -1;
        for (int s = 0; s < 64 && m < 0; ++s)
            if (E().CanPlay(s % Side, s / Side, mover)) m = s;
        ASSERT_GE(m, 0);
        const int before = E().GetMoveCount();
        ClickSquare(m);
        EXPECT_EQ(E().GetMoveCount(), before + 1);
        EXPECT_EQ(E().MoveAt(before), m);
        EXPECT_EQ(Child<QLabel>(f, "LabelSolitaire")->text(), task);
    }
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_EQ(dialogs->Calls().size(), 1u); // said once, not at every move

    // The steps go through every position, as in an ordinary game.
    Child<QAction>(f, "ActGoBack")->trigger();
    EXPECT_EQ(E().GetCurrent(), 2);
    EXPECT_EQ(f->LinePosition(Child<QListWidget>(f, "ListMoves")->currentRow()), 2);
}

TEST_F(ProblemPlayTest, TheSelectedLineFollowsTheStepsBetweenTheUsersTurns)
{
    OpenWith(OneProblem(12, GameProblemAt(12)));
    sol->BtnNew->click();
    const int user = E().SideToMove();
    // Three moves of the user, each answered.
    for (int k = 0; k < 3 && !E().IsGameOver(); ++k) {
        int m = -1;
        for (int s = 0; s < 64 && m < 0; ++s)
            if (E().CanPlay(s % Side, s / Side, user)) m = s;
        ASSERT_GE(m, 0);
        ClickSquare(m);
        ASSERT_EQ(E().SideToMove(), user);
    }
    const int last = E().GetCurrent();
    ASSERT_GE(last, 6);
    // The positions where the user is to move, from the problem's start to the last one.
    std::vector<int> turns;
    for (int n = 0; n <= last; ++n)
        if (E().SideToMoveAt(n) == user) turns.push_back(n);
    ASSERT_GE(turns.size(), 3u);

    auto expectShownLine = [&](int position, const char* how) {
        EXPECT_EQ(E().GetCurrent(), position) << how;
        const int row = Child<QListWidget>(f, "ListMoves")->currentRow();
        ASSERT_GE(row, 0) << how;
        EXPECT_EQ(f->LinePosition(row), position) << how << ": " << Lines()[row].toStdString();
        EXPECT_TRUE(row == 0 || f->LinePosition(row - 1) < position) << how; // its move line
    };
    // Back to the start and forward to the end, with the tool buttons and the menu's keys.
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    for (size_t k = turns.size() - 1; k-- > 0;) {
        if (k % 2)
            Child<QToolButton>(f, "ToolButton11")->click();
        else
            QTest::keyClick(f, Qt::Key_B, Qt::ControlModifier);
        expectShownLine(turns[k], "back");
    }
    for (size_t k = 1; k < turns.size(); ++k) {
        if (k % 2)
            Child<QToolButton>(f, "ToolButton12")->click();
        else
            QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
        expectShownLine(turns[k], "forward");
    }
}

TEST_F(ProblemPlayTest, LoadingAGameFileEndsProblemMode)
{
    OpenWith(OneProblem(10, GameProblemAt(10)));
    ASSERT_TRUE(f->SaveGame(Path("plain.vgr")));
    sol->BtnNew->click();
    ASSERT_TRUE(f->InProblemMode());
    ASSERT_TRUE(f->LoadGame(Path("plain.vgr")));
    EXPECT_FALSE(f->InProblemMode());
    EXPECT_FALSE(Child<QLabel>(f, "LabelSolitaire")->isVisibleTo(f));
}

TEST_F(ProblemPlayTest, ReplacingTheGameDuringALongSearchStopsAndWaitsForIt)
{
    OpenWith(OneProblem(20, GameProblemAt(20)));
    ASSERT_TRUE(f->SaveGame(Path("plain.vgr")));
    sol->BtnNew->click();
    sol->BtnAnswer->click();
    // The pause is over: the search of many seconds is starting or under way.
    ASSERT_TRUE(RunUntil([&] { return system.Slept >= TAnswerWorker::PauseMs; }));
    ASSERT_TRUE(f->LoadGame(Path("plain.vgr"))); // the file information window can do this
    EXPECT_FALSE(f->IsAnswering());
    EXPECT_FALSE(f->InProblemMode());
    EXPECT_FALSE(Child<QLabel>(f, "LabelSolitaire")->isVisibleTo(f));
    EXPECT_EQ(sol->BtnAnswer->text(), QStringLiteral("解答"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(E().GetMoveCount(), 0); // the game loaded, untouched by the stopped answer
    ExpectAnswerControls(false);

    // Closing the program while a search runs ends it too (the windows go in TearDown).
    sol->BtnNew->click();
    sol->BtnAnswer->click();
    ASSERT_TRUE(RunUntil([&] { return system.Slept >= 2 * TAnswerWorker::PauseMs; }));
    f->close();
}

TEST_F(ProblemPlayTest, ClosingTheWindowDuringTheRepliesStopsTheSearchAndCloses)
{
    // After the user's move the program searches 19 empties, which takes some tens of
    // milliseconds at least.
    OpenWith(OneProblem(20, GameProblemAt(20)));
    sol->BtnNew->click();
    f->show();
    bool closed = false;
    QObject::connect(f, &TFormBoard::Closed, [&] { closed = true; });
    int movesAtClose = -1;
    bool replyingAtClose = false;
    // Fires from the search's first repaint, as a click on the close box would come in.
    QTimer::singleShot(0, f, [&] {
        movesAtClose = E().GetMoveCount();
        replyingAtClose = Child<QLabel>(f, "LabelSolitaire")->text() == QStringLiteral("思考中");
        f->close();
    });
    int m = -1;
    for (int s = 0; s < 64 && m < 0; ++s)
        if (E().CanPlay(s % Side, s / Side, E().SideToMove())) m = s;
    ClickSquare(m);
    EXPECT_TRUE(replyingAtClose);
    EXPECT_EQ(movesAtClose, 1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(f->isVisible());
    // The search stopped at the close: no reply was played after it, and none is asked for.
    EXPECT_EQ(E().GetMoveCount(), 1);
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(ProblemPlayTest, TheProblemsGameIsShownWholeAndTheAnswerSetsTheProblemUpAgain)
{
    const TProblemRecord record = GameProblemAt(10);
    OpenWith(OneProblem(10, record));
    sol->BtnNew->click();
    sol->BtnHistory->click();
    int stored = 0;
    while (stored < 64 && !(record.Data()[stored] & TProblemRecord::EndFlag)) ++stored;
    EXPECT_EQ(E().GetMoveCount(), stored);
    EXPECT_EQ(E().GetCurrent(), 0);
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->currentRow(), 0);
    EXPECT_FALSE(f->InProblemMode());
    EXPECT_FALSE(Child<QLabel>(f, "LabelSolitaire")->isVisibleTo(f));
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), "Shiro");

    sol->BtnAnswer->click();
    EXPECT_TRUE(f->InProblemMode());
    EXPECT_EQ(E().GetStartEmpties(), 10);
    ASSERT_TRUE(AnswerEnds());
    EXPECT_TRUE(E().IsGameOver());
}

TEST_F(ProblemPlayTest, TheToolsProblemsPlayThroughTheWindowToTheirGoals)
{
    TMakeOptions o;
    o.MinEmpties = 2;
    o.MaxEmpties = 9;
    o.Count = 2;
    o.Seed = 3;
    TProblemSet set;
    std::string error;
    ASSERT_TRUE(MakeRandomProblems(o, set, error));
    OpenWith(set);
    ASSERT_EQ(sol->CBEmpty->count(), 8);
    for (int i = 0; i < sol->CBEmpty->count(); ++i) {
        sol->CBEmpty->setCurrentIndex(i);
        for (int k = 0; k < o.Count; ++k) {
            sol->BtnNew->click();
            const int goal = sol->GetProblem().GoalColour(), kind = sol->GetProblem().GoalKind();
            EXPECT_EQ(E().SideToMove(), goal);
            sol->BtnAnswer->click();
            ASSERT_TRUE(AnswerEnds());
            ASSERT_TRUE(E().IsGameOver());
            const int margin = E().DiscCount(goal) - E().DiscCount(3 - goal);
            if (kind > 0)
                EXPECT_GT(margin, 0) << sol->CBEmpty->currentText().toStdString() << "/" << k;
            else
                EXPECT_EQ(margin, 0) << sol->CBEmpty->currentText().toStdString() << "/" << k;
        }
    }
}

} // namespace

// The analysis would give the answer away: in problem play its toggle is disabled (its check mark
// kept for afterwards), nothing is solved or drawn, and the review is neither offered nor shown.
TEST_F(ProblemPlayTest, TheAnalysisStaysOutOfProblemPlay)
{
    {
        QFile ini(dir.filePath("velmora.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Option]\r\nAnalysis=1\r\nAnalysisThreads=2\r\n");
    }
    CreateWindows();
    ASSERT_TRUE(f->AnalysisOn());
    Child<QAction>(f, "MnuReview")->trigger(); // a review open before the problem
    QWidget* review = f->findChild<QWidget*>("FormReview");
    ASSERT_NE(review, nullptr);

    const auto& fixture = Judge();
    const TNameTable noNames;
    f->SetUpProblem(TProblemHeader{},
                    TProblemRecord::FromPosition({}, fixture.Cells.data(), fixture.User, 1), 4,
                    noNames, noNames);
    ASSERT_TRUE(f->InProblemMode());
    EXPECT_FALSE(Child<QAction>(f, "MnuAnalysis")->isEnabled());
    EXPECT_TRUE(Child<QAction>(f, "MnuAnalysis")->isChecked());
    EXPECT_FALSE(Child<QAction>(f, "MnuReview")->isEnabled());
    EXPECT_FALSE(review->isVisible());
    RunUntil([] { return false; }, 100);
    EXPECT_TRUE(f->AnalysisMarks().empty());
    EXPECT_FALSE(f->findChild<QLabel*>("LabelAnalysis")->isVisibleTo(f));
    if (f->GetAnalysis()) {
        EXPECT_FALSE(f->GetAnalysis()->Busy());
    }

    f->StartNewGame(0, 0); // problem play ends
    EXPECT_TRUE(Child<QAction>(f, "MnuAnalysis")->isEnabled());
    EXPECT_TRUE(Child<QAction>(f, "MnuReview")->isEnabled());
}
