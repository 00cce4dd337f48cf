#include "tools/solvetool.h"

#include "engine/boardstring.h"
#include "solver/exactsolver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <string_view>

namespace {

struct TToolOptions {
    bool All = false;
    int Threads = 0;
    std::size_t TableMegabytes = 128;
    exact::TCountRule Rule = exact::TCountRule::Standard;
};

bool ReadInt(const std::string& text, int low, int high, int& value)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// 0 to go on, else the exit code (help printed, or an option refused).
int ParseOptions(const std::vector<std::string>& args, TToolOptions& options, std::ostream& out,
                 std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        int number = 0;
        if (a == "--help" || a == "-h") {
            out << SolveToolUsage();
            return -1;
        } else if (a == "--all") {
            options.All = true;
        } else if (a == "--threads" && hasValue && ReadInt(args[i + 1], 1, 256, number)) {
            options.Threads = number;
            ++i;
        } else if (a == "--table" && hasValue && ReadInt(args[i + 1], 1, 4096, number)) {
            options.TableMegabytes = static_cast<std::size_t>(number);
            ++i;
        } else if (a == "--rule" && hasValue &&
                   (args[i + 1] == "standard" || args[i + 1] == "empty-none")) {
            options.Rule = args[i + 1] == "standard" ? exact::TCountRule::Standard
                                                     : exact::TCountRule::EmptyNone;
            ++i;
        } else {
            err << "velmora-solve: bad option or value: " << a << "\n" << SolveToolUsage();
            return 2;
        }
    }
    return 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Why a line is no position, for the error line.
std::string Reason(std::string_view line)
{
    std::size_t n = 0;
    while (n < line.size() && !IsBlank(line[n]) && line[n] != ';') ++n;
    const std::string_view first = line.substr(0, n);
    const bool boardChars = first.find_first_not_of("XO-.#") == std::string_view::npos;
    if (!boardChars) return "not a board: squares are X, O, - or .";
    const std::size_t cells = first.size() >= 100 ? 100 : 64;
    if (cells == 100 && first.substr(0, 100).find('#') != std::string_view::npos)
        return "# stands on the twelve Octo corners, on all of them, and nowhere else";
    if (first.size() == cells + 1 && (first.back() == 'X' || first.back() == 'O'))
        return "no side to move after the board";
    if (first.size() != 64 && first.size() != 100)
        return "the board has " + std::to_string(first.size()) + " squares, not 64 or 100";
    return "no side to move (X or O) after the board";
}

// A position of any board: the 8 x 8 one or a 10 x 10 one.
struct TToolPosition {
    int Variant = 0;
    exact::TPosition8 Small;
    exact::TPosition10 Large;
};

// The position of a line, or false with the reason.
bool ReadPosition(std::string_view line, TToolPosition& position, std::string& reason)
{
    TBoardText board;
    bool read = ParseBoardText(line, board);
    if (!read) {
        // A suite's row: id, board and side in the first three tab-separated columns.
        const std::size_t a = line.find('\t');
        const std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        if (b != std::string_view::npos) {
            const std::size_t c = line.find('\t', b + 1);
            std::string row(line.substr(a + 1, b - a - 1));
            row += ' ';
            row += line.substr(b + 1, c == std::string_view::npos ? c : c - b - 1);
            if (ParseBoardText(row, board))
                read = true;
            else
                line = line.substr(a + 1);
        }
    }
    if (!read) {
        reason = Reason(line);
        return false;
    }
    position = TToolPosition{};
    position.Variant = board.Variant;
    if (board.Variant == 0)
        position.Small = exact::PositionFromCells(board.Cells, board.SideToMove);
    else
        position.Large = exact::PositionFromCells(board.Variant == 2 ? exact::TBoard10::Octo
                                                                     : exact::TBoard10::Perfect,
                                                  board.Cells, board.SideToMove);
    return true;
}

// a1 .. h8 on the 8 x 8 board, a1 .. j10 on the 10 x 10 ones.
std::string SquareName(int square, int variant)
{
    const int side = variant == 0 ? 8 : 10;
    return static_cast<char>('a' + square % side) + std::to_string(square / side + 1);
}

std::string Signed(int score)
{
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

std::string ResultLine(const exact::TSolveResult& r, bool all, int variant)
{
    std::string line;
    switch (r.Kind) {
    case exact::TRootKind::Moves:
        line = SquareName(r.BestMove, variant);
        break;
    case exact::TRootKind::Pass:
        line = "pass";
        break;
    case exact::TRootKind::GameOver:
        line = "--";
        break;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.Seconds);
    line += "\t" + Signed(r.Score) + "\t" + std::to_string(r.Nodes) + "\t" + seconds;
    if (all) {
        line += '\t';
        for (std::size_t i = 0; i < r.Moves.size(); ++i) {
            if (i) line += ' ';
            line += SquareName(r.Moves[i].Square, variant) + ":" + Signed(r.Moves[i].Score);
        }
    }
    return line;
}

} // namespace

std::string SolveToolUsage()
{
    return "usage: velmora-solve [--all] [--threads N] [--rule standard|empty-none] [--table MB]\n"
           "Reads positions from standard input, one a line: 64 squares (X, O, - or .) from a1\n"
           "row by row, then the side to move (X or O); OBF lines (\"<board> <side>;\") and rows\n"
           "of an endgame suite (id<TAB>board<TAB>side...) are read too. 100 squares make a\n"
           "10 x 10 position, an Octo one with # on exactly the twelve removed corner squares.\n"
           "Blank lines and other lines starting with # are skipped. Prints one line per\n"
           "position, tab-separated:\n"
           "  best move (a1..h8, a1..j10 on 10 x 10, 'pass' when the side to move must pass,\n"
           "  '--' when the game is over), exact score for the side to move (+38, 0, -2),\n"
           "  nodes, seconds and with --all every legal move as move:score, best first.\n"
           "A line that is no position prints 'error: ' and the reason.\n"
           "  --threads N  threads (default: every core)\n"
           "  --rule R     standard: empty squares go to the winner (default);\n"
           "               empty-none: empty squares count for nobody\n"
           "  --table MB   transposition table size (default 128)\n";
}

int RunSolveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err)
{
    TToolOptions options;
    if (const int code = ParseOptions(args, options, out, err)) return code < 0 ? 0 : code;
    exact::TExactSolver solver(options.TableMegabytes, options.Threads);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        // An Octo board starts with its removed a1, so '#' opens a comment only when the line
        // does not start with a 10 x 10 board's worth of squares.
        if (start == line.size()) continue;
        if (line[start] == '#') {
            const std::size_t end = std::min(line.find_first_not_of("XO-.#", start), line.size());
            if (end - start < 100) continue;
        }
        TToolPosition position;
        std::string reason;
        if (!ReadPosition(line, position, reason)) {
            out << "error: " << reason << "\n" << std::flush;
            continue;
        }
        const exact::TSolveResult r =
            position.Variant == 0 ? (options.All ? solver.SolveAll(position.Small, options.Rule)
                                                 : solver.SolveBest(position.Small, options.Rule))
                                  : (options.All ? solver.SolveAll(position.Large, options.Rule)
                                                 : solver.SolveBest(position.Large, options.Rule));
        out << ResultLine(r, options.All, position.Variant) << "\n" << std::flush;
    }
    return 0;
}
