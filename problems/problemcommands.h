#pragma once

#include "platform/windowservices.h"
#include "problems/answerworker.h"
#include "session/gamesession.h"

#include <QObject>
#include <QString>

class TFormSol;
class TNameTable;
struct TProblemHeader;
struct TProblemRecord;

// What problem play asks of the window besides its common services: the task line over the
// board, and a move list that stays readable while the answer plays.
class TProblemWindow : public virtual TWindowServices {
public:
    virtual QString TaskLineText() const = 0;
    virtual void SetTaskLineText(const QString& text) = 0;
    virtual void RepaintTaskLine() = 0;
    // Places the task line over the board's bottom margin and shows it.
    virtual void ShowTaskLine() = 0;
    // The list is disabled so that it takes no clicks, yet the answer's lines are to be read.
    virtual void KeepMoveListReadable() = 0;
};

// Problem play: setting a problem up, the program's replies to the user's moves, the judgement at
// the end, the automatic answer and the game a problem came from.
//
// The answer's moves are found on a worker thread (TAnswerWorker) that plays on its own copy of
// the problem position; each move waits in the worker's outbox until a queued call brings it to
// this object's thread, where it is played on the session, so the session, the board image, the
// move list and the labels are only ever touched here. The call goes by name, so what Qt carries
// across holds nothing of ours: all the threads share is behind the outbox's mutex. A step of an
// answer that was stopped or replaced meanwhile is dropped.
class TProblemCommands : public QObject {
    Q_OBJECT
public:
    TProblemCommands(TGameSession& session, TProblemWindow& window);
    // The problem window, made after the board: its answer button and its next problem.
    void SetProblemWindow(TFormSol* problems) { Problems = problems; }

    void SetUpProblem(const TProblemHeader& header, const TProblemRecord& record, int empties,
                      const TNameTable& playerNames, const TNameTable& tournamentNames);
    void ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                         const TNameTable& playerNames, const TNameTable& tournamentNames);

    // The program's replies to a move of the user, searched on this thread.
    void AnswerUserMove();
    // Ends the replies under way at once: the search returns without a move, no further one starts.
    void StopReplies();
    // Asks for the next problem when the game over reached the goal.
    void JudgeProblemEnd();

    // Starts the automatic answer, or stops it at once when it runs.
    void ToggleAnswer();
    void BeginAnswer();
    void EndAnswer();
    // Stops a running answer and waits until its worker has ended; nobody else may search before.
    void StopAnswerAndWait();

private:
    // Plays the steps the answer's worker has made; the worker asks for it with a queued call.
    Q_INVOKABLE void DrainAnswerSteps();
    void ApplyAnswerStep(const TAnswerWorker::TStep& step);
    void StopAnswer();
    void FinishAnswer();
    void SetAnswerCaption(const QString& caption);
    void GoStart();

    TGameSession& Session;
    TProblemWindow& Window;
    TFormSol* Problems = nullptr;
    TAnswerWorker AnswerWorker;
    // The program is searching its replies on this thread; a close request meanwhile stops them.
    bool Replying = false;
    bool ReplyStopped = false;
    // The caption of the answer button says "stop" and the task line "thinking".
    bool AnswerShown = false;
};
