#pragma once

#include "analysis/analysiscommands.h"
#include "session/gamesession.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QButtonGroup;
class QSpinBox;
namespace eval {
class TWeights;
}
namespace play {
class TPlayWorker;
}

// What the user chooses before a game against the program.
struct TPlayChoice {
    int UserColour = 1;   // 1 black, 2 white
    int Level = 8;        // the program's search depth, 1 to 20
    bool NewGame = false; // from the Cross start, or from the position on the board
};

// The start dialog of a game against the program: the user's colour, the level, and where to
// start from.
class TFormPlayStart : public QDialog {
    Q_OBJECT
public:
    explicit TFormPlayStart(QWidget* parent = nullptr);
    void SetChoice(const TPlayChoice& choice);
    TPlayChoice Choice() const;

    QButtonGroup* RGColour = nullptr;
    QSpinBox* EditLevel = nullptr;
    QButtonGroup* RGStart = nullptr;
};

// A game against the program on the main board. The session holds the game as any game (saved,
// reviewed, exported as any); this holds only who plays which colour and the level, and asks the
// play worker (play/playworker.h) for the program's move whenever the last position of the record
// is on show with the program to move. The window never waits: the move comes back by a queued
// call and is played only when it is still wanted, for the same position, still the last one.
// Stepping back goes back to the user's turn before, so the user takes back their own move, and
// a move played there replaces the rest of the record as on any game.
class TPlayCommands : public QObject {
    Q_OBJECT
public:
    TPlayCommands(TGameSession& session, TAnalysisWindow& window);
    ~TPlayCommands() override;

    // The menu command: the start dialog, then the game.
    void Open();
    // Starts a game with the choice; false (with a message) when it cannot be played.
    bool Start(const TPlayChoice& choice);
    void Stop();
    bool Playing() const { return IsPlaying; }
    const TPlayChoice& Choice() const { return Current; }

    // Called whenever the window was drawn: asks for the program's move when it is due.
    void Refresh();
    // Whether a click on the board must wait: the program is to move.
    bool ProgramToMove() const;
    // The step back of a game against the program; false when no game is played (the window
    // steps as usual).
    bool StepBack();
    // Any other game put on the board ends the game against the program.
    void GameReplaced();
    bool Thinking() const;
    // What the window's title says of the game.
    QString TitleText() const;

private:
    Q_INVOKABLE void TakeProgramMove();
    bool UseWorker();
    void ShowTitle();

    TGameSession& Session;
    TAnalysisWindow& Window;
    bool IsPlaying = false;
    bool ChangingGame = false;
    TPlayChoice Current;
    uint64_t AskedTicket = 0;
    std::string AskedKey;
    std::string WeightsError;
    std::unique_ptr<const eval::TWeights> Weights;
    std::unique_ptr<play::TPlayWorker> Worker;
};
