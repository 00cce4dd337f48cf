#include "problems/problemcommands.h"

#include "endgame/endgame_feedback.h"
#include "engine/gameboard.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "problems/formsolitaire.h"
#include "problems/problemfile.h"
#include "problems/problemsetup.h"

#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

constexpr int ReplyPauseMs = 350;
const QString ThinkingText = QStringLiteral("思考中");
const QString AnswerCaption = QStringLiteral("解答");
const QString StopCaption = QStringLiteral("中止");
const QString BeyondSearchText =
    QStringLiteral("この問題は空きが20を超えているため、コンピュータは応手も解答もできません。\n"
                   "黒番・白番とも自由に打てます。");

} // namespace

TProblemCommands::TProblemCommands(TGameSession& session, TProblemWindow& window)
    : Session(session), Window(window)
{
}

void TProblemCommands::SetAnswerCaption(const QString& caption)
{
    if (Problems) Problems->BtnAnswer->setText(caption);
}

void TProblemCommands::GoStart()
{
    Session.GoStart();
    Window.Redraw();
    Window.ShowMoveList();
}

void TProblemCommands::SetUpProblem(const TProblemHeader& header, const TProblemRecord& record,
                                    int empties, const TNameTable& playerNames,
                                    const TNameTable& tournamentNames)
{
    Session.SetUpProblem(ProblemSetUpOf(header, record, empties, playerNames, tournamentNames));
    Window.SetTaskLineText(QString::fromStdString(Session.TaskText()));
    Window.ShowTaskLine();
    Window.Redraw();
    if (Session.IsFreePlay())
        AppDialogs().MessageBox(BeyondSearchText, QStringLiteral("Velmora"), MsgIcon::Information,
                                MsgButtons::Ok, Window.DialogOwner());
}

void TProblemCommands::ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                                       const TNameTable& playerNames,
                                       const TNameTable& tournamentNames)
{
    if (record.StoresPosition()) {
        Session.CancelEdit();
        return;
    }
    Session.ShowProblemGame(header.BoardType, record.StartSetup(), StoredSquares(record),
                            ProblemHeaderOf(record, playerNames, tournamentNames));
    // From its start, with the start line selected to match.
    GoStart();
}

void TProblemCommands::AnswerUserMove()
{
    // A stopped answer may still be unwinding its search; the search serves one caller at a time.
    AnswerWorker.StopAndJoin();
    // The replies are searched here on the window's thread: busy cursor, and repaints meanwhile.
    const TSearchFeedback feedback;
    const QString kept = Window.TaskLineText();
    Window.SetTaskLineText(ThinkingText);
    Window.RepaintTaskLine();
    Replying = true;
    ReplyStopped = false;
    while (!ReplyStopped && Session.ProgramReplies()) {
        AppSystem().Sleep(ReplyPauseMs);
        if (!Session.PlayProgramReply()) break;
        Window.Redraw();
        Window.ShowMoveList();
    }
    Replying = false;
    Window.SetTaskLineText(kept);
}

void TProblemCommands::StopReplies()
{
    if (!Replying) return;
    ReplyStopped = true;
    Session.Engine().AbortSearch();
}

void TProblemCommands::JudgeProblemEnd()
{
    if (ReplyStopped) return; // the window closed during the replies: nothing more to say
    if (!Session.ProblemSolved()) {
        // A finished game that missed the goal says so where the task was, without a question.
        if (!Session.InProblemMode() || !Session.Engine().IsGameOver()) return;
        const TGameBoard& e = Session.Engine();
        const QString text =
            QStringLiteral("不正解（黒 %1 - 白 %2）").arg(e.DiscCount(1)).arg(e.DiscCount(2));
        Window.SetTaskLineText(text);
        Window.ShowTaskLine();
        if (Problems) Problems->ShowUnsolved(text);
        return;
    }
    const MsgResult answer = AppDialogs().MessageBox(
        QStringLiteral("正解！次の問題にすすみますか？"), QStringLiteral("Velmora"),
        MsgIcon::NoIcon, MsgButtons::YesNo, Window.DialogOwner());
    if (answer == MsgResult::Yes && Problems) Problems->NewProblem();
}

void TProblemCommands::ToggleAnswer()
{
    if (Session.IsAnswering()) {
        StopAnswer();
        return;
    }
    if (!Session.InProblemMode() && Problems) Problems->Redisplay();
    if (!Session.InProblemMode()) return; // no problem to answer

    BeginAnswer();
    Window.SetTaskLineText(ThinkingText);
    SetAnswerCaption(StopCaption);
    GoStart();

    // The worker starts from the problem position: whatever the user played is replaced.
    const TGameBoard& engine = Session.Engine();
    std::array<int32_t, TGameBoard::MaxCells> cells{};
    const int w = engine.GetWidth();
    for (int s = 0; s < w * engine.GetHeight(); ++s) cells[s] = engine.CellAt(0, s % w, s / w);
    AnswerWorker.Start(
        engine.GetVariant(), cells.data(), engine.SideToMoveAt(0),
        [this] { QMetaObject::invokeMethod(this, "DrainAnswerSteps", Qt::QueuedConnection); },
        [](int ms) { AppSystem().Sleep(ms); });
}

void TProblemCommands::DrainAnswerSteps()
{
    // Steps of an answer that was stopped meanwhile are dropped with it.
    for (const TAnswerWorker::TStep& step : AnswerWorker.TakeSteps())
        if (Session.IsAnswering()) ApplyAnswerStep(step);
}

void TProblemCommands::ApplyAnswerStep(const TAnswerWorker::TStep& step)
{
    if (step.StepKind == TAnswerWorker::TStep::Finished) {
        FinishAnswer();
        return;
    }
    if (!Session.ApplyAnswerStep(step.Square)) {
        StopAnswer();
        return;
    }
    Window.Redraw();
    Window.ShowMoveList();
}

void TProblemCommands::BeginAnswer()
{
    AnswerShown = true;
    Session.BeginAnswer();
    Window.KeepMoveListReadable();
}

void TProblemCommands::EndAnswer()
{
    AnswerShown = false;
    Session.EndAnswer();
}

void TProblemCommands::FinishAnswer()
{
    // The task, kept while the answer thinks.
    Window.SetTaskLineText(QString::fromStdString(Session.TaskText()));
    SetAnswerCaption(AnswerCaption);
    EndAnswer();
}

void TProblemCommands::StopAnswer()
{
    if (!AnswerShown) return;
    FinishAnswer();
    AnswerWorker.Stop();
}

void TProblemCommands::StopAnswerAndWait()
{
    StopAnswer();
    AnswerWorker.StopAndJoin();
}
