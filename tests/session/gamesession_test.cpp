#include "session/gamesession.h"

#include "endgame/endgame.h"
#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using fixtures::Sq;

namespace {

// Counts what the session says, in order.
class TRecorder : public TSessionListener {
public:
    std::vector<std::string> Heard;
    void GameReplaced() override { Heard.push_back("replaced"); }
    void PositionChanged() override { Heard.push_back("position"); }
    void ModeChanged() override { Heard.push_back("mode"); }
    void HeaderChanged() override { Heard.push_back("header"); }
};

class SessionTest : public testing::Test {
protected:
    TGameSession s;
    TRecorder heard;

    void SetUp() override
    {
        endgame::SetDiagnosticOutput(nullptr);
        s.NewGame(0, 0);
        s.AddListener(&heard);
    }
    TGameBoard& E() { return s.Engine(); }
    bool Play(const char* label) { return s.PlayUserMove(Sq(label, E().GetWidth())); }
    void PlayAll(std::initializer_list<const char*> labels)
    {
        for (const char* m : labels) ASSERT_TRUE(Play(m)) << m;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < s.LineCount(); ++i) lines.push_back(s.LineText(i));
        return lines;
    }
    // The list as the record says it should read: numbers count moves and passes.
    std::vector<std::string> ExpectedLines()
    {
        std::vector<std::string> lines{"開始"};
        for (int n = 0; n < E().GetMoveCount(); ++n) {
            lines.push_back(MoveLineText(static_cast<int>(lines.size()),
                                         SquareLabel(E(), E().MoveAt(n), E().SideToMoveAt(n))));
            if (PassFollows(E(), n + 1))
                lines.push_back(PassLineText(static_cast<int>(lines.size())));
        }
        if (lines.size() > MaxMoveLines) lines.resize(MaxMoveLines);
        return lines;
    }
    void PlayRandom(std::mt19937& rng, int moves)
    {
        for (int k = 0; k < moves && !E().IsGameOver(); ++k) {
            std::vector<int> legal;
            const int w = E().GetWidth();
            for (int q = 0; q < w * E().GetHeight(); ++q)
                if (E().CanPlay(q % w, q / w, E().SideToMove())) legal.push_back(q);
            ASSERT_FALSE(legal.empty());
            ASSERT_TRUE(s.PlayUserMove(legal[rng() % legal.size()]));
        }
    }
    // A random game with a pass before its end; the pass line's index.
    int GameWithAPass()
    {
        std::mt19937 rng(5);
        for (int game = 0; game < 200; ++game) {
            s.NewGame(game % 3, 0);
            PlayRandom(rng, 200);
            for (int i = 2; i + 1 < s.LineCount(); ++i)
                if (s.Lines()[i].LineKind == TMoveLine::Pass) return i;
        }
        return -1;
    }
};

TEST_F(SessionTest, NewGameStartsEveryBoardAndSetupWithOneLine)
{
    struct Case {
        int variant, setup, width;
    };
    for (const Case c : {Case{0, 0, 8}, Case{0, 1, 8}, Case{1, 2, 10}, Case{2, 0, 10}}) {
        PlayAll({"F5"});
        s.SetCurrentFile("/tmp/x.vgr");
        heard.Heard.clear();
        s.NewGame(c.variant, c.setup);
        EXPECT_EQ(E().GetVariant(), c.variant);
        EXPECT_EQ(E().GetSetup(), c.setup);
        EXPECT_EQ(E().GetWidth(), c.width);
        EXPECT_EQ(Lines(), std::vector<std::string>{"開始"});
        EXPECT_EQ(s.SelectedLine(), 0);
        EXPECT_TRUE(s.CurrentFile().empty());
        EXPECT_EQ(s.Mode(), TSessionMode::Normal);
        EXPECT_EQ(heard.Heard, std::vector<std::string>{"replaced"});
        s.NewGame(0, 0);
    }
}

