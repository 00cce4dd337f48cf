#include "problems/mistakeproblems.h"

#include "analysis/gameanalysis.h"
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "settings/settings.h"
#include "solver/exactsolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using analysis::TGameReviewRow;
using analysis::TPositionScores;

constexpr int Threshold = settings::MistakeLoss.Default;

TGameReviewRow Row(int empties, int best, int value, bool exact = true, bool known = true)
{
    TGameReviewRow r;
    r.Position = 60 - empties;
    r.Colour = 1 + r.Position % 2;
    r.Empties = empties;
    r.Known = known;
    r.Exact = exact;
    r.BestValue = best;
    r.Value = value;
    r.Loss = best - value;
    r.Mistake = known && r.Loss >= Threshold;
    return r;
}

} // namespace

// Which mistakes become problems, and with which goal.
TEST(MistakeProblems, OnlyExactMistakesThatThrowAWinOrADrawAway)
{
    struct TCase {
        const char* Name;
        TGameReviewRow Row;
        std::optional<int> Goal; // nothing: no problem
    };
    const std::vector<TCase> cases = {
        {"a win thrown away for a draw", Row(12, 4, 0), 1},
        {"a win thrown away for a loss, at the most empties", Row(20, 2, -4), 1},
        {"a draw thrown away, at the fewest empties", Row(2, 0, -4), 0},
        {"beyond the problem play's search", Row(21, 6, -6), std::nullopt},
        {"one empty square poses nothing", Row(1, 0, -4), std::nullopt},
        {"an estimate proves no goal", Row(12, 6, -6, false), std::nullopt},
        {"a loss below the threshold", Row(12, 2, -1), std::nullopt},
        {"lost whatever was played", Row(12, -2, -10), std::nullopt},
        {"the win kept", Row(12, 10, 2), std::nullopt},
        {"the draw kept", Row(12, 0, 0), std::nullopt},
        {"not known", Row(12, 6, -6, true, false), std::nullopt},
    };
    TGameBoard standard;
    standard.NewGame(0, 0);
    for (const TCase& c : cases) {
        const auto found = mistakes::FindMistakeProblems(standard, {Row(30, 0, 0), c.Row});
        ASSERT_EQ(found.size(), c.Goal ? 1u : 0u) << c.Name;
        if (!c.Goal) continue;
        EXPECT_EQ(found[0].Row, 1) << c.Name;
        EXPECT_EQ(found[0].Position, c.Row.Position) << c.Name;
        EXPECT_EQ(found[0].Empties, c.Row.Empties) << c.Name;
        EXPECT_EQ(found[0].GoalColour, c.Row.Colour) << c.Name;
        EXPECT_EQ(found[0].GoalKind, *c.Goal) << c.Name;
    }
    // Problem files hold Standard games only.
    TGameBoard perfect;
    perfect.NewGame(1, 0);
    EXPECT_TRUE(mistakes::FindMistakeProblems(perfect, {Row(12, 4, 0)}).empty());
}

TEST(MistakeProblems, YearOfTheDate)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"2015", 2015},
        {"2015/06/01", 2015},
        {"2015\x94\x4e"
         "6\x8c\x8e"
         "1\x93\xfa",
         2015}, // 2015年6月1日 in Shift-JIS
        {"01.06.2015", 2015},
        {"98/6/1", 0},
        {"12345", 0},
        {"", 0},
    };
    for (const auto& [date, year] : cases) EXPECT_EQ(mistakes::YearOfDate(date), year) << date;
}

// A game without a mistake to pose makes no problems, and the set says so.
TEST(MistakeProblems, NoneFound)
{
    TGameBoard board;
    board.NewGame(0, 0);
    TProblemSet set;
    set.PlayerNames = {"left over"};
    EXPECT_EQ(mistakes::MakeMistakeProblems(board, {}, {Row(12, 2, 1)}, set), 0);
    EXPECT_TRUE(set.PlayerNames.empty());
}

