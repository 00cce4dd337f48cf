#include "tools/problemmaker.h"

#include "endgame/endgame.h"
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Side = 8;

// The problem position as the main window builds it from a stored game: the moves replayed for
// the side to move until `empties` squares are left.
void SetUp(TGameBoard& b, const TProblemRecord& r, int empties)
{
    ASSERT_FALSE(r.StoresPosition());
    b.NewGame(0, r.StartSetup());
    int played = 0;
    for (int i = 0; i < TProblemRecord::DataBytes && played < b.GetStartEmpties() - empties; ++i) {
        const int m = r.Data()[i];
        if (m & TProblemRecord::EndFlag) break;
        if (b.PlayMove(m % Side, m / Side, b.SideToMove()) != 0) ++played;
    }
    ASSERT_EQ(played, b.GetStartEmpties() - empties);
}

// Reads the file written, sets every problem up and plays it out with the search: the goal colour
// is to move and reaches its goal, exactly (a draw task is no win in disguise).
void ExpectEveryGoalReachable(const std::string& path, int minEmpties, int maxEmpties, int count)
{
    TProblemFile file;
    ASSERT_EQ(file.Open(path), TProblemFileError::None);
    for (int e = minEmpties; e <= maxEmpties; ++e) {
        ASSERT_EQ(file.GroupSize(e), count) << e;
        const int g = e - TProblemHeader::MinEmpties;
        for (int64_t at = file.GroupStart(g); at < file.GroupStart(g + 1); at += 76) {
            TProblemRecord r;
            ASSERT_TRUE(file.ReadProblem(at, r));
            TGameBoard b;
            SetUp(b, r, e);
            EXPECT_EQ(b.SideToMove(), r.GoalColour()) << e << " at " << at;
            const std::optional<int> margin = PlayOutBest(b);
            ASSERT_TRUE(margin.has_value());
            if (r.GoalKind() > 0)
                EXPECT_GT(*margin, 0) << e << " at " << at;
            else
                EXPECT_EQ(*margin, 0) << e << " at " << at;
        }
    }
}