TEST_F(SessionTest, PlayingAddsLinesRefusesWhatTheRulesRefuseAndCutsAfterAStepBack)
{
    EXPECT_TRUE(Play("F5"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"開始", " 1: F5"}));
    EXPECT_EQ(heard.Heard, std::vector<std::string>{"position"});
    struct Refused {
        int square;
        const char* why;
    };
    for (const Refused r : {Refused{Sq("A1"), "illegal"}, Refused{Sq("F5"), "occupied"},
                            Refused{-1, "off the board"}, Refused{64, "off the board"}}) {
        EXPECT_FALSE(s.PlayUserMove(r.square)) << r.why;
        EXPECT_EQ(E().GetMoveCount(), 1) << r.why;
    }
    PlayAll({"d6", "C3", "d3", "C4"});
    EXPECT_EQ(s.LineCount(), 6);
    // Playing does not move the selection: the window selects the last line once the program's
    // replies are in.
    EXPECT_EQ(s.SelectedLine(), 0);
    s.SelectLastLine();
    for (int i = 0; i < 3; ++i) s.StepBack();
    EXPECT_EQ(E().GetCurrent(), 2);
    EXPECT_EQ(s.SelectedLine(), 2);
    EXPECT_TRUE(Play("C5"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"開始", " 1: F5", " 2: d6", " 3: C5"}));
    EXPECT_EQ(E().GetMoveCount(), 3);
    EXPECT_EQ(s.LinePosition(3), 3);
}

TEST_F(SessionTest, PassLinesAreNumberedAndSteppedOver)
{
    const int passLine = GameWithAPass();
    ASSERT_GT(passLine, 0);
    EXPECT_EQ(Lines(), ExpectedLines());
    EXPECT_NE(s.Lines().back().LineKind, TMoveLine::Pass); // none after the last move
    EXPECT_EQ(s.LinePosition(passLine), s.LinePosition(passLine - 1));
    EXPECT_EQ(s.LinePosition(passLine + 1), s.LinePosition(passLine) + 1);

    // Back from the move after the pass selects the move before it, and forward again.
    EXPECT_TRUE(s.GoToLine(passLine + 1));
    EXPECT_EQ(E().GetCurrent(), s.LinePosition(passLine + 1));
    s.StepBack();
    EXPECT_EQ(s.SelectedLine(), passLine - 1);
    EXPECT_EQ(E().GetCurrent(), s.LinePosition(passLine - 1));
    s.StepForward();
    EXPECT_EQ(s.SelectedLine(), passLine + 1);
    // The pass line shows the same position as its move: choosing it moves nothing.
    EXPECT_TRUE(s.GoToLine(passLine - 1));
    EXPECT_FALSE(s.GoToLine(passLine));
    EXPECT_EQ(s.SelectedLine(), passLine);

    // The lines rebuilt from the record read the same.
    const std::vector<std::string> played = Lines();
    const int generation = s.LinesGeneration();
    s.RecordReplaced();
    EXPECT_EQ(Lines(), played);
    EXPECT_NE(s.LinesGeneration(), generation);
}

TEST_F(SessionTest, GoCommandsAndLinesShowTheirPositions)
{
    PlayAll({"F5", "d6", "C3", "d3"});
    struct Step {
        void (TGameSession::*go)();
        int position, line;
    };
    for (const Step st :
         {Step{&TGameSession::GoStart, 0, 0}, Step{&TGameSession::StepBack, 0, 0},
          Step{&TGameSession::StepForward, 1, 1}, Step{&TGameSession::GoLast, 4, 4},
          Step{&TGameSession::StepForward, 4, 4}, Step{&TGameSession::StepBack, 3, 3}}) {
        (s.*st.go)();
        EXPECT_EQ(E().GetCurrent(), st.position);
        EXPECT_EQ(s.SelectedLine(), st.line);
    }
    EXPECT_TRUE(s.GoToLine(2));
    EXPECT_EQ(E().GetCurrent(), 2);
    EXPECT_FALSE(s.GoToLine(9)); // no such line
    EXPECT_EQ(s.SelectedLine(), 2);
    EXPECT_TRUE(s.ShowPositionOfRecord(4));
    EXPECT_EQ(s.SelectedLine(), 4);
    EXPECT_FALSE(s.ShowPositionOfRecord(5));
    EXPECT_FALSE(s.ShowPositionOfRecord(-1));
}

