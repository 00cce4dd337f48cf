// Undo and redo of the session's commands: each brings back the record, the position shown, the
// header texts and the file.
#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "gamefile/sessionfiles.h"
#include "session/gamesession.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using fixtures::Sq;

namespace {

// What the user sees of a game: every position of the record, the position shown, the selected
// line, the header and the file.
struct TSeen {
    std::string Moves;
    std::vector<std::string> Boards;
    int Variant = 0, Current = 0, Selected = 0, Lines = 0;
    TGameHeader Header;
    std::string File;
    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& s, std::ostream* os)
{
    *os << s.Moves << " variant " << s.Variant << " at " << s.Current << " line " << s.Selected
        << "/" << s.Lines << " header " << s.Header.Date << "|" << s.Header.Place << "|"
        << s.Header.Black << "|" << s.Header.White << " file " << s.File;
    for (const std::string& b : s.Boards) *os << "\n  " << b;
}

TSeen Seen(const TGameSession& s)
{
    TSeen seen;
    const TGameBoard& e = s.Engine();
    seen.Moves = e.GetMoveString();
    for (int n = 0; n <= e.GetMoveCount(); ++n)
        seen.Boards.push_back(FormatBoardText(BoardTextAt(e, n)));
    seen.Variant = e.GetVariant();
    seen.Current = e.GetCurrent();
    seen.Selected = s.SelectedLine();
    seen.Lines = s.LineCount();
    seen.Header = s.Header();
    seen.File = s.CurrentFile();
    return seen;
}

class HistoryTest : public testing::Test {
protected:
    TGameSession s;
    void SetUp() override
    {
        s.NewGame(0, 0);
        for (const char* m : {"F5", "d6", "C3", "d3"}) ASSERT_TRUE(s.PlayUserMove(Sq(m)));
        s.GoToPosition(2);
        s.SelectLine(2);
        s.SetHeaderFromUser({"2001/05/12", "Tokyo", "Alice", "Bob"});
        s.SetCurrentFile("/tmp/a.vgr");
        s.ForgetHistory();
    }
};

// Every kind of command, each undone back to the game before it and redone to the game after.
TEST_F(HistoryTest, EveryCommandIsUndoneAndRedoneWithRecordHeaderAndFile)
{
    TProblemSetUp problemGame;
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"new game", [&] { s.NewGame(0, 1); }},
        {"board variant", [&] { s.NewGame(1, 0); }},
        {"paste transcript", [&] { PasteText(s, "f5f6e6f4"); }},
        {"paste nothing", [&] { PasteText(s, "no moves here"); }},
        {"paste board line",
         [&] { ASSERT_TRUE(PasteText(s, FormatBoardText(BoardTextAt(s.Engine(), 1))).BoardLine); }},
        {"library or file game",
         [&] {
             s.ReplaceGame([](TGameBoard& b) {
                 b.NewGame(0, 0);
                 fixtures::Play(b, "E6");
             });
             s.SetHeader({"1990", "Paris", "X", "Y"});
             s.SetCurrentFile("/tmp/b.vgr");
         }},
        {"board edit",
         [&] {
             s.BeginEdit();
             s.PaintEditCell(0, 1);
             s.ApplyEdit(2);
         }},
        {"problem's game",
         [&] {
             s.ShowProblemGame(0, 0, {Sq("F5"), Sq("F6")}, {"a", "b", "c", "d"});
         }},
        {"mirror", [&] { s.Transform(0); }},
        {"turn", [&] { s.Transform(2); }},
        {"a move from the middle",
         [&] {
             // from position 2 of four; the window selects the new last line
             bool played = false;
             for (int sq = 0; sq < 64 && !played; ++sq) played = s.PlayUserMove(sq);
             ASSERT_TRUE(played);
             s.SelectLastLine();
         }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        const TSeen before = Seen(s);
        run();
        const TSeen after = Seen(s);
        ASSERT_TRUE(s.CanUndo());
        EXPECT_FALSE(s.CanRedo());
        ASSERT_TRUE(s.Undo());
        EXPECT_EQ(Seen(s), before);
        ASSERT_TRUE(s.CanRedo());
        ASSERT_TRUE(s.Redo());
        EXPECT_EQ(Seen(s), after);
        ASSERT_TRUE(s.Undo());
        EXPECT_EQ(Seen(s), before);
        s.ForgetHistory();
    }
}