namespace {

const std::string WthorDir = std::string(VELMORA_SHARED_DIR) + "/wthor/";

// A game of the Italian championship of 2015 from the WTHOR database, whose last 20 moves hold
// three mistakes that threw a result away (at 20, 16 and 9 empties) and two smaller ones (losses
// of 2 at 17 and 6 empties) that did too.
constexpr int GameIndex = 51;
const char* const GameMoves = "f5d6c3d3c4f4f6f3e6e7d7g6f8c5c6f7d2c2e2b5e3b4b3f1e1c1d1d8e8g8f2c8"
                              "a3a4a6a2a5a7c7b8b2b6g3h3g4a1b1g2h6h5h2h1g1g5b7a8h7h8g7h4";

std::string Transcript(const TGameBoard& board)
{
    std::string moves;
    for (int n = 0; n < board.GetMoveCount(); ++n) {
        moves += char('a' + board.MoveAt(n) % 8);
        moves += char('1' + board.MoveAt(n) / 8);
    }
    return moves;
}

// The problem window's way from a stored game to the problem: the start setup, then the moves
// the rules take until the problem's number of empties is left.
std::unique_ptr<TGameBoard> ProblemBoard(const TProblemRecord& record, int empties)
{
    auto board = std::make_unique<TGameBoard>();
    board->NewGame(0, record.StartSetup());
    int played = 0;
    const int wanted = board->GetStartEmpties() - empties;
    for (int i = 0; i < TProblemRecord::DataBytes && played < wanted; ++i) {
        const int m = record.Data()[i];
        if ((m & TProblemRecord::EndFlag) != 0) break;
        if (board->PlayMove(m % 8, m / 8, board->SideToMove()) != 0) ++played;
    }
    return board;
}

int ExactScore(exact::TExactSolver& solver, const analysis::TBoardPosition& p)
{
    const exact::TSolveResult r = solver.SolveBest(exact::PositionFromCells(p.Cells.data(), p.Side),
                                                   exact::TCountRule::EmptyNone);
    EXPECT_TRUE(r.Complete);
    return r.Score;
}

// The review of a real game as the analysis would give it (exact within 20 empties, nothing
// before), with its names from the database.
class RealGameMistakes : public testing::Test {
protected:
    TGameBoard board;
    GameHeaderTexts texts;
    exact::TExactSolver solver{64, 4};
    std::map<std::string, TPositionScores> solved;

    void SetUp() override
    {
        if (!std::filesystem::exists(WthorDir + "WTH_2015.wtb"))
            GTEST_SKIP() << "no WTHOR database in " << WthorDir;
        TGameLibrary library;
        ASSERT_TRUE(library.LoadPlayers(WthorDir + "WTHOR.JOU"));
        ASSERT_TRUE(library.LoadTournaments(WthorDir + "WTHOR.TRN"));
        for (int i = 0; i < int(library.GetPlayers().size()); ++i) library.SelectPlayer(i, true);
        for (int i = 0; i < int(library.GetTournaments().size()); ++i)
            library.SelectTournament(i, true);
        ASSERT_TRUE(library.LoadGames(WthorDir + "WTH_2015.wtb"));
        ASSERT_GT(library.GetGameCount(), GameIndex);
        const LibraryGame& game = library.GetGames()[GameIndex];
        ReplayLibraryGame(game, board);
        ASSERT_EQ(Transcript(board), GameMoves);
        ASSERT_TRUE(board.IsGameOver());
        const TLibraryGameTexts names =
            LibraryGameTexts(game, library.GetTournaments(), library.GetPlayers());
        texts = {names.Date, names.Place, names.BlackPlayer, names.WhitePlayer};

        for (int p = board.GetMoveCount() - 1; p >= 60 - mistakes::MaxEmpties; --p) {
            const analysis::TBoardPosition position = analysis::PositionAt(board, p);
            const exact::TSolveResult r =
                analysis::SolveAllMoves(solver, position, exact::TCountRule::Standard, {});
            ASSERT_TRUE(r.Complete);
            TPositionScores& s = solved[analysis::KeyOf(position)];
            s.Moves = r.Moves;
            s.Complete = true;
            s.Kind = r.Kind;
            s.Score = r.Score;
        }
    }

    std::vector<TGameReviewRow> Review(const TGameBoard& game) const
    {
        return analysis::BuildGameReview(
            game, analysis::PreferExact([this](const std::string& key) -> const TPositionScores* {
                const auto it = solved.find(key);
                return it == solved.end() ? nullptr : &it->second;
            }),
            Threshold);
    }