TEST_F(SessionTest, TransformingRewritesMoveLinesAndTwiceRestoresThem)
{
    std::mt19937 rng(11);
    s.NewGame(2, 0);
    PlayRandom(rng, 90);
    const std::vector<std::string> before = Lines();
    for (const int kind : {0, 1, 2}) {
        s.Transform(kind);
        EXPECT_EQ(Lines(), ExpectedLines()) << kind;
        EXPECT_NE(Lines(), before) << kind;
        s.Transform(kind);
        EXPECT_EQ(Lines(), before) << kind;
    }
    s.NewGame(0, 0);
    PlayAll({"F5"});
    s.Transform(0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"開始", " 1: E6"}));
}

TEST_F(SessionTest, TheLinesNeverGrowPastTheirCapacity)
{
    // Full Perfect games from the Original start: up to 100 moves and their passes.
    std::mt19937 rng(17);
    for (int game = 0; game < 5; ++game) {
        s.NewGame(1, 2);
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(s.PlayUserMove(44 + (k / 2) * 10 + k % 2));
        PlayRandom(rng, 200);
        EXPECT_LE(s.LineCount(), MaxMoveLines);
        EXPECT_EQ(Lines(), ExpectedLines());
    }
}

TEST_F(SessionTest, EditCancelKeepsTheGameAndOkStartsOneFromTheEditedBoard)
{
    std::mt19937 rng(3);
    PlayRandom(rng, 30);
    ASSERT_TRUE(s.GoToLine(10));
    s.SetCurrentFile("/tmp/game.vgr");
    heard.Heard.clear();
    s.BeginEdit();
    EXPECT_EQ(s.Mode(), TSessionMode::BoardEdit);
    EXPECT_EQ(E().GetEditCell(3, 3), E().CellAt(10, 3, 3));
    EXPECT_FALSE(s.PlayUserMove(Sq("A1"))); // clicks paint in edit mode, they do not play
    s.PaintEditCell(Sq("A1"), 1);
    EXPECT_EQ(E().GetEditCell(0, 0), 1);
    s.CancelEdit();
    EXPECT_EQ(heard.Heard, (std::vector<std::string>{"mode", "position", "mode"}));
    EXPECT_EQ(E().GetMoveCount(), 30);
    EXPECT_EQ(E().GetCurrent(), 10);
    EXPECT_EQ(E().CellAt(10, 0, 0), 0);
    EXPECT_EQ(s.CurrentFile(), "/tmp/game.vgr");

    // Every square emptied: a finished game of no moves, from a given position.
    s.BeginEdit();
    for (int q = 0; q < 64; ++q) s.PaintEditCell(q, 0);
    s.ApplyEdit(1);
    EXPECT_EQ(s.Mode(), TSessionMode::Normal);
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(E().GetSetup(), -1);
    EXPECT_TRUE(E().IsGameOver());
    EXPECT_EQ(Lines(), std::vector<std::string>{"開始"});
    EXPECT_TRUE(s.CurrentFile().empty());

    // Black chosen to move but only white can: white moves first.
    s.BeginEdit();
    s.PaintEditCell(Sq("A1"), 2);
    s.PaintEditCell(Sq("B1"), 1);
    s.ApplyEdit(1);
    EXPECT_EQ(E().SideToMove(), 2);
}

TEST_F(SessionTest, ABoardLineStartsAGameAndAnythingElseChangesNothing)
{
    PlayAll({"F5", "d6"});
    s.SetCurrentFile("/tmp/game.vgr");
    struct Case {
        std::string text;
        bool taken;
        int variant, side;
    };
    const std::string standard =
        std::string(27, '-') + "OX" + std::string(6, '-') + "XO" + std::string(27, '-') + " O;";
    for (const Case& c : {Case{"F5d6", false, 0, 0}, Case{"", false, 0, 0},
                          Case{standard, true, 0, 2}, Case{"  " + standard + "\r\n", true, 0, 2}}) {
        const int moves = E().GetMoveCount();
        EXPECT_EQ(s.PasteBoardLine(c.text), c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(E().GetMoveCount(), moves) << c.text;
            continue;
        }
        EXPECT_EQ(E().GetVariant(), c.variant);
        EXPECT_EQ(E().SideToMove(), c.side);
        EXPECT_EQ(E().GetMoveCount(), 0);
        EXPECT_EQ(E().CellAt(0, 3, 3), 2);
        EXPECT_TRUE(s.CurrentFile().empty());
    }
    // Not in edit mode, where the engine's board is the edit's.
    s.BeginEdit();
    EXPECT_FALSE(s.PasteBoardLine(standard));
}

