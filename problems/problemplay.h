#pragma once

#include <string>

class QWidget;
class TNameTable;
struct TProblemHeader;
struct TProblemRecord;

// What the problem window asks of problem play on the main board.
class TProblemPlay {
public:
    virtual ~TProblemPlay() = default;
    // The window the problem window is placed beside.
    virtual QWidget* BoardWindow() = 0;
    virtual const std::string& GetIniFile() const = 0;
    // Sets a problem up as the start of a new record: the user plays the goal colour against the
    // exact search, with the task line over the board.
    virtual void SetUpProblem(const TProblemHeader& header, const TProblemRecord& record,
                              int empties, const TNameTable& playerNames,
                              const TNameTable& tournamentNames) = 0;
    // The game a problem was taken from, as an ordinary game from its start.
    virtual void ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                                 const TNameTable& playerNames,
                                 const TNameTable& tournamentNames) = 0;
    // Starts the automatic answer, or stops it at once when it runs.
    virtual void ToggleAnswer() = 0;
    virtual bool IsAnswering() const = 0;
};
