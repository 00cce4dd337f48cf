// The main window's problem mode: setting a problem up, the program's replies to the user's
// moves, the judgement at the end, the automatic answer and the game a problem came from.
//
// The answer's moves are found on a worker thread (TAnswerWorker) that plays on its own copy of
// the problem position; each move waits in the worker's outbox until a queued call brings it to
// this window's thread, where it is played on the window's engine, so the engine, the board image,
// the move list and the labels are only ever touched here. The call goes by name, so what Qt
// carries across holds nothing of ours: all the threads share is behind the outbox's mutex. A step
// of an answer that was stopped or replaced meanwhile is dropped.
#include "app/formboard.h"
#include "endgame/endgame_feedback.h"
#include "engine/gameboard.h"
#include "platform/dialogs.h"
#include "platform/imagewidget.h"
#include "platform/sjisconv.h"
#include "platform/system.h"
#include "problems/formsolitaire.h"
#include "problems/problemfile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

constexpr int ReplyPauseMs = 350;
constexpr int TaskLineHeight = 24;
const QString ThinkingText = QStringLiteral("思考中");
const QString AnswerCaption = QStringLiteral("解答");
const QString StopCaption = QStringLiteral("中止");
const QString BeyondSearchText =
    QStringLiteral("この問題は空きが20を超えているため、コンピュータは応手も解答もできません。\n"
                   "黒番・白番とも自由に打てます。");

// A stored game's squares up to its end mark.
std::vector<int> StoredSquares(const TProblemRecord& record)
{
    std::vector<int> squares;
    for (int i = 0; i < TProblemRecord::DataBytes; ++i) {
        const int m = record.Data()[i];
        if ((m & TProblemRecord::EndFlag) != 0) break;
        squares.push_back(m);
    }
    return squares;
}

TGameHeader ProblemHeader(const TProblemRecord& record, const TNameTable& playerNames,
                          const TNameTable& tournamentNames)
{
    return {std::to_string(record.Year()), tournamentNames.Name(record.Tournament()),
            playerNames.Name(record.BlackPlayer()), playerNames.Name(record.WhitePlayer())};
}

} // namespace

void TFormBoard::SetAnswerCaption(const QString& caption)
{
    if (Windows.Problems) Windows.Problems->BtnAnswer->setText(caption);
}

void TFormBoard::SetUpProblem(const TProblemHeader& header, const TProblemRecord& record,
                              int empties, const TNameTable& playerNames,
                              const TNameTable& tournamentNames)
{
    TProblemSetUp problem;
    problem.Variant = header.BoardType;
    problem.GoalColour = record.GoalColour();
    problem.GoalKind = record.GoalKind();
    problem.Header = ProblemHeader(record, playerNames, tournamentNames);
    if (record.StoresPosition()) {
        problem.GivenPosition = true;
        problem.Cells.assign(record.Data(), record.Data() + TProblemRecord::DataBytes);
        problem.SideToMove = problem.GoalColour;
    } else {
        problem.Setup = record.StartSetup();
        problem.Moves = StoredSquares(record);
        problem.Empties = empties;
    }
    Session->SetUpProblem(problem);
    taskLine->setText(QString::fromStdString(Session->TaskText()));
    PlaceTaskLine();
    taskLine->show();
    taskLine->raise();
    Redraw();
    if (Session->IsFreePlay())
        AppDialogs().MessageBox(BeyondSearchText, QStringLiteral("Velmora"), MsgIcon::Information,
                                MsgButtons::Ok, this);
}

void TFormBoard::PlaceTaskLine()
{
    const QRect board = boardView->geometry();
    taskLine->setGeometry(board.x(), board.y() + board.height() - TaskLineHeight, board.width(),
                          TaskLineHeight);
}

void TFormBoard::ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                                 const TNameTable& playerNames, const TNameTable& tournamentNames)
{
    if (record.StoresPosition()) {
        if (Session->InEditMode()) LeaveEditMode();
        return;
    }
    Session->ShowProblemGame(header.BoardType, record.StartSetup(), StoredSquares(record),
                             ProblemHeader(record, playerNames, tournamentNames));
    // From its start, with the start line selected to match.
    ActGoStartExecute();
}

