#include "tools/solvetool.h"

#include "solver/evaluation.h"
#include "solver/midgame.h"
#include "tests/support/endgame_positions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <streambuf>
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

    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--rule", "wthor"},
                                               {"--threads", "257"},
                                               {"--threads", "-1"},
                                               {"--threads"},
                                               {"--time", "0"},
                                               {"--time", "-3"},
                                               {"--time", "1e3"},
                                               {"--time", "10s"},
                                               {"--time"},
                                               {"--frobnicate"}}) {
        const TRun r = RunTool(bad, std::string(Board12) + " X\n");
        EXPECT_EQ(r.Code, 2) << bad[0];
        EXPECT_TRUE(r.Lines.empty()) << bad[0];
        EXPECT_NE(r.Error.find("usage:"), std::string::npos) << bad[0];
    }
}

// An Octo board of ten empties, X to move; 100 characters.
const std::string OctoBoard =
    "##--O--O###X-OO-X-O#XXOO-OXXOOOOOXOOXXXXOXOOXXXOXXOXOXXOOXXXOOOXOOXXXXOOOXOXXXX-#OOOXXXXX###"
    "OOOOO-##";

TEST(SolveToolTest, EveryLineButBlanksAndCommentsGivesOneLine)
{
    const std::string b(Board12);
    const std::string result = "a8\t+18\t"; // the start of Board12's result line
    const std::string octo = OctoBoard;
    std::string hashIn64 = b;
    hashIn64[5] = '#';
    struct {
        std::string line;
        const char* out; // null: skipped
    } cases[] = {
        {"", nullptr},
        {" \t ", nullptr},
        {"# a comment", nullptr},
        {"   # a comment after blanks", nullptr},
        {std::string(120, '#'), nullptr},
        {std::string(99, '#'), nullptr},
        {"#---- the 20 empties ----", nullptr},
        {"# " + octo + " X", nullptr},
        {b + " X", "a8\t+18\t"},
        {b + "X", "a8\t+18\t"},
        {b + " X O", "error: more than the side to move after the board (anything else goes after "
                     "';')"},
        {b + " X; O", "a8\t+18\t"},
        {b, "error: no side to move (X or O) after the board"},
        {b + " Z", "error: no side to move (X or O) after the board"},
        {"  " + b.substr(0, 60) + " X", "error: the board has 60 squares, not 64 or 100"},
        {b.substr(0, 60) + "X", "error: the board has 60 squares, not 64 or 100"},
        {b + "XO", "error: the board has 65 squares, not 64 or 100"},
        {b + "-", "error: the board has 65 squares, not 64 or 100"},
        {hashIn64 + " X", "error: # stands only on the twelve removed corners of an Octo board"},
        {"nonsense", "error: not a board: squares are X, O, - or ."},
        {"id\tboard\tside\tempties", "error: not a board: squares are X, O, - or ."},
        {"e1\t" + b.substr(0, 63) + "\tX\t12", "error: the board has 63 squares, not 64 or 100"},
        {"e2\t" + b + "\tX\t12\t+18", "a8\t+18\t"},
        // A board that starts with '#' is still a board, whole or not.
        {octo + " X", "f1\t-38\t"},
        {octo.substr(0, 99) + " X", "error: the board has 99 squares, not 64 or 100"},
        {octo + "- X", "error: the board has 101 squares, not 64 or 100"},
        {octo + "-X", "error: the board has 101 squares, not 64 or 100"},
        {octo + "X O",
         "error: more than the side to move after the board (anything else goes after "
         "';')"},
        {octo.substr(0, 50) + "#" + octo.substr(51) + " X",
         "error: # stands on the twelve Octo corners, on all of them, and nowhere else"},
    };
    std::vector<std::string> want;
    for (const auto& c : cases)
        if (c.out) want.push_back(c.out);
    // The same lines under each kind of line end, the last line ended or not.
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        for (const bool endLast : {true, false}) {
            std::string input;
            for (std::size_t i = 0; i < std::size(cases); ++i)
                input += cases[i].line + (i + 1 < std::size(cases) || endLast ? end : "");
            const TRun r = RunTool({"--threads", "2"}, input);
            EXPECT_EQ(r.Code, 0);
            ASSERT_EQ(r.Lines.size(), want.size())
                << "line end " << (end == "\r" ? "CR" : end) << "\n"
                << ::testing::PrintToString(r.Lines);
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_EQ(r.Lines[i].substr(0, want[i].size()), want[i])
                    << i << " with line end " << (end == "\r" ? "CR" : end);
        }
    }
}

