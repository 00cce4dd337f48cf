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

QString TaskText(int goalColour, int goalKind)
{
    const bool black = goalColour == 1;
    const QString side = black ? QStringLiteral("黒先") : QStringLiteral("白先");
    if (goalKind <= 0) return side + QStringLiteral("引き分け");
    return side + (black ? QStringLiteral("黒勝ち") : QStringLiteral("白勝ち"));
}

void SetAnswerCaption(const QString& caption)
{
    if (FormSol) FormSol->BtnAnswer->setText(caption);
}

// Plays a stored game's moves for the side to move, skipping those the rules refuse, until the
// end mark, the end of the game or `wanted` moves.
void ReplayStoredMoves(TGameBoard& engine, const TProblemRecord& record, int wanted)
{
    const int w = engine.GetWidth();
    int played = 0;
    for (int i = 0; i < TProblemRecord::DataBytes && played < wanted && !engine.IsGameOver(); ++i) {
        const int m = record.Data()[i];
        if ((m & TProblemRecord::EndFlag) != 0) break;
        if (engine.PlayMove(m % w, m / w, engine.SideToMove()) != 0) ++played;
    }
}

} // namespace

void TFormBoard::ShowProblemHeader(const TProblemRecord& record, const TNameTable& playerNames,
                                   const TNameTable& tournamentNames)
{
    ShowGameHeader(QString::number(record.Year()),
                   FromSjis(tournamentNames.Name(record.Tournament())),
                   FromSjis(playerNames.Name(record.BlackPlayer())),
                   FromSjis(playerNames.Name(record.WhitePlayer())));
}

void TFormBoard::SetUpProblem(const TProblemHeader& header, const TProblemRecord& record,
                              int empties, const TNameTable& playerNames,
                              const TNameTable& tournamentNames)
{
    if (EditMode) LeaveEditMode();
    GoalColor = record.GoalColour();
    GoalKind = record.GoalKind();
    ShowProblemHeader(record, playerNames, tournamentNames);

    if (record.StoresPosition()) {
        std::array<int32_t, TGameBoard::MaxCells> cells{};
        std::copy(record.Data(), record.Data() + TProblemRecord::DataBytes, cells.begin());
        Engine->LoadBoard(header.BoardType, cells.data(), GoalColor);
    } else {
        Engine->NewGame(header.BoardType, record.StartSetup());
        ReplayStoredMoves(*Engine, record, Engine->GetStartEmpties() - empties);
    }
    // The position reached becomes position 0 of a record of its own.
    const int side = Engine->SideToMove();
    EnterEditMode();
    LeaveEditMode();
    Engine->CommitEdit(side);

    CurrentFile.clear();
    RebuildView();
    Redraw();
    UserColor = GoalColor;
    ProblemMode = true;
    FreePlay = !Engine->SearchDecides();
    SolitaireText = TaskText(GoalColor, GoalKind);
    LabelSolitaire->setText(SolitaireText);
    PlaceTaskLine();
    LabelSolitaire->show();
    LabelSolitaire->raise();
    AnalysisModeChanged();
    if (FreePlay)
        AppDialogs().MessageBox(BeyondSearchText, QStringLiteral("Velmora"), MsgIcon::Information,
                                MsgButtons::Ok, this);
}

void TFormBoard::PlaceTaskLine()
{
    const QRect board = ImageGameBoard->geometry();
    LabelSolitaire->setGeometry(board.x(), board.y() + board.height() - TaskLineHeight,
                                board.width(), TaskLineHeight);
}

void TFormBoard::ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                                 const TNameTable& playerNames, const TNameTable& tournamentNames)
{
    if (EditMode) LeaveEditMode();
    if (record.StoresPosition()) return;
    ShowProblemHeader(record, playerNames, tournamentNames);
    Engine->NewGame(header.BoardType, record.StartSetup());
    ReplayStoredMoves(*Engine, record, TProblemRecord::DataBytes);
    CurrentFile.clear();
    RebuildView();
    // From its start, with the start line selected to match.
    ActGoStartExecute();
}

