#pragma once

#include "engine/gameboard.h"
#include "session/gamehistory.h"
#include "session/movelines.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a window hears from the session. Each call comes after the change is complete, so a
// listener reads the session's new state; none of them may change the session in turn.
class TSessionListener {
public:
    virtual ~TSessionListener() = default;
    // A new game is on the board: new record, new move lines, no file, no problem.
    virtual void GameReplaced() {}
    // Another position of the same record is shown, or the record grew or changed its squares.
    virtual void PositionChanged() {}
    // Board edit, problem play, the automatic answer or free play began or ended.
    virtual void ModeChanged() {}
    // The header texts were replaced by the program (a file, a problem, a library game, a paste).
    virtual void HeaderChanged() {}
};

// The mode the game is studied in. Board edit may be entered during problem play; the problem
// is kept and comes back when the edit is cancelled.
enum class TSessionMode { Normal, BoardEdit, ProblemPlay, Answer, FreePlay };

// A problem's position and goal, as problem play needs them; the problem file's own records are
// read by the problem window.
struct TProblemSetUp {
    int Variant = 0;
    // The position: either given cell by cell (Cells with SideToMove), or reached by playing
    // Moves from the start setup, for the side to move each, skipping those the rules refuse.
    bool GivenPosition = false;
    std::vector<int32_t> Cells; // width x height, when GivenPosition
    int SideToMove = 1;         // when GivenPosition
    int Setup = 0;
    std::vector<int> Moves; // when !GivenPosition: the stored squares
    int Empties = 0;        // moves are played until this many squares are empty
    int GoalColour = 1;
    int GoalKind = -1; // > 0 the goal colour wins, 0 a draw
    TGameHeader Header;
};

// The game being studied: the engine that holds its record, the header texts, the file it was
// read from or saved to, the mode, the problem's goal and the move list's lines, each of which
// stands for a position of the record. Every command that changes the game goes through here;
// the windows are views that redraw from it. The session never asks the user anything: where a
// command needs a question answered, the window asks first.
//
// Invariants: Lines() always begins with the start line and holds at most MaxMoveLines lines;
// SelectedLine() is -1 or a line index; outside problem play the user colour is the side to move.
class TGameSession {
public:
    // Holds the Standard board from the Cross start.
    TGameSession();
    ~TGameSession();
    TGameSession(const TGameSession&) = delete;
    TGameSession& operator=(const TGameSession&) = delete;

    void AddListener(TSessionListener* listener);
    void RemoveListener(TSessionListener* listener);

    TGameBoard& Engine() { return *Board; }
    const TGameBoard& Engine() const { return *Board; }

    // Header texts and file.
    const TGameHeader& Header() const { return HeaderTexts; }
    // The texts as the user typed them; no listener hears it.
    void SetHeaderFromUser(const TGameHeader& header) { HeaderTexts = header; }
    void SetHeader(const TGameHeader& header);
    const std::string& CurrentFile() const { return FileName; }
    void SetCurrentFile(const std::string& path) { FileName = path; }

    // Mode.
    TSessionMode Mode() const;
    bool InEditMode() const { return EditMode; }
    // Problem play, also while the board is edited or the answer plays.
    bool InProblemMode() const { return ProblemMode; }
    bool IsAnswering() const { return Answering; }
    bool IsFreePlay() const { return FreePlay; }
    int UserColour() const { return UserColor; }
    int GoalColour() const { return GoalColor; }
    int GoalKind() const { return GoalKindValue; }
    // The task line of problem play: "黒先黒勝ち" (UTF-8).
    const std::string& TaskText() const { return Task; }

    // Move lines.
    const std::vector<TMoveLine>& Lines() const { return MoveLines; }
    int LineCount() const { return static_cast<int>(MoveLines.size()); }
    int LinePosition(int line) const { return MoveLines[line].Position; }
    // The line's text as the list shows it (UTF-8).
    std::string LineText(int line) const;
    int SelectedLine() const { return Selected; }
    // Counts every rebuild of the lines, so that a view can tell a new list from a changed one.
    int LinesGeneration() const { return Generation; }