TEST_F(SessionTest, ReplaceGameLeavesEditModeAndForgetsFileAndProblem)
{
    s.SetCurrentFile("/tmp/game.vgr");
    s.BeginEdit();
    heard.Heard.clear();
    s.ReplaceGame([](TGameBoard& b) {
        b.NewGame(0, 1);
        for (int q = 0; q < 64; ++q)
            if (b.PlayMove(q % 8, q / 8, b.SideToMove()) != 0) break;
    });
    EXPECT_EQ(heard.Heard, (std::vector<std::string>{"mode", "replaced"}));
    EXPECT_EQ(s.Mode(), TSessionMode::Normal);
    EXPECT_EQ(E().GetSetup(), 1);
    EXPECT_EQ(s.LineCount(), 2);
    EXPECT_EQ(s.SelectedLine(), 1);
    EXPECT_TRUE(s.CurrentFile().empty());
}

TEST_F(SessionTest, HeaderFromTheProgramIsHeardAndFromTheUserIsNot)
{
    const TGameHeader typed{"2001/05/12", "\x93\x8c\x8b\x9e", "a", "b"}; // 東京
    s.SetHeaderFromUser(typed);
    EXPECT_EQ(s.Header(), typed);
    EXPECT_TRUE(heard.Heard.empty());
    const TGameHeader loaded{"1999", "Open", "Zoe", "Bob"};
    s.SetHeader(loaded);
    EXPECT_EQ(s.Header(), loaded);
    EXPECT_EQ(heard.Heard, std::vector<std::string>{"header"});
}

// A problem set up from a stored position and from a game's start: the goal, the user's colour,
// the task line, the program's replies and the judgement.
class ProblemSessionTest : public SessionTest {
protected:
    // White to move with D1 and G8 empty: black replies in the other square, which ends the
    // game; G8 wins 33 to 31, D1 loses 27 to 37.
    TProblemSetUp Position(int goalKind)
    {
        TProblemSetUp p;
        p.GivenPosition = true;
        const auto cells = fixtures::Cells("XXO.OOOO"
                                           "XXOXOOXO"
                                           "OXXOXXXX"
                                           "OXOXXOOX"
                                           "OXXOOXOX"
                                           "XOXOOXOO"
                                           "OOXOXOOX"
                                           "OOXOXX.O");
        p.Cells.assign(cells.begin(), cells.begin() + 64);
        p.SideToMove = 2;
        p.GoalColour = 2;
        p.GoalKind = goalKind;
        p.Header = {"1998", "Open", "Zoe", "Bob"};
        return p;
    }
};

TEST_F(ProblemSessionTest, SettingUpAPositionStartsARecordOfItsOwn)
{
    s.SetCurrentFile("/tmp/game.vgr");
    s.BeginEdit();
    heard.Heard.clear();
    s.SetUpProblem(Position(1));
    EXPECT_EQ(heard.Heard, (std::vector<std::string>{"mode", "header", "replaced", "mode"}));
    EXPECT_EQ(s.Mode(), TSessionMode::ProblemPlay);
    EXPECT_TRUE(s.InProblemMode());
    EXPECT_EQ(s.UserColour(), 2);
    EXPECT_EQ(s.GoalColour(), 2);
    EXPECT_EQ(s.TaskText(), "白先白勝ち");
    EXPECT_EQ(s.Header().Place, "Open");
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(E().GetSetup(), -1);
    EXPECT_EQ(E().SideToMove(), 2);
    EXPECT_TRUE(s.CurrentFile().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"開始"});
    // Black's turn never comes to the user.
    EXPECT_FALSE(s.ProgramReplies());
    EXPECT_TRUE(s.UsersTurn());
}

