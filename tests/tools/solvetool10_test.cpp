// velmora-solve on the 10 x 10 boards: 100-square lines, Octo told by its '#' corners, moves
// a1 .. j10, every move's score as the plain alpha-beta has it, and the lines it refuses.
#include "tools/solvetool.h"

#include "engine/boardstring.h"
#include "tests/support/plainalphabeta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RunTool(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(RunSolveTool(args, in, out, err), 0);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Split(const std::string& s, char by)
{
    std::vector<std::string> parts;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

std::string Name(int square)
{
    return static_cast<char>('a' + square % 10) + std::to_string(square / 10 + 1);
}

std::string Signed(int score)
{
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

exact::plain::TCells CellsOf(const std::string& line)
{
    TBoardText board;
    EXPECT_TRUE(ParseBoardText(line, board));
    return exact::plain::CellsOf(board);
}

// Ten empties each: a Perfect position with O to move, an Octo one with X to move.
const std::string Perfect =
    "OOXXXXXXXXOXXXXOOXXOOXXXOXOXX-XXXOXOXXXX-XOXXXOXXOOOXXXOOOX-OXOOOOXOOXXOOOOOO---XXOOOOOOO-"
    "XXXXX--XX- O";
const std::string Octo =
    "##--O--O###X-OO-X-O#XXOO-OXXOOOOOXOOXXXXOXOOXXXOXXOXOXXOOXXXOOOXOOXXXXOOOXOXXXX-#OOOXXXXX###"
    "OOOOO-##\tX;";

TEST(SolveTool10Test, EveryMoveOfBothBoardsUnderBothRules)
{
    for (const char* rule : {"standard", "empty-none"}) {
        const std::vector<std::string> lines =
            RunTool({"--all", "--threads", "2", "--rule", rule}, Perfect + "\n" + Octo + "\n");
        ASSERT_EQ(lines.size(), 2u);
        int i = 0;
        for (const std::string& input : {Perfect, Octo}) {
            SCOPED_TRACE(std::string(rule) + " " + input);
            const exact::plain::TScores expected = exact::plain::ScoreEveryMove(
                CellsOf(input), std::string(rule) == "standard" ? exact::TCountRule::Standard
                                                                : exact::TCountRule::EmptyNone);
            const std::vector<std::string> f = Split(lines[i++], '\t');
            ASSERT_EQ(f.size(), 5u);
            EXPECT_EQ(f[1], Signed(expected.Score));
            std::vector<std::string> want, got = Split(f[4], ' ');
            int lowestBest = 100;
            for (const exact::TMoveScore& m : expected.Moves) {
                want.push_back(Name(m.Square) + ":" + Signed(m.Score));
                if (m.Score == expected.Score) lowestBest = std::min(lowestBest, m.Square);
            }
            EXPECT_EQ(f[0], Name(lowestBest));
            EXPECT_EQ(got.front(), f[0] + ":" + f[1]); // best first
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
        }
    }
}

TEST(SolveTool10Test, PassesAndGameEndsOnTheOctoBoard)
{
    // The removed corners neither hold a disc nor count: X's one disc on c1 against nothing is
    // a game over with all 88 squares to X.
    std::string over(100, '-');
    for (int sq : {0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99}) over[sq] = '#';
    std::string pass = over;
    over[2] = 'X';
    // O on c1 beside X on d1: X (to move) has nothing, O takes e1.
    pass[2] = 'O';
    pass[3] = 'X';
    const std::vector<std::string> lines = RunTool({}, over + " X\n" + pass + " X\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Split(lines[0], '\t')[0], "--");
    EXPECT_EQ(Split(lines[0], '\t')[1], "+88");
    EXPECT_EQ(Split(lines[1], '\t')[0], "pass");
    EXPECT_EQ(Split(lines[1], '\t')[1], "-88");
}

TEST(SolveTool10Test, LinesItRefuses)
{
    std::string misplaced = Perfect;
    misplaced[5] = '#';
    std::string octoMissing = Octo;
    octoMissing[8] = '-'; // i1: the line still starts with '#', and is no comment
    // Comments first, one of them quoting a board; then the lines refused.
    const std::vector<std::string> lines = RunTool(
        {}, "#\n####\n# " + Octo + "\n" + misplaced + "\n" + octoMissing + "\n" +
                Perfect.substr(0, 100) + "\n" + Perfect.substr(0, 99) + " X\n" + Perfect + "\n");
    ASSERT_EQ(lines.size(), 5u);
    const std::string hash =
        "error: # stands on the twelve Octo corners, on all of them, and nowhere else";
    EXPECT_EQ(lines[0], hash);
    EXPECT_EQ(lines[1], hash);
    EXPECT_EQ(lines[2], "error: no side to move (X or O) after the board");
    EXPECT_EQ(lines[3], "error: the board has 99 squares, not 64 or 100");
    EXPECT_EQ(Split(lines[4], '\t').size(), 4u); // and it goes on
}

} // namespace