void TFormBoard::AnswerUserMove()
{
    // A stopped answer may still be unwinding its search; the search serves one caller at a time.
    AnswerWorker.StopAndJoin();
    // The replies are searched here on the window's thread: busy cursor, and repaints meanwhile.
    const TSearchFeedback feedback;
    const QString kept = LabelSolitaire->text();
    LabelSolitaire->setText(ThinkingText);
    LabelSolitaire->repaint();
    const int computer = 3 - UserColor;
    Replying = true;
    ReplyStopped = false;
    while (!ReplyStopped && Engine->SideToMove() != UserColor && !Engine->IsGameOver()) {
        AppSystem().Sleep(ReplyPauseMs);
        const int s = Engine->FindBestMove();
        if (s < 0) break;
        const int w = Engine->GetWidth();
        if (Engine->PlayMove(s % w, s / w, computer) == 0) break;
        Redraw();
        AddMoveLine(s, computer, Engine->GetCurrent());
        if (Engine->SideToMove() == computer && !Engine->IsGameOver())
            AddPassLine(Engine->GetCurrent());
    }
    Replying = false;
    LabelSolitaire->setText(kept);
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
    const int mine = Engine->DiscCount(GoalColor), theirs = Engine->DiscCount(3 - GoalColor);
    const bool solved = (GoalKind > 0 && mine > theirs) || (GoalKind == 0 && mine == theirs);
    if (!solved) return;
    const MsgResult answer = AppDialogs().MessageBox(
        QStringLiteral("正解！次の問題にすすみますか？"), QStringLiteral("Velmora"),
        MsgIcon::NoIcon, MsgButtons::YesNo, this);
    if (answer == MsgResult::Yes && FormSol) FormSol->NewProblem();
}

void TFormBoard::ToggleAnswer()
{
    if (AutoPlaying) {
        StopAnswer();
        return;
    }
    if (!ProblemMode && FormSol) FormSol->Redisplay();
    if (!ProblemMode) return; // no problem to answer

    BeginAnswer();
    LabelSolitaire->setText(ThinkingText);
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
        if (AutoPlaying) ApplyAnswerStep(step);
}

void TFormBoard::ApplyAnswerStep(const TAnswerWorker::TStep& step)
{
    if (step.StepKind == TAnswerWorker::TStep::Finished) {
        FinishAnswer();
        return;
    }
    const int w = Engine->GetWidth(), mover = Engine->SideToMove();
    if (Engine->PlayMove(step.Square % w, step.Square / w, mover) == 0) {
        StopAnswer();
        return;
    }
    Redraw();
    RemoveLinesFrom(Engine->GetCurrent());
    AddMoveLine(step.Square, mover, Engine->GetCurrent());
    if (Engine->SideToMove() == mover && !Engine->IsGameOver()) AddPassLine(Engine->GetCurrent());
    SelectLine(LineCount() - 1);
}

void TFormBoard::BeginAnswer()
{
    AutoPlaying = true;
    // The list is disabled so that it takes no clicks, yet the answer's lines are to be read.
    QPalette readable = ListMoves->palette();
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::Highlight, QPalette::HighlightedText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    ListMoves->setPalette(readable);
    UpdateActions();
}

void TFormBoard::EndAnswer()
{
    AutoPlaying = false;
    UpdateActions();
}

void TFormBoard::FinishAnswer()
{
    LabelSolitaire->setText(SolitaireText); // the task, kept while the answer thinks
    SetAnswerCaption(AnswerCaption);
    EndAnswer();
}

void TFormBoard::StopAnswer()
{
    if (!AutoPlaying) return;
    FinishAnswer();
    AnswerWorker.Stop();
}

void TFormBoard::StopAnswerAndWait()
{
    StopAnswer();
    AnswerWorker.StopAndJoin();
}
