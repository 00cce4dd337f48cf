#include "session/gamesession.h"

#include "engine/boardstring.h"

#include <algorithm>
#include <array>

namespace {

std::string ProblemTaskText(int goalColour, int goalKind)
{
    const bool black = goalColour == 1;
    const std::string side = black ? "黒先" : "白先";
    if (goalKind <= 0) return side + "引き分け";
    return side + (black ? "黒勝ち" : "白勝ち");
}

} // namespace

void PlayMovesForSideToMove(TGameBoard& engine, const std::vector<int>& squares, int wanted)
{
    const int w = engine.GetWidth();
    int played = 0;
    for (const int m : squares) {
        if (played >= wanted || engine.IsGameOver()) break;
        if (engine.PlayMove(m % w, m / w, engine.SideToMove()) != 0) ++played;
    }
}

TGameSession::TGameSession() : Board(std::make_unique<TGameBoard>())
{
    // A session always holds a game: the Standard board from the Cross start until told otherwise.
    Board->NewGame(0, 0);
    RebuildLines();
}

TGameSession::~TGameSession() = default;

void TGameSession::AddListener(TSessionListener* listener)
{
    if (std::find(Listeners.begin(), Listeners.end(), listener) == Listeners.end())
        Listeners.push_back(listener);
}

void TGameSession::RemoveListener(TSessionListener* listener)
{
    std::erase(Listeners, listener);
}

template <typename F> void TGameSession::Notify(F call)
{
    // A copy: a listener may leave while it is told.
    const std::vector<TSessionListener*> listeners = Listeners;
    for (TSessionListener* l : listeners) (l->*call)();
}

void TGameSession::SetHeader(const TGameHeader& header)
{
    HeaderTexts = header;
    Notify(&TSessionListener::HeaderChanged);
}

TSessionMode TGameSession::Mode() const
{
    if (EditMode) return TSessionMode::BoardEdit;
    if (Answering) return TSessionMode::Answer;
    if (ProblemMode) return FreePlay ? TSessionMode::FreePlay : TSessionMode::ProblemPlay;
    return TSessionMode::Normal;
}

std::string TGameSession::LineText(int line) const
{
    const TMoveLine& l = MoveLines[line];
    switch (l.LineKind) {
    case TMoveLine::Move:
        return MoveLineText(line, SquareLabel(*Board, l.Square, l.Colour));
    case TMoveLine::Pass:
        return PassLineText(line);
    case TMoveLine::Start:
        break;
    }
    return StartLineText();
}

void TGameSession::RebuildLines()
{
    MoveLines = BuildMoveLines(*Board);
    Selected = LineCount() - 1;
    ++Generation;
}

void TGameSession::Rebuilt()
{
    ProblemMode = false;
    Answering = false;
    FileName.clear();
    RebuildLines();
    Notify(&TSessionListener::GameReplaced);
}

void TGameSession::AddLine(TMoveLine line)
{
    // The list keeps no more lines than it has positions for.
    if (LineCount() >= MaxMoveLines) return;
    MoveLines.push_back(line);
}

void TGameSession::AddMoveLines(int square, int colour)
{
    const int n = Board->GetCurrent();
    AddLine({TMoveLine::Move, n, square, colour});
    if (Board->SideToMove() == colour && !Board->IsGameOver()) AddLine({TMoveLine::Pass, n, -1, 0});
}

void TGameSession::RemoveLinesFrom(int position)
{
    while (LineCount() > 1 && MoveLines.back().Position >= position) MoveLines.pop_back();
    if (Selected >= LineCount()) Selected = LineCount() - 1;
}

int TGameSession::FirstLineAt(int position) const
{
    for (int i = 0; i < LineCount(); ++i)
        if (MoveLines[i].Position == position) return i;
    return -1;
}

void TGameSession::NewGame(int variant, int setup)
{
    RememberGame();
    Board->NewGame(variant, setup);
    Rebuilt();
}

void TGameSession::ReplaceGame(const std::function<void(TGameBoard&)>& build)
{
    if (EditMode) LeaveEditMode();
    RememberGame();
    build(*Board);
    Rebuilt();
}

bool TGameSession::PasteBoardLine(const std::string& text)
{
    TBoardText board;
    if (EditMode || !ParseBoardText(text, board)) return false;
    RememberGame();
    Board->LoadBoard(board.Variant, board.Cells, board.SideToMove);
    Rebuilt();
    return true;
}

bool TGameSession::UsersTurn() const
{
    return !ProblemMode || FreePlay || Board->SideToMove() == UserColor;
}