// Runs the tool with the arguments; its exit status and what it printed on standard output.
std::pair<int, std::string> RunTool(const std::string& args)
{
    const std::string command = std::string(MAKEPROBLEMS_PROGRAM) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, {}};
    std::string out;
    char buffer[256];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class ProblemMakerTest : public testing::Test {
protected:
    fixtures::TempFolder dir;
    void SetUp() override { endgame::SetDiagnosticOutput(nullptr); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

TEST_F(ProblemMakerTest, OptionsAreReadAndChecked)
{
    TMakeOptions o;
    std::string error;
    ASSERT_TRUE(ParseMakeOptions({"--empties", "4-9", "--count", "3", "--count", "9:1", "--seed",
                                  "42", "--year", "2024", "--output", "x.db", "--wthor", "w"},
                                 o, error))
        << error;
    EXPECT_EQ(o.MinEmpties, 4);
    EXPECT_EQ(o.MaxEmpties, 9);
    EXPECT_EQ(o.CountOf(4), 3);
    EXPECT_EQ(o.CountOf(9), 1);
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.Year, 2024);
    EXPECT_EQ(o.Output, "x.db");
    EXPECT_EQ(o.WthorFolder, "w");

    TMakeOptions single;
    ASSERT_TRUE(ParseMakeOptions({"--empties", "12"}, single, error));
    EXPECT_EQ(single.MinEmpties, 12);
    EXPECT_EQ(single.MaxEmpties, 12);

    const std::vector<std::vector<std::string>> bad = {
        {"--empties", "1-8"}, {"--empties", "2-21"}, {"--empties", "9-4"},  {"--empties", "x"},
        {"--count", "-1"},    {"--seed", "s"},       {"--frobnicate", "1"}, {"--count"},
    };
    for (const auto& args : bad) {
        TMakeOptions t;
        EXPECT_FALSE(ParseMakeOptions(args, t, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }

    // The help switch takes no value, wherever it stands.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--seed", "3", "--help", "--year", "5"}}) {
        TMakeOptions h;
        ASSERT_TRUE(ParseMakeOptions(args, h, error)) << args[0] << ": " << error;
        EXPECT_TRUE(h.Help) << args[0];
    }
    EXPECT_FALSE(o.Help);
}

TEST(MakeProblemsTool, HelpPrintsTheUsageAndSucceedsAMistakeFails)
{
    const auto [helpStatus, helpOut] = RunTool("--help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_EQ(helpOut, MakeOptionsUsage());
    EXPECT_EQ(RunTool("-h").first, 0);
    const auto [badStatus, badOut] = RunTool("--frobnicate 1");
    EXPECT_EQ(badStatus, 2);
    EXPECT_EQ(badOut, ""); // the message and the usage go to standard error
}

TEST_F(ProblemMakerTest, RandomPlayProblemsLoadAndEveryGoalIsReachable)
{
    TMakeOptions o;
    o.MinEmpties = 2;
    o.MaxEmpties = 10;
    o.Count = 3;
    o.Seed = 9;
    TProblemSet set;
    std::string error;
    ASSERT_TRUE(MakeRandomProblems(o, set, error));
    ASSERT_TRUE(WriteProblemFile(Path("r.db"), set));
    ExpectEveryGoalReachable(Path("r.db"), 2, 10, 3);

    // A random game is stored to its end: the best moves follow the problem position.
    TProblemFile file;
    ASSERT_EQ(file.Open(Path("r.db")), TProblemFileError::None);
    TProblemRecord r;
    ASSERT_TRUE(file.ReadProblem(file.GroupStart(8), r)); // 10 empties
    TGameBoard b;
    b.NewGame(0, 0);
    for (int i = 0; i < 64 && !(r.Data()[i] & TProblemRecord::EndFlag); ++i)
        ASSERT_NE(b.PlayMove(r.Data()[i] % Side, r.Data()[i] / Side, b.SideToMove()), 0) << i;
    EXPECT_TRUE(b.IsGameOver());
}

TEST_F(ProblemMakerTest, TheSameSeedMakesTheSameFile)
{
    TMakeOptions o;
    o.MinEmpties = 4;
    o.MaxEmpties = 8;
    o.Count = 2;
    o.Seed = 5;
    TProblemSet a, b, c;
    std::string error, bytesA, bytesB, bytesC;
    ASSERT_TRUE(MakeRandomProblems(o, a, error));
    ASSERT_TRUE(MakeRandomProblems(o, b, error));
    o.Seed = 6;
    ASSERT_TRUE(MakeRandomProblems(o, c, error));
    ASSERT_TRUE(ProblemFileBytes(a, bytesA));
    ASSERT_TRUE(ProblemFileBytes(b, bytesB));
    ASSERT_TRUE(ProblemFileBytes(c, bytesC));
    EXPECT_EQ(bytesA, bytesB);
    EXPECT_NE(bytesA, bytesC);
}

TEST_F(ProblemMakerTest, WthorProblemsComeFromRealGamesWithTheirNames)
{
    TMakeOptions o;
    o.WthorFolder = std::string(VELMORA_SHARED_DIR) + "/wthor";
    o.MinEmpties = 8;
    o.MaxEmpties = 12;
    o.Count = 2;
    TProblemSet set;
    std::string error;
    ASSERT_TRUE(MakeWthorProblems(o, set, error)) << error;
    ASSERT_TRUE(WriteProblemFile(Path("w.db"), set));
    ExpectEveryGoalReachable(Path("w.db"), 8, 12, 2);

    // Every problem's game, names and year are those of a game of the database.
    TGameLibrary library;
    const std::string folder = o.WthorFolder + "/";
    const TWthorFiles files = FindWthorFiles(folder);
    ASSERT_TRUE(library.LoadPlayers(folder + files.PlayerFile));
    ASSERT_TRUE(library.LoadTournaments(folder + files.TournamentFile));
    for (size_t i = 0; i < library.GetPlayers().size(); ++i) library.SelectPlayer(int(i), true);
    for (size_t i = 0; i < library.GetTournaments().size(); ++i)
        library.SelectTournament(int(i), true);
    for (const std::string& f : files.GameFiles) library.LoadGames(folder + f);

    TProblemFile file;
    ASSERT_EQ(file.Open(Path("w.db")), TProblemFileError::None);
    for (int64_t at = file.GroupStart(6); at < file.GroupStart(11); at += 76) {
        TProblemRecord r;
        ASSERT_TRUE(file.ReadProblem(at, r));
        bool found = false;
        for (const LibraryGame& g : library.GetGames()) {
            if (!std::equal(g.Moves, g.Moves + 60, r.Data(), [](uint8_t m, uint8_t d) {
                    return m == TGameLibrary::NoMove ? (d & TProblemRecord::EndFlag) != 0 : m == d;
                }))
                continue;
            const TLibraryGameTexts texts =
                LibraryGameTexts(g, library.GetTournaments(), library.GetPlayers());
            if (texts.Place != file.GetTournaments().Name(r.Tournament()) ||
                texts.BlackPlayer != file.GetPlayers().Name(r.BlackPlayer()) ||
                texts.WhitePlayer != file.GetPlayers().Name(r.WhitePlayer()) || g.Year != r.Year())
                continue;
            found = true;
            break;
        }
        EXPECT_TRUE(found) << "problem at " << at;
    }
    // Only the names of the problems' games are kept.
    EXPECT_LE(file.GetTournaments().Count(), 10);
    EXPECT_LE(file.GetPlayers().Count(), 20);
}

TEST_F(ProblemMakerTest, TheShippedFileOpensAndItsSmallerProblemsReachTheirGoals)
{
    const std::string shipped = std::string(VELMORA_DATA_DIR) + "/vprob.db";
    TProblemFile file;
    ASSERT_EQ(file.Open(shipped), TProblemFileError::None);
    EXPECT_EQ(file.AvailableEmpties().front(), 2);
    EXPECT_EQ(file.AvailableEmpties().back(), 20);
    // The larger ones take the search too long for a test; the tool proved them when it made them.
    ExpectEveryGoalReachable(shipped, 2, 14, 10);
}

// The shipped file was made by the README's command; its seeded run draws the smaller counts
// first, so making those again must give their problems byte for byte (goals from the exact
// solver, answers from the program's search).
TEST_F(ProblemMakerTest, TheShippedCommandMakesTheShippedSmallerProblemsAgain)
{
    TMakeOptions o;
    std::string error;
    ASSERT_TRUE(ParseMakeOptions(
        {"--count", "10", "--empties", "2-14", "--seed", "1", "--year", "2026"}, o, error));
    TProblemSet set;
    ASSERT_TRUE(MakeRandomProblems(o, set, error));
    TProblemFile file;
    ASSERT_EQ(file.Open(std::string(VELMORA_DATA_DIR) + "/vprob.db"), TProblemFileError::None);
    for (int e = 2; e <= 14; ++e) {
        const auto& group = set.Groups[e - TProblemHeader::MinEmpties];
        ASSERT_EQ(static_cast<int>(group.size()), file.GroupSize(e)) << e;
        const int g = e - TProblemHeader::MinEmpties;
        int i = 0;
        for (int64_t at = file.GroupStart(g); at < file.GroupStart(g + 1); at += 76, ++i) {
            TProblemRecord r;
            ASSERT_TRUE(file.ReadProblem(at, r));
            EXPECT_EQ(r.Bytes, group[i].Bytes) << e << " empties, problem " << i;
        }
    }
}

TEST_F(ProblemMakerTest, AFolderWithoutGamesIsRefused)
{
    TMakeOptions o;
    o.WthorFolder = dir.Path.string();
    TProblemSet set;
    std::string error;
    EXPECT_FALSE(MakeWthorProblems(o, set, error));
    EXPECT_NE(error.find("WTHOR"), std::string::npos);
}

} // namespace
