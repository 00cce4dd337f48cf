#include "tools/solvetool.h"

#include "engine/boardstring.h"
#include "engine/exactsolver.h"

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
    if (first.size() == 100) return "only 8 x 8 boards are solved";
    if (first.size() == 65 && (first.back() == 'X' || first.back() == 'O'))
        return "no side to move after the board";
    if (first.size() != 64) return "the board has " + std::to_string(first.size()) + " squares, not 64";
    return "no side to move (X or O) after the board";
}

// The position of a line, or false with the reason.
bool ReadPosition(std::string_view line, exact::TPosition8& position, std::string& reason)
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
            if (ParseBoardText(row, board)) read = true;
            else line = line.substr(a + 1);
        }
    }
    if (!read) {
        reason = Reason(line);
        return false;
    }
    if (board.Variant != 0) {
        reason = "only 8 x 8 boards are solved";
        return false;
    }
    position = exact::TPosition8{};
    for (int i = 0; i < 64; ++i) {
        if (board.Cells[i] == board.SideToMove) position.Mover |= uint64_t{1} << i;
        else if (board.Cells[i] != 0) position.Opponent |= uint64_t{1} << i;
    }
    return true;
}

std::string SquareName(int square)
{
    return std::string{static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

std::string Signed(int score)
{
    return score > 0 ? "+" + std::to_string(score) : std::to_string(score);
}

std::string ResultLine(const exact::TSolveResult& r, bool all)
{
    std::string line;
    switch (r.Kind) {
    case exact::TRootKind::Moves: line = SquareName(r.BestMove); break;
    case exact::TRootKind::Pass: line = "pass"; break;
    case exact::TRootKind::GameOver: line = "--"; break;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.Seconds);
    line += "\t" + Signed(r.Score) + "\t" + std::to_string(r.Nodes) + "\t" + seconds;
    if (all) {
        line += '\t';
        for (std::size_t i = 0; i < r.Moves.size(); ++i) {
            if (i) line += ' ';
            line += SquareName(r.Moves[i].Square) + ":" + Signed(r.Moves[i].Score);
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
           "of an endgame suite (id<TAB>board<TAB>side...) are read too. Blank lines and lines\n"
           "starting with # are skipped. Prints one line per position, tab-separated:\n"
           "  best move (a1..h8, 'pass' when the side to move must pass, '--' when the game\n"
           "  is over), exact score for the side to move (+38, 0, -2), nodes, seconds\n"
           "  and with --all every legal move as move:score, best first.\n"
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
        if (start == line.size() || line[start] == '#') continue;
        exact::TPosition8 position;
        std::string reason;
        if (!ReadPosition(line, position, reason)) {
            out << "error: " << reason << "\n" << std::flush;
            continue;
        }
        const exact::TSolveResult r = options.All ? solver.SolveAll(position, options.Rule)
                                                  : solver.SolveBest(position, options.Rule);
        out << ResultLine(r, options.All) << "\n" << std::flush;
    }
    return 0;
}