bool TGameSession::PlayUserMove(int square)
{
    const int w = Board->GetWidth();
    if (EditMode || !UsersTurn() || square < 0 || square >= w * Board->GetHeight()) return false;
    const int c = Board->SideToMove();
    TGameState before = CurrentState();
    if (Board->PlayMove(square % w, square / w, c) == 0) return false;
    if (!ProblemMode) History.Remember(std::move(before));
    RemoveLinesFrom(Board->GetCurrent());
    AddMoveLines(square, c);
    Notify(&TSessionListener::PositionChanged);
    return true;
}

bool TGameSession::ProgramReplies() const
{
    return ProblemMode && !FreePlay && !EditMode && Board->SideToMove() != UserColor &&
           !Board->IsGameOver();
}

bool TGameSession::PlayProgramReply()
{
    if (!ProgramReplies()) return false;
    const int s = Board->FindBestMove();
    if (s < 0) return false;
    const int w = Board->GetWidth(), computer = 3 - UserColor;
    if (Board->PlayMove(s % w, s / w, computer) == 0) return false;
    AddMoveLines(s, computer);
    Notify(&TSessionListener::PositionChanged);
    return true;
}

bool TGameSession::ApplyAnswerStep(int square)
{
    const int w = Board->GetWidth(), mover = Board->SideToMove();
    if (!Answering || square < 0 || square >= w * Board->GetHeight() ||
        Board->PlayMove(square % w, square / w, mover) == 0)
        return false;
    RemoveLinesFrom(Board->GetCurrent());
    AddMoveLines(square, mover);
    SelectLastLine();
    Notify(&TSessionListener::PositionChanged);
    return true;
}

bool TGameSession::ProblemSolved() const
{
    if (!ProblemMode || !Board->IsGameOver()) return false;
    const int mine = Board->DiscCount(GoalColor), theirs = Board->DiscCount(3 - GoalColor);
    return (GoalKindValue > 0 && mine > theirs) || (GoalKindValue == 0 && mine == theirs);
}

void TGameSession::SelectLine(int line)
{
    if (line < 0 || line >= LineCount()) return;
    Selected = line;
}

bool TGameSession::GoToLine(int line)
{
    if (line < 0 || line >= LineCount()) return false;
    Selected = line;
    const int p = MoveLines[line].Position;
    if (p == Board->GetCurrent()) return false;
    GoToPosition(p);
    return true;
}

void TGameSession::GoToPosition(int n)
{
    Board->GoToMove(n);
    Notify(&TSessionListener::PositionChanged);
}

bool TGameSession::ShowPositionOfRecord(int n)
{
    if (EditMode || Answering || n < 0 || n > Board->GetMoveCount()) return false;
    GoToPosition(n);
    SelectLine(FirstLineAt(n));
    return true;
}

bool TGameSession::StepsBetweenUsersTurns() const
{
    return ProblemMode && !FreePlay;
}