TEST_F(ProblemSessionTest, TheProgramRepliesAndTheGoalIsJudged)
{
    struct Case {
        int goalKind;
        const char* userMove;
        bool solved;
    };
    for (const Case c : {Case{1, "G8", true}, Case{0, "G8", false}, Case{1, "D1", false}}) {
        s.SetUpProblem(Position(c.goalKind));
        ASSERT_TRUE(Play(c.userMove)) << c.userMove;
        EXPECT_FALSE(s.UsersTurn());
        ASSERT_TRUE(s.ProgramReplies());
        EXPECT_FALSE(s.PlayUserMove(Sq(c.userMove[0] == 'G' ? "D1" : "G8")));
        ASSERT_TRUE(s.PlayProgramReply());
        EXPECT_TRUE(E().IsGameOver());
        EXPECT_FALSE(s.PlayProgramReply());
        EXPECT_EQ(s.LineCount(), 3);
        EXPECT_EQ(s.ProblemSolved(), c.solved) << c.goalKind << c.userMove;
    }
    // Outside problem play nothing is judged.
    s.NewGame(0, 0);
    EXPECT_FALSE(s.ProblemSolved());
    EXPECT_FALSE(s.InProblemMode());
}

TEST_F(ProblemSessionTest, StepsGoFromOneOfTheUsersTurnsToTheNext)
{
    TProblemSetUp p;
    p.Variant = 0;
    p.Setup = 0;
    // F5 d6 C3 d3 C4 f4: played until 56 squares are empty, so black is to move after d3.
    p.Moves = {Sq("F5"), Sq("D6"), Sq("C3"), Sq("D3"), Sq("C4"), Sq("F4")};
    p.Empties = 56;
    p.GoalColour = 1;
    p.GoalKind = 1;
    s.SetUpProblem(p);
    EXPECT_EQ(E().GetMoveCount(), 0);
    EXPECT_EQ(E().SideToMove(), 1);
    EXPECT_EQ(E().CellAt(0, 3, 2), 2); // d3, the fourth move; C4 was not played
    EXPECT_EQ(E().CellAt(0, 2, 3), 0);
    EXPECT_EQ(s.Mode(), TSessionMode::FreePlay) << "56 empties: the search does not decide";
    // In free play the user moves both colours and steps one move at a time.
    PlayAll({"C4", "f4"});
    s.StepBack();
    EXPECT_EQ(E().GetCurrent(), 1);
}

TEST_F(ProblemSessionTest, TheAnswerPlaysOnlyWhileItRunsAndEndsWithANewGame)
{
    s.SetUpProblem(Position(1));
    EXPECT_FALSE(s.ApplyAnswerStep(Sq("G8"))); // not answering
    s.BeginAnswer();
    EXPECT_EQ(s.Mode(), TSessionMode::Answer);
    EXPECT_FALSE(s.ShowPositionOfRecord(0));
    EXPECT_FALSE(s.ApplyAnswerStep(Sq("C3"))); // occupied
    EXPECT_TRUE(s.ApplyAnswerStep(Sq("G8")));
    EXPECT_EQ(s.SelectedLine(), 1);
    s.EndAnswer();
    EXPECT_EQ(s.Mode(), TSessionMode::ProblemPlay);
    s.BeginAnswer();
    s.NewGame(0, 0);
    EXPECT_EQ(s.Mode(), TSessionMode::Normal);
    EXPECT_FALSE(s.IsAnswering());
    // Without a problem there is nothing to answer.
    s.BeginAnswer();
    EXPECT_FALSE(s.IsAnswering());
}

TEST_F(ProblemSessionTest, AProblemsGameIsShownFromItsStartAsAnOrdinaryGame)
{
    s.SetUpProblem(Position(1));
    s.ShowProblemGame(0, 0, {Sq("F5"), Sq("A1"), Sq("D6")}, {"1999", "Coupe", "Ann", "Ben"});
    EXPECT_EQ(s.Mode(), TSessionMode::Normal);
    EXPECT_EQ(E().GetMoveCount(), 2); // A1 refused
    EXPECT_EQ(s.Header().Place, "Coupe");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"開始", " 1: F5", " 2: d6"}));
}

} // namespace