void TFormBoard::AnswerUserMove()
{
    // A stopped answer may still be unwinding its search; the search serves one caller at a time.
    AnswerWorker.StopAndJoin();
    // The replies are searched here on the window's thread: busy cursor, and repaints meanwhile.
    const TSearchFeedback feedback;
    const QString kept = taskLine->text();
    taskLine->setText(ThinkingText);
    taskLine->repaint();
    Replying = true;
    ReplyStopped = false;
    while (!ReplyStopped && Session->ProgramReplies()) {
        AppSystem().Sleep(ReplyPauseMs);
        if (!Session->PlayProgramReply()) break;
        Redraw();
        SyncMoveList();
    }
    Replying = false;
    taskLine->setText(kept);
}

void TFormBoard::StopReplies()
{
    if (!Replying) return;
    ReplyStopped = true;
    Engine->AbortSearch();
}

void TFormBoard::JudgeProblemEnd()
{
    if (ReplyStopped) return; // the window closed during the replies: nothing more to say
    if (!Session->ProblemSolved()) return;
    const MsgResult answer = AppDialogs().MessageBox(
        QStringLiteral("正解！次の問題にすすみますか？"), QStringLiteral("Velmora"),
        MsgIcon::NoIcon, MsgButtons::YesNo, this);
    if (answer == MsgResult::Yes && Windows.Problems) Windows.Problems->NewProblem();
}

void TFormBoard::ToggleAnswer()
{
    if (Session->IsAnswering()) {
        StopAnswer();
        return;
    }
    if (!Session->InProblemMode() && Windows.Problems) Windows.Problems->Redisplay();
    if (!Session->InProblemMode()) return; // no problem to answer

    BeginAnswer();
    taskLine->setText(ThinkingText);
    SetAnswerCaption(StopCaption);
    ActGoStartExecute();

    // The worker starts from the problem position: whatever the user played is replaced.
    std::array<int32_t, TGameBoard::MaxCells> cells{};
    const int w = Engine->GetWidth();
    for (int s = 0; s < w * Engine->GetHeight(); ++s) cells[s] = Engine->CellAt(0, s % w, s / w);
    AnswerWorker.Start(
        Engine->GetVariant(), cells.data(), Engine->SideToMoveAt(0),
        [this] { QMetaObject::invokeMethod(this, "DrainAnswerSteps", Qt::QueuedConnection); },
        [](int ms) { AppSystem().Sleep(ms); });
}

void TFormBoard::DrainAnswerSteps()
{
    // Steps of an answer that was stopped meanwhile are dropped with it.
    for (const TAnswerWorker::TStep& step : AnswerWorker.TakeSteps())
        if (Session->IsAnswering()) ApplyAnswerStep(step);
}

void TFormBoard::ApplyAnswerStep(const TAnswerWorker::TStep& step)
{
    if (step.StepKind == TAnswerWorker::TStep::Finished) {
        FinishAnswer();
        return;
    }
    if (!Session->ApplyAnswerStep(step.Square)) {
        StopAnswer();
        return;
    }
    Redraw();
    SyncMoveList();
}

void TFormBoard::BeginAnswer()
{
    AnswerShown = true;
    Session->BeginAnswer();
    // The list is disabled so that it takes no clicks, yet the answer's lines are to be read.
    QPalette readable = moveList->palette();
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::Highlight, QPalette::HighlightedText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    moveList->setPalette(readable);
}

void TFormBoard::EndAnswer()
{
    AnswerShown = false;
    Session->EndAnswer();
}

void TFormBoard::FinishAnswer()
{
    taskLine->setText(QString::fromStdString(Session->TaskText())); // kept while the answer thinks
    SetAnswerCaption(AnswerCaption);
    EndAnswer();
}

void TFormBoard::StopAnswer()
{
    if (!AnswerShown) return;
    FinishAnswer();
    AnswerWorker.Stop();
}

void TFormBoard::StopAnswerAndWait()
{
    StopAnswer();
    AnswerWorker.StopAndJoin();
}