// Takes nothing: every write fails, as on a full disc.
class TFailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    int sync() override { return -1; }
};

TEST(SolveToolTest, AFailedWriteEndsTheToolAtOnceWithAMessage)
{
    std::string input;
    for (int i = 0; i < 5; ++i) input += std::string(Board12) + " X\n";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"--all"}, {"--time", "10"}}) {
        std::istringstream in("nonsense\n" + input);
        TFailingBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(RunSolveTool(args, in, out, err), 1);
        EXPECT_EQ(err.str().rfind("velmora-solve: cannot write the results", 0), 0u) << err.str();
        // It stopped at the first line it could not write: the positions are still unread.
        std::string next;
        EXPECT_TRUE(std::getline(in, next));
        EXPECT_EQ(next, std::string(Board12) + " X");
    }
    std::istringstream in;
    TFailingBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunSolveTool({"--help"}, in, out, err), 1) << "the help is output too";
}

struct TProcess {
    bool Exited = false;
    int Status = -1; // the exit status, or the signal that ended it
    std::string Error;
};

// The tool as a user runs it: its standard input and output opened by the caller, SIGPIPE
// ignored or not, its standard error kept.
TProcess RunProgram(const std::vector<std::string>& args, int input, int output, bool ignorePipe)
{
    char errorName[] = "/tmp/velmora-solve-err-XXXXXX";
    const int error = mkstemp(errorName);
    TProcess result;
    if (error < 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(input, 0);
        dup2(output, 1);
        dup2(error, 2);
        std::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(SOLVE_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SOLVE_PROGRAM, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.Exited = WIFEXITED(status);
    result.Status = result.Exited ? WEXITSTATUS(status) : WTERMSIG(status);
    std::ifstream text(errorName);
    result.Error.assign(std::istreambuf_iterator<char>(text), {});
    close(error);
    unlink(errorName);
    return result;
}

TEST(SolveToolTest, TheProgramReportsWhatItCannotWriteOrRead)
{
    char inputName[] = "/tmp/velmora-solve-in-XXXXXX";
    const int input = mkstemp(inputName);
    ASSERT_GE(input, 0);
    std::string positions;
    for (int i = 0; i < 50; ++i) positions += std::string(Board12) + " X\n";
    ASSERT_EQ(write(input, positions.data(), positions.size()),
              static_cast<ssize_t>(positions.size()));
    const auto rewound = [&] {
        lseek(input, 0, SEEK_SET);
        return input;
    };

    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const TProcess onFull = RunProgram({"--threads", "1"}, rewound(), full, false);
    EXPECT_TRUE(onFull.Exited);
    EXPECT_EQ(onFull.Status, 1);
    EXPECT_NE(onFull.Error.find("cannot write the results: No space left on device"),
              std::string::npos)
        << onFull.Error;
    close(full);

    // A pipe whose reader is gone: SIGPIPE ends the tool, or where the caller ignores it, the
    // tool ends itself; quietly both times.
    for (const bool ignorePipe : {false, true}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        close(ends[0]);
        const TProcess closed = RunProgram({"--threads", "1"}, rewound(), ends[1], ignorePipe);
        close(ends[1]);
        if (ignorePipe) {
            EXPECT_TRUE(closed.Exited);
            EXPECT_EQ(closed.Status, 141);
        } else {
            EXPECT_FALSE(closed.Exited);
            EXPECT_EQ(closed.Status, SIGPIPE);
        }
        EXPECT_EQ(closed.Error, "") << ignorePipe;
    }

    // A folder as standard input cannot be read.
    const int folder = open("/tmp", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    char outputName[] = "/tmp/velmora-solve-out-XXXXXX";
    const int output = mkstemp(outputName);
    ASSERT_GE(output, 0);
    const TProcess fromFolder = RunProgram({}, folder, output, false);
    EXPECT_TRUE(fromFolder.Exited);
    EXPECT_EQ(fromFolder.Status, 1);
    EXPECT_NE(fromFolder.Error.find("cannot read the positions"), std::string::npos)
        << fromFolder.Error;

    // And as it should: every line written, status 0, nothing on standard error.
    const TProcess fine = RunProgram({"--threads", "0"}, rewound(), output, false);
    EXPECT_TRUE(fine.Exited);
    EXPECT_EQ(fine.Status, 0);
    EXPECT_EQ(fine.Error, "");
    std::ifstream written(outputName);
    int lines = 0;
    for (std::string line; std::getline(written, line);) lines += line.rfind("a8\t+18\t", 0) == 0;
    EXPECT_EQ(lines, 50);
    close(folder);
    close(output);
    unlink(outputName);
    close(input);
    unlink(inputName);
}

TEST(SolveToolTest, ATimeLimitGivesUpOnAPositionWithWhatItProved)
{
    // One move into a game: far too much to solve in a tenth of a second.
    std::string opening(64, '-');
    opening[27] = 'O';
    opening[28] = opening[35] = opening[36] = opening[37] = 'X';
    opening += " O";
    const TRun r =
        RunTool({"--time", "0.1", "--threads", "0", "--all"}, opening + "\n" + Board12 + " X\n");
    ASSERT_EQ(r.Lines.size(), 2u);
    const std::vector<std::string> given = Fields(r.Lines[0]);
    ASSERT_EQ(given.size(), 5u) << r.Lines[0];
    ExpectCounts(given);
    EXPECT_GE(std::stod(given[3]), 0.1) << "it works for the time it was given";
    if (given[1] == "?") {
        EXPECT_EQ(given[0], "?");
        EXPECT_EQ(given[4], "");
    } else {
        EXPECT_EQ(given[1].substr(0, 2), ">=") << r.Lines[0];
        EXPECT_EQ(given[4].substr(0, given[4].find(' ')), given[0] + ":" + given[1].substr(2));
    }
    // The next position is solved as ever.
    const std::vector<std::string> next = Fields(r.Lines[1]);
    EXPECT_EQ(next[0], "a8");
    EXPECT_EQ(next[1], "+18");
    EXPECT_EQ(next[4], "a8:+18 a3:-34 a4:-34 a2:-38 g2:-38 b1:-46");
}

TEST(SolveToolTest, WhatAGivenUpPositionShowsIsProven)
{
    // The 20-empty positions with their exact scores; given a few tenths of a second on one
    // thread, some moves are proven and some not. Whatever the line shows must be true.
    std::ifstream file(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    std::string input;
    std::vector<std::map<std::string, std::string>> exact;
    std::vector<std::string> best;
    for (std::string line; std::getline(file, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 6 || f[3] != "20" || exact.size() == 3) continue;
        input += f[1] + " " + f[2] + "\n";
        std::map<std::string, std::string> scores;
        std::istringstream moves(f[5]);
        for (std::string m; moves >> m;)
            scores[m.substr(0, m.find(':'))] =
                m.substr(m.find(':') + 1) == "+0" ? "0" : m.substr(m.find(':') + 1);
        exact.push_back(scores);
        best.push_back(f[4] == "+0" ? "0" : f[4]);
    }
    ASSERT_EQ(exact.size(), 3u);
    const TRun r =
        RunTool({"--time", "0.3", "--threads", "1", "--all", "--rule", "empty-none"}, input);
    ASSERT_EQ(r.Lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::string> f = Fields(r.Lines[i]);
        ASSERT_EQ(f.size(), 5u) << r.Lines[i];
        std::istringstream moves(f[4]);
        int listed = 0;
        for (std::string m; moves >> m; ++listed) {
            const std::string square = m.substr(0, m.find(':'));
            EXPECT_EQ(m.substr(m.find(':') + 1), exact[i][square]) << r.Lines[i];
        }
        if (f[1] == "?") {
            EXPECT_EQ(listed, 0);
        } else if (f[1].rfind(">=", 0) == 0) {
            EXPECT_GT(listed, 0);
            EXPECT_LE(std::stoi(f[1].substr(2)), std::stoi(best[i])) << r.Lines[i];
            EXPECT_EQ(exact[i][f[0]], f[1].substr(2)) << r.Lines[i];
        } else {
            EXPECT_EQ(f[1], best[i]) << r.Lines[i];
            EXPECT_EQ(listed, static_cast<int>(exact[i].size()));
        }
    }
}

} // namespace

namespace {

// A position of 36 empties from a held-out game, X to move.
const char* const Board36 = "----X-------XX----OOXXO--OOOXXO---OOXOXX--OOOXX----OX-------X---";

const eval::TWeights& ShippedWeights()
{
    static const eval::TLoadResult loaded =
        eval::LoadWeights(std::string(VELMORA_DATA_DIR) + "/veleval.dat");
    if (!loaded.Weights) {
        ADD_FAILURE() << loaded.Error;
        std::abort();
    }
    return *loaded.Weights;
}

std::string Square(int sq)
{
    return std::string{char('a' + sq % 8), char('1' + sq / 8)};
}

std::string Signed(int score)
{
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

exact::TPosition8 PositionOf(const std::string& board)
{
    exact::TPosition8 p;
    for (int i = 0; i < 64; ++i) {
        if (board[i] == 'X') p.Mover |= uint64_t{1} << i;
        if (board[i] == 'O') p.Opponent |= uint64_t{1} << i;
    }
    return p;
}

} // namespace

TEST(SolveToolTest, DepthGivesTheMidgameSearchsValues)
{
    const std::string weights = std::string(VELMORA_DATA_DIR) + "/veleval.dat";
    midgame::TMidgameSearch search(ShippedWeights(), 16, 2);
    const exact::TPosition8 position = PositionOf(Board36);
    for (int depth : {0, 1, 6}) {
        const TRun r = RunTool(
            {"--depth", std::to_string(depth), "--all", "--eval", weights, "--threads", "2"},
            std::string(Board36) + " X\n");
        EXPECT_EQ(r.Code, 0) << r.Error;
        ASSERT_EQ(r.Lines.size(), 1u);
        const std::vector<std::string> f = Fields(r.Lines[0]);
        ASSERT_EQ(f.size(), 5u) << r.Lines[0];
        ExpectCounts(f);
        const midgame::TMidgameResult all = search.SearchAll(position, depth);
        const midgame::TMidgameResult best = search.SearchBest(position, depth);
        EXPECT_EQ(f[0], Square(best.BestMove)) << depth;
        EXPECT_EQ(f[1], Signed(best.Score)) << depth;
        std::string moves;
        for (const midgame::TMoveValue& m : all.Moves)
            moves += (moves.empty() ? "" : " ") + Square(m.Square) + ":" + Signed(m.Score);
        EXPECT_EQ(f[4], moves) << depth;
        if (depth == 0) {
            EXPECT_EQ(f[1], Signed(midgame::ValueToDiscs(eval::Evaluate(
                                ShippedWeights(), position.Mover, position.Opponent))));
        }
    }
    // A depth that reaches the end, or few empties: the exact solver's line.
    const TRun exactLine = RunTool({"--all"}, std::string(Board12) + " X\n");
    for (const char* depth : {"3", "12"}) {
        const TRun r =
            RunTool({"--depth", depth, "--all", "--eval", weights}, std::string(Board12) + " X\n");
        ASSERT_EQ(r.Lines.size(), 1u) << r.Error;
        EXPECT_EQ(Fields(r.Lines[0])[0], "a8");
        EXPECT_EQ(Fields(r.Lines[0])[1], "+18");
        EXPECT_EQ(Fields(r.Lines[0])[4], Fields(exactLine.Lines[0])[4]);
    }
    // The 10 x 10 boards have no evaluation; the line says so and the tool goes on.
    const TRun wide =
        RunTool({"--depth", "4", "--eval", weights}, OctoBoard + " X\n" + Board36 + " X\n");
    ASSERT_EQ(wide.Lines.size(), 2u);
    EXPECT_EQ(wide.Lines[0], "error: the midgame search (--depth) plays on the 8 x 8 board only");
    EXPECT_EQ(Fields(wide.Lines[1]).size(), 4u);
    // The program finds the shipped weights beside itself.
    FILE* program = popen(
        ("echo '" + std::string(Board36) + " X' | " + SOLVE_PROGRAM + " --depth 5 --threads 1 2>&1")
            .c_str(),
        "r");
    ASSERT_NE(program, nullptr);
    char buffer[256] = {};
    const std::string shown = fgets(buffer, sizeof buffer, program) ? buffer : "";
    EXPECT_EQ(pclose(program), 0) << shown;
    const midgame::TMidgameResult five = search.SearchBest(position, 5);
    EXPECT_EQ(shown.substr(0, shown.find('\t', 3)),
              Square(five.BestMove) + "\t" + Signed(five.Score));
}

TEST(SolveToolTest, DepthWithATimeLimitGivesTheDeepestDepthFinished)
{
    const TRun r = RunTool({"--depth", "30", "--time", "0.2", "--threads", "2", "--eval",
                            std::string(VELMORA_DATA_DIR) + "/veleval.dat"},
                           std::string(Board36) + " X\n" + Board36 + " X\n");
    ASSERT_EQ(r.Lines.size(), 2u);
    for (const std::string& line : r.Lines) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 4u) << line;
        EXPECT_EQ(f[0].size(), 2u) << line;
        EXPECT_EQ(f[1].substr(0, 1), "~") << line;
        EXPECT_GE(std::stod(f[3]), 0.2) << line;
        EXPECT_LT(std::stod(f[3]), 5.0) << line;
    }
}

TEST(SolveToolTest, RefusedDepthsAndWeights)
{
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--depth", "61"},
                                               {"--depth", "-1"},
                                               {"--depth", "ten"},
                                               {"--depth"},
                                               {"--eval"},
                                               {"--eval", ""},
                                               {"--depth", "4", "--rule", "empty-none"}}) {
        const TRun r = RunTool(bad, std::string(Board36) + " X\n");
        EXPECT_EQ(r.Code, 2) << bad[0];
        EXPECT_TRUE(r.Lines.empty()) << bad[0];
    }
    // A weights file that is missing or damaged: refused before any position, with the reason.
    const std::string damaged = ::testing::TempDir() + "/damaged.dat";
    {
        std::ifstream in(std::string(VELMORA_DATA_DIR) + "/veleval.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1000u);
        bytes[bytes.size() / 2] ^= 0x40;
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    for (const std::string& file : {damaged, ::testing::TempDir() + "/missing.dat"}) {
        const TRun r = RunTool({"--depth", "4", "--eval", file}, std::string(Board36) + " X\n");
        EXPECT_EQ(r.Code, 1) << file;
        EXPECT_TRUE(r.Lines.empty()) << file;
        EXPECT_EQ(r.Error.rfind("velmora-solve: error: weights file: ", 0), 0u) << r.Error;
        EXPECT_NE(r.Error.find(file), std::string::npos) << r.Error;
    }
    // Named by --eval, the file must load for the exact solve too, which orders its moves by it.
    const TRun named = RunTool({"--eval", damaged}, std::string(Board12) + " X\n");
    EXPECT_EQ(named.Code, 1);
    EXPECT_TRUE(named.Lines.empty());
    // The shipped file only speeds the exact solve up: with it, and without it beside the
    // program, the scores are the same.
    const TRun ordered =
        RunTool({"--all", "--eval", std::string(VELMORA_DATA_DIR) + "/veleval.dat"},
                std::string(Board12) + " X\n");
    const std::string empty = ::testing::TempDir() + "/no-weights";
    std::filesystem::create_directories(empty);
    setenv("VELMORA_PROGRAM_DIR", empty.c_str(), 1);
    const TRun plain = RunTool({"--all"}, std::string(Board12) + " X\n");
    unsetenv("VELMORA_PROGRAM_DIR");
    for (const TRun* r : {&ordered, &plain}) {
        EXPECT_EQ(r->Code, 0);
        ASSERT_EQ(r->Lines.size(), 1u);
        EXPECT_EQ(Fields(r->Lines[0])[1], "+18");
    }
    EXPECT_EQ(Fields(ordered.Lines[0])[4], Fields(plain.Lines[0])[4]);
}