void TGameSession::ShowUsersTurn(int n)
{
    Board->GoToMove(n);
    // The steps skip the program's replies; the line selected is still the one of the position
    // shown (its move line, before any pass line), as in an ordinary game.
    SelectLine(FirstLineAt(Board->GetCurrent()));
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::StepBack()
{
    const int i = Selected, p = Board->GetCurrent();
    if (StepsBetweenUsersTurns()) {
        int n = p - 1;
        while (n > 0 && Board->SideToMoveAt(n) != UserColor) --n;
        ShowUsersTurn(std::max(n, 0));
        return;
    }
    Board->GoBack();
    if (i == 1) {
        SelectLine(0);
    } else if (i > 1) {
        // A pass line is stepped over: back from the move after a pass selects the move before.
        if (MoveLines[i - 2].Position == p - 1)
            SelectLine(i - 2);
        else if (MoveLines[i - 1].Position == p - 1)
            SelectLine(i - 1);
    }
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::StepForward()
{
    const int i = Selected, p = Board->GetCurrent(), lines = LineCount();
    if (StepsBetweenUsersTurns()) {
        int n = p + 1;
        while (n < Board->GetMoveCount() && Board->SideToMoveAt(n) != UserColor) ++n;
        ShowUsersTurn(std::min(n, Board->GetMoveCount()));
        return;
    }
    Board->GoForward();
    if (i == lines - 2) {
        SelectLine(i + 1);
    } else if (lines > i + 2) {
        if (MoveLines[i + 1].Position == p + 1)
            SelectLine(i + 1);
        else if (MoveLines[i + 2].Position == p + 1)
            SelectLine(i + 2);
    }
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::GoStart()
{
    Board->GoStart();
    SelectLine(0);
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::GoLast()
{
    Board->GoLast();
    SelectLastLine();
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::Transform(int kind)
{
    RememberGame();
    Board->Transform(kind);
    for (TMoveLine& line : MoveLines) {
        if (line.LineKind != TMoveLine::Move) continue;
        const int n = line.Position - 1;
        line.Square = Board->MoveAt(n);
        line.Colour = Board->SideToMoveAt(n);
    }
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::BeginEdit()
{
    Board->BeginEdit();
    EditMode = true;
    Notify(&TSessionListener::ModeChanged);
}

void TGameSession::PaintEditCell(int square, int value)
{
    const int w = Board->GetWidth();
    if (!EditMode || !UsersTurn() || square < 0 || square >= w * Board->GetHeight()) return;
    Board->SetEditCell(square % w, square / w, value);
    Notify(&TSessionListener::PositionChanged);
}

void TGameSession::LeaveEditMode()
{
    EditMode = false;
    Board->EndEdit();
    Notify(&TSessionListener::ModeChanged);
}

void TGameSession::ApplyEdit(int sideToMove)
{
    if (!EditMode) return;
    RememberGame();
    LeaveEditMode();
    Board->CommitEdit(sideToMove);
    Rebuilt();
}

void TGameSession::CancelEdit()
{
    if (!EditMode) return;
    LeaveEditMode();
}

void TGameSession::SetUpProblem(const TProblemSetUp& problem)
{
    if (EditMode) LeaveEditMode();
    RememberGame();
    GoalColor = problem.GoalColour;
    GoalKindValue = problem.GoalKind;
    SetHeader(problem.Header);

    if (problem.GivenPosition) {
        std::array<int32_t, TGameBoard::MaxCells> cells{};
        std::copy_n(problem.Cells.begin(),
                    std::min<std::size_t>(problem.Cells.size(), cells.size()), cells.begin());
        Board->LoadBoard(problem.Variant, cells.data(), problem.SideToMove);
    } else {
        Board->NewGame(problem.Variant, problem.Setup);
        PlayMovesForSideToMove(*Board, problem.Moves, Board->GetStartEmpties() - problem.Empties);
    }
    // The position reached becomes position 0 of a record of its own.
    const int side = Board->SideToMove();
    Board->BeginEdit();
    Board->EndEdit();
    Board->CommitEdit(side);
    Rebuilt();

    UserColor = GoalColor;
    ProblemMode = true;
    FreePlay = !Board->SearchDecides();
    Task = ProblemTaskText(GoalColor, GoalKindValue);
    Notify(&TSessionListener::ModeChanged);
}

void TGameSession::ShowProblemGame(int variant, int setup, const std::vector<int>& squares,
                                   const TGameHeader& header)
{
    if (EditMode) LeaveEditMode();
    RememberGame();
    SetHeader(header);
    Board->NewGame(variant, setup);
    PlayMovesForSideToMove(*Board, squares, static_cast<int>(squares.size()));
    Rebuilt();
}

void TGameSession::BeginAnswer()
{
    if (!ProblemMode || Answering) return;
    Answering = true;
    Notify(&TSessionListener::ModeChanged);
}

void TGameSession::EndAnswer()
{
    if (!Answering) return;
    Answering = false;
    Notify(&TSessionListener::ModeChanged);
}

TGameState TGameSession::CurrentState() const
{
    return {Board->CopyRecord(), HeaderTexts, FileName};
}

void TGameSession::RememberGame()
{
    // Problem play is a game of its own, left by the command that replaces it; what it played is
    // not brought back.
    if (ProblemMode || Answering) return;
    History.Remember(CurrentState());
}

bool TGameSession::CanUndo() const
{
    return !ProblemMode && !Answering && !EditMode && History.CanUndo();
}

bool TGameSession::CanRedo() const
{
    return !ProblemMode && !Answering && !EditMode && History.CanRedo();
}

bool TGameSession::Undo()
{
    if (!CanUndo()) return false;
    if (const auto back = History.Undo(CurrentState())) RestoreState(*back);
    return true;
}

bool TGameSession::Redo()
{
    if (!CanRedo()) return false;
    if (const auto again = History.Redo(CurrentState())) RestoreState(*again);
    return true;
}

void TGameSession::RestoreState(const TGameState& state)
{
    Board->RestoreRecord(state.Record);
    HeaderTexts = state.Header;
    Rebuilt();
    FileName = state.FileName;
    // The position that was shown, with its first line selected (the last one at the end).
    const int n = Board->GetCurrent();
    if (n < Board->GetMoveCount()) SelectLine(FirstLineAt(n));
    Notify(&TSessionListener::HeaderChanged);
    Notify(&TSessionListener::PositionChanged);
}