TEST_F(HistoryTest, HeaderTypedBeforeACommandComesBackWithIt)
{
    s.SetHeaderFromUser({"today", "here", "me", "you"});
    s.NewGame(0, 0);
    s.SetHeaderFromUser({"x", "x", "x", "x"});
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.Header(), (TGameHeader{"today", "here", "me", "you"}));
    EXPECT_EQ(s.CurrentFile(), "/tmp/a.vgr");
    // The texts typed after the command are what a redo shows.
    ASSERT_TRUE(s.Redo());
    EXPECT_EQ(s.Header(), (TGameHeader{"x", "x", "x", "x"}));
    EXPECT_EQ(s.CurrentFile(), "");
}

TEST_F(HistoryTest, KeepsAHundredStepsAndANewChangeForgetsTheRedos)
{
    std::vector<std::string> records;
    for (int i = 0; i < 120; ++i) {
        records.push_back(s.Engine().GetMoveString());
        s.Transform(i % 3);
    }
    int undone = 0;
    while (s.Undo()) {
        ++undone;
        EXPECT_EQ(s.Engine().GetMoveString(), records[records.size() - undone]);
    }
    EXPECT_EQ(undone, static_cast<int>(TGameHistory::Depth));
    EXPECT_GE(undone, 50);

    ASSERT_TRUE(s.Redo());
    ASSERT_TRUE(s.CanRedo());
    s.NewGame(0, 0);
    EXPECT_FALSE(s.CanRedo());
    EXPECT_FALSE(s.Redo());
}

TEST_F(HistoryTest, OffInProblemPlayTheAnswerAndEditMode)
{
    const TSeen before = Seen(s);
    s.BeginEdit();
    EXPECT_FALSE(s.CanUndo());
    EXPECT_FALSE(s.Undo());
    s.CancelEdit();

    TProblemSetUp p;
    p.Variant = 0;
    p.Setup = 0;
    p.Moves = {Sq("F5"), Sq("D6"), Sq("C3"), Sq("D3"), Sq("C4")};
    p.Empties = 55;
    p.GoalColour = 1;
    p.GoalKind = 1;
    s.SetUpProblem(p);
    ASSERT_TRUE(s.InProblemMode());
    EXPECT_FALSE(s.CanUndo());
    EXPECT_FALSE(s.Undo());
    s.BeginAnswer();
    EXPECT_FALSE(s.CanUndo());
    s.EndAnswer();
    // Free play on a position the search cannot decide: the moves are not remembered either.
    const std::size_t steps = s.UndoSteps();
    const int w = s.Engine().GetWidth();
    for (int sq = 0; sq < 64 && s.UndoSteps() == steps; ++sq)
        if (s.Engine().CanPlay(sq % w, sq / w, s.Engine().SideToMove()) && s.PlayUserMove(sq))
            break;
    EXPECT_EQ(s.UndoSteps(), steps);

    // A new game leaves problem play; undo then goes back to the game before the problem.
    s.NewGame(0, 0);
    ASSERT_TRUE(s.CanUndo());
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(Seen(s), before);
    EXPECT_FALSE(s.InProblemMode());
}

TEST_F(HistoryTest, RefusedMovesAndStepsAreNotSteps)
{
    EXPECT_FALSE(s.PlayUserMove(Sq("A1")));
    s.StepBack();
    s.GoLast();
    s.GoStart();
    EXPECT_FALSE(s.CanUndo());
}

} // namespace