    // Writes the problems of the game's mistakes and reads them back; each problem's position
    // (as the problem window sets it up), its goal and its names are checked against the game
    // and the exact solver.
    void CheckWrittenProblems(const TGameBoard& game, bool storesPosition)
    {
        TProblemSet set;
        const int made = mistakes::MakeMistakeProblems(game, texts, Review(game), set);
        EXPECT_EQ(made, 3);
        const std::string path =
            testing::TempDir() + "mistakes-" + std::to_string(getpid()) + ".db";
        ASSERT_TRUE(WriteProblemFile(path, set));

        TProblemFile file;
        ASSERT_EQ(file.Open(path), TProblemFileError::None);
        EXPECT_EQ(file.AvailableEmpties(), (std::vector<int>{9, 16, 20}));
        int read = 0;
        for (int empties : file.AvailableEmpties()) {
            const int g = empties - TProblemHeader::MinEmpties;
            ASSERT_EQ(file.PlayableIndices(g).size(), 1u) << empties;
            TProblemRecord record;
            ASSERT_TRUE(file.ReadProblem(file.GroupStart(g), record)) << empties;
            ++read;

            EXPECT_EQ(record.Year(), 2015);
            EXPECT_EQ(file.GetTournaments().Name(record.Tournament()), texts.PlaceText);
            EXPECT_EQ(file.GetPlayers().Name(record.BlackPlayer()), texts.BlackName);
            EXPECT_EQ(file.GetPlayers().Name(record.WhitePlayer()), texts.WhiteName);
            ASSERT_EQ(record.StoresPosition(), storesPosition);

            // The position is the game's at that number of empties, with the mover to move.
            const int position = game.GetStartEmpties() - empties;
            const analysis::TBoardPosition played = analysis::PositionAt(game, position);
            EXPECT_EQ(record.GoalColour(), played.Side) << empties;
            if (storesPosition) {
                for (int s = 0; s < 64; ++s)
                    EXPECT_EQ(record.Data()[s], played.Cells[s]) << empties << " " << s;
            } else {
                const auto problem = ProblemBoard(record, empties);
                const analysis::TBoardPosition posed =
                    analysis::PositionAt(*problem, problem->GetCurrent());
                EXPECT_EQ(posed.Cells, played.Cells) << empties;
                EXPECT_EQ(posed.Side, played.Side) << empties;
                // The whole game is stored, so the problem window can show where it came from.
                EXPECT_EQ(Transcript(*ProblemBoard(record, 0)), GameMoves);
            }

            // The goal is what best play reaches there, and the game's move fell short of it.
            const int best = ExactScore(solver, played);
            EXPECT_GE(best, 0) << empties;
            EXPECT_EQ(record.GoalKind(), best > 0 ? 1 : 0) << empties;
            const analysis::TBoardPosition after = analysis::PositionAt(game, position + 1);
            const int kept =
                after.Side == played.Side ? ExactScore(solver, after) : -ExactScore(solver, after);
            EXPECT_FALSE(record.GoalKind() > 0 ? kept > 0 : kept >= 0) << empties;
            EXPECT_GE(best - kept, Threshold) << empties;
        }
        EXPECT_EQ(read, made);
        std::filesystem::remove(path);
    }
};

} // namespace

TEST_F(RealGameMistakes, WrittenAndReadBackWithTheirGame)
{
    CheckWrittenProblems(board, false);
}

// A game that starts from a given position has no setup to replay from: its problems store
// their positions.
TEST_F(RealGameMistakes, AGameFromAGivenPositionStoresThePositions)
{
    constexpr int From = 60 - mistakes::MaxEmpties - 2;
    const analysis::TBoardPosition start = analysis::PositionAt(board, From);
    auto given = std::make_unique<TGameBoard>();
    given->LoadBoard(0, start.Cells.data(), start.Side);
    for (int n = From; n < board.GetMoveCount(); ++n)
        ASSERT_NE(given->PlayMove(board.MoveAt(n) % 8, board.MoveAt(n) / 8, given->SideToMove()),
                  0);
    ASSERT_EQ(given->GetSetup(), -1);
    CheckWrittenProblems(*given, true);
}