    // New games.
    void NewGame(int variant, int setup);
    // Replaces the game by what build puts on the engine (a file's record, a library game, a
    // pasted transcript); the new game has no file and is not a problem.
    void ReplaceGame(const std::function<void(TGameBoard&)>& build);
    // The engine's record was changed directly: it is taken as a new game.
    void RecordReplaced() { Rebuilt(); }
    // A board line: the position on its board as the start of a new record.
    bool PasteBoardLine(const std::string& text);

    // Playing and stepping.
    // Whether a click on the board is the user's move now.
    bool UsersTurn() const;
    // The user's move on a square for the side to move; false when it is refused. The move's
    // lines are added (lines after the position shown go first); the selection stays.
    bool PlayUserMove(int square);
    // Whether the program replies now (problem play, its colour to move, game not over).
    bool ProgramReplies() const;
    // The program's reply: the exact search's best move for its colour. False when none is found.
    bool PlayProgramReply();
    // One move of the automatic answer for the side to move; false when the rules refuse it.
    bool ApplyAnswerStep(int square);
    // Whether the problem's goal was reached now that the game is over.
    bool ProblemSolved() const;
    void SelectLine(int line);
    void SelectLastLine() { SelectLine(LineCount() - 1); }
    // A line chosen by the user: its position is shown.
    bool GoToLine(int line);
    void GoToPosition(int n);
    // Position n with its first line selected, as a click on that line does; refused in edit mode
    // and during the answer.
    bool ShowPositionOfRecord(int n);
    void StepBack();
    void StepForward();
    void GoStart();
    void GoLast();
    // Mirrors or turns the whole record (0 on the white line, 1 on the black line, 2 by 180
    // degrees); the move lines take the new squares.
    void Transform(int kind);

    // Undo and redo of the commands that replace or change the game (new games, files, pastes,
    // library and problem games, board edits, transforms, the user's moves): each brings back the
    // record, the position shown, the header texts and the file. Off in problem play (its
    // moves are not remembered) and in edit mode.
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();
    // The history is forgotten, as at the program's start.
    void ForgetHistory() { History.Clear(); }
    std::size_t UndoSteps() const { return History.UndoCount(); }

    // Board edit.
    void BeginEdit();
    void PaintEditCell(int square, int value);
    // OK: the edited position with this side to move starts a new game.
    void ApplyEdit(int sideToMove);
    // Cancel: the game as it was, a problem still in play.
    void CancelEdit();

    // Problem play.
    // Sets a problem up as the start of a record of its own; the user plays the goal colour,
    // alone against nobody when the search cannot decide the position (free play).
    void SetUpProblem(const TProblemSetUp& problem);
    // The game a problem was taken from, as an ordinary game from its start.
    void ShowProblemGame(int variant, int setup, const std::vector<int>& squares,
                         const TGameHeader& header);
    void BeginAnswer();
    void EndAnswer();

private:
    void Rebuilt();
    void RebuildLines();
    void AddLine(TMoveLine line);
    void AddMoveLines(int square, int colour);
    void RemoveLinesFrom(int position);
    int FirstLineAt(int position) const;
    bool StepsBetweenUsersTurns() const;
    void ShowUsersTurn(int n);
    void LeaveEditMode();
    template <typename F> void Notify(F call);
    // Keeps the game as it is now for an undo, before a command changes it.
    void RememberGame();
    TGameState CurrentState() const;
    void RestoreState(const TGameState& state);

    std::unique_ptr<TGameBoard> Board;
    TGameHeader HeaderTexts;
    std::string FileName;
    bool EditMode = false;
    bool ProblemMode = false;
    bool Answering = false;
    bool FreePlay = false;
    int UserColor = 1;
    int GoalColor = 1;
    int GoalKindValue = -1;
    std::string Task;
    std::vector<TMoveLine> MoveLines;
    int Selected = -1;
    int Generation = 0;
    std::vector<TSessionListener*> Listeners;
    TGameHistory History;
};

// Plays squares from the position shown for the side to move each, skipping those the rules
// refuse, until the game ends or `wanted` moves are played.
void PlayMovesForSideToMove(TGameBoard& engine, const std::vector<int>& squares, int wanted);
