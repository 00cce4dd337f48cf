#include "tools/solvetool.h"

#include "tests/support/endgame_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRun {
    int Code = 0;
    std::vector<std::string> Lines;
    std::string Error;
};

TRun RunTool(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out, err;
    TRun r;
    r.Code = RunSolveTool(args, in, out, err);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.Lines.push_back(line);
    r.Error = err.str();
    return r;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Nodes a whole number, seconds a decimal.
void ExpectCounts(const std::vector<std::string>& f)
{
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(f[2].find_first_not_of("0123456789"), std::string::npos) << f[2];
    EXPECT_EQ(f[3].find_first_not_of("0123456789."), std::string::npos) << f[3];
    EXPECT_NE(f[3].find('.'), std::string::npos) << f[3];
}

const char* const Board12 = "--XXXXX--OOOXX-O-OOOXXOO-OXOOOXOOXXXOOXO--XOXOOO-XXXOOOO-OOOOOX-";

TEST(SolveToolTest, EveryFormOfLineAndTheFieldsOfEach)
{
    const std::string input = std::string(Board12) + " X\n" +                  // board side
                              "\n# a comment\n" +                              // skipped
                              std::string(Board12) + " X;  from a suite\n" +   // OBF
                              "e12-01\t" + Board12 + "\tX\t12\t+18\tmoves\n" + // suite row
                              "nonsense\n" +                                   // error
                              std::string(Board12, 60) + " X\n" +              // too short
                              std::string(Board12) + "\n" +                    // no side
                              std::string(Board12) + " X\n";                   // goes on
    const TRun r = RunTool({"--threads", "2", "--rule", "empty-none"}, input);
    EXPECT_EQ(r.Code, 0);
    ASSERT_EQ(r.Lines.size(), 7u);
    for (int i : {0, 1, 2, 6}) {
        const std::vector<std::string> f = Fields(r.Lines[i]);
        ASSERT_EQ(f.size(), 4u) << r.Lines[i];
        EXPECT_EQ(f[0], "a8");
        EXPECT_EQ(f[1], "+18");
        ExpectCounts(f);
    }
    EXPECT_EQ(r.Lines[3], "error: not a board: squares are X, O, - or .");
    EXPECT_EQ(r.Lines[4], "error: the board has 60 squares, not 64 or 100");
    EXPECT_EQ(r.Lines[5], "error: no side to move (X or O) after the board");
}

TEST(SolveToolTest, AllMovesMatchTheSolvedPositions)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    ASSERT_FALSE(positions.empty());
    std::ifstream file(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    std::string input, line;
    std::vector<std::string> want;
    while (std::getline(file, line) && want.size() < 20) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 6 || f[0] == "id") continue;
        input += f[1] + " " + f[2] + "\n";
        // The file writes a draw as +0; the tool as 0.
        std::string moves = f[5];
        for (std::size_t at; (at = moves.find(":+0")) != std::string::npos;)
            moves.replace(at, 3, ":0");
        want.push_back(moves);
    }
    const TRun r = RunTool({"--all", "--rule", "empty-none"}, input);
    ASSERT_EQ(r.Lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::vector<std::string> f = Fields(r.Lines[i]);
        ASSERT_EQ(f.size(), 5u) << r.Lines[i];
        ExpectCounts(f);
        // Equal scores may stand in another order in the file; compare as sets of words.
        auto words = [](const std::string& s) {
            std::istringstream in(s);
            std::vector<std::string> w;
            for (std::string x; in >> x;) w.push_back(x);
            std::sort(w.begin(), w.end());
            return w;
        };
        EXPECT_EQ(words(f[4]), words(want[i])) << i;
        EXPECT_EQ(f[4].substr(0, f[4].find(':')), f[0]) << "best first: " << r.Lines[i];
    }
}

TEST(SolveToolTest, PassesGameEndsAndTheTwoRules)
{
    // X has only discs and two squares are empty: over; X to move must pass when O can play.
    const std::string over = std::string(62, 'X') + "-- X\n";
    const std::string pass = "-X" + std::string(61, 'O') + "- X\n";
    const TRun standard = RunTool({"--all"}, over + pass);
    ASSERT_EQ(standard.Lines.size(), 2u);
    std::vector<std::string> f = Fields(standard.Lines[0]);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], "--");
    EXPECT_EQ(f[1], "+64");
    EXPECT_EQ(f[4], "");
    f = Fields(standard.Lines[1]);
    EXPECT_EQ(f[0], "pass");
    EXPECT_EQ(f[1], "-64");

    const TRun none = RunTool({"--rule", "empty-none"}, over + pass);
    ASSERT_EQ(none.Lines.size(), 2u);
    EXPECT_EQ(Fields(none.Lines[0])[1], "+62");
    EXPECT_EQ(Fields(none.Lines[1])[1], "-63");
    EXPECT_EQ(Fields(none.Lines[1]).size(), 4u);
}

TEST(SolveToolTest, HelpAndBadOptions)
{
    const TRun help = RunTool({"--help"}, "");
    EXPECT_EQ(help.Code, 0);
    ASSERT_FALSE(help.Lines.empty());
    EXPECT_EQ(help.Lines[0].rfind("usage: velmora-solve", 0), 0u);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--rule", "wthor"}, {"--threads", "0"}, {"--threads"}, {"--frobnicate"}}) {
        const TRun r = RunTool(bad, std::string(Board12) + " X\n");
        EXPECT_EQ(r.Code, 2) << bad[0];
        EXPECT_TRUE(r.Lines.empty()) << bad[0];
        EXPECT_NE(r.Error.find("usage:"), std::string::npos) << bad[0];
    }
}

} // namespace
