#include "tools/solvetool.h"

#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "solver/evaluation.h"
#include "solver/exactsolver.h"
#include "solver/midgame.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>

namespace {

struct TToolOptions {
    bool All = false;
    int Threads = 0;
    std::size_t TableMegabytes = 128;
    exact::TCountRule Rule = exact::TCountRule::Standard;
    double TimeLimit = 0; // seconds per position; 0 for none
    int Depth = -1;       // plies of the midgame search; -1: the exact solve
    std::string EvalPath; // the weights of the midgame search; empty: the shipped ones
};

bool ReadInt(const std::string& text, int low, int high, int& value)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// A plain decimal number of seconds ("30", "0.5"), above 0 and at most a year.
bool ReadSeconds(const std::string& text, double& value)
{
    double v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size() || !(v > 0) || v > 31536000)
        return false;
    value = v;
    return true;
}

// An option of the command line: its name, and for one that takes a value, the reader that
// stores it (false refuses the value).
struct TOption {
    const char* Name;
    std::function<bool(const std::string&, TToolOptions&)> Read; // empty for a flag
    std::function<void(TToolOptions&)> Set;                      // the flag's effect
};

const std::vector<TOption>& Options()
{
    static const std::vector<TOption> options = {
        {"--all", {}, [](TToolOptions& o) { o.All = true; }},
        {"--threads",
         [](const std::string& v, TToolOptions& o) { return ReadInt(v, 0, 256, o.Threads); },
         {}},
        {"--table",
         [](const std::string& v, TToolOptions& o) {
             int megabytes = 0;
             if (!ReadInt(v, 1, 4096, megabytes)) return false;
             o.TableMegabytes = static_cast<std::size_t>(megabytes);
             return true;
         },
         {}},
        {"--rule",
         [](const std::string& v, TToolOptions& o) {
             if (v != "standard" && v != "empty-none") return false;
             o.Rule = v == "standard" ? exact::TCountRule::Standard : exact::TCountRule::EmptyNone;
             return true;
         },
         {}},
        {"--time",
         [](const std::string& v, TToolOptions& o) { return ReadSeconds(v, o.TimeLimit); },
         {}},
        {"--depth",
         [](const std::string& v, TToolOptions& o) { return ReadInt(v, 0, 60, o.Depth); },
         {}},
        {"--eval",
         [](const std::string& v, TToolOptions& o) {
             o.EvalPath = v;
             return !v.empty();
         },
         {}},
    };
    return options;
}

// 0 to go on, -1 after the help, else the exit code of a refused option.
int ParseOptions(const std::vector<std::string>& args, TToolOptions& options, std::ostream& out,
                 std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << SolveToolUsage();
            return -1;
        }
        const auto& table = Options();
        const auto option =
            std::find_if(table.begin(), table.end(), [&](const TOption& o) { return a == o.Name; });
        bool taken = false;
        if (option != table.end()) {
            if (!option->Read) {
                option->Set(options);
                taken = true;
            } else if (i + 1 < args.size() && option->Read(args[i + 1], options)) {
                ++i;
                taken = true;
            }
        }
        if (!taken) {
            err << "velmora-solve: bad option or value: " << a << "\n" << SolveToolUsage();
            return 2;
        }
    }
    // The evaluation estimates the standard count; the other rule would mix two scales.
    if (options.Depth >= 0 && options.Rule != exact::TCountRule::Standard) {
        err << "velmora-solve: --depth counts by the standard rule only\n" << SolveToolUsage();
        return 2;
    }
    return 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsCell(char c)
{
    return c == 'X' || c == 'O' || c == '-' || c == '.' || c == '#';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Why a line is no position, for the error line. It follows the board line's reading: the run
// of square characters, the board it makes, the side to move, and nothing but ';' after it.
std::string Reason(std::string_view line)
{
    line = Trimmed(line);
    std::size_t run = 0;
    while (run < line.size() && IsCell(line[run])) ++run;
    if (run == 0) return "not a board: squares are X, O, - or .";
    // The side letter is a square character too: a run that ends in X or O holds the side after
    // its board when that makes a board of 64 or 100 squares, or when no side follows the run
    // (only blanks, or ';' and anything).
    std::string_view after = line.substr(run);
    while (!after.empty() && IsBlank(after.front())) after.remove_prefix(1);
    const bool endsInSide = line[run - 1] == 'X' || line[run - 1] == 'O';
    std::size_t cells = run;
    if (run != 64 && run != 100 && endsInSide &&
        (run == 65 || run == 101 || after.empty() || after.front() == ';'))
        --cells;
    if (cells != 64 && cells != 100)
        return "the board has " + std::to_string(cells) + " squares, not 64 or 100";
    const std::string_view board = line.substr(0, cells);
    if (cells == 64 && board.find('#') != std::string_view::npos)
        return "# stands only on the twelve removed corners of an Octo board";
    if (cells == 100 && board.find('#') != std::string_view::npos) {
        for (std::size_t i = 0; i < cells; ++i)
            if ((board[i] == '#') != TGameBoard::IsRemovedOctoCell(static_cast<int>(i)))
                return "# stands on the twelve Octo corners, on all of them, and nowhere else";
    }
    std::string_view rest = line.substr(cells);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || (rest.front() != 'X' && rest.front() != 'O'))
        return "no side to move (X or O) after the board";
    rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() != ';')
        return "more than the side to move after the board (anything else goes after ';')";
    return "not a position";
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
    std::string tried(line);
    if (!read) {
        // A suite's row: id, board and side in the first three tab-separated columns.
        const std::size_t a = line.find('\t');
        const std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        if (b != std::string_view::npos) {
            const std::size_t c = line.find('\t', b + 1);
            std::string row(line.substr(a + 1, b - a - 1));
            row += ' ';
            row += line.substr(b + 1, c == std::string_view::npos ? c : c - b - 1);
            read = ParseBoardText(row, board);
            tried = row;
        }
    }
    if (!read) {
        reason = Reason(tried);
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

// A line no position is read from: blank, or a comment. An Octo board starts with '#' too, so a
// line starting with '#' is a comment unless it starts like a board: with an Octo board's first
// row (##, six squares, ##), or with a run of 100 or more squares' characters that are not all
// '#' (a board damaged in its first row, which is then refused with its reason; a ruler of '#'
// is a comment).
bool IsSkipped(std::string_view line)
{
    line = Trimmed(line);
    if (line.empty()) return true;
    if (line.front() != '#') return false;
    const auto isSquare = [](char c) { return IsCell(c) && c != '#'; };
    const bool octoRow = line.size() >= 10 && line.substr(0, 2) == "##" &&
                         line.substr(8, 2) == "##" &&
                         std::all_of(line.begin() + 2, line.begin() + 8, isSquare);
    std::size_t run = 0;
    while (run < line.size() && IsCell(line[run])) ++run;
    const bool longBoard = run >= 100 && std::any_of(line.begin(), line.begin() + run, isSquare);
    return !octoRow && !longBoard;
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

// A finished result names the best move and its exact score; one given up on the best move and
// the score among the moves proven so far, the score marked ">=" as a bound the position's
// score reaches at least, or "?" for both when no move is proven yet.
std::string ResultLine(const exact::TSolveResult& r, bool all, int variant)
{
    std::string line;
    if (r.Complete) {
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
        line += "\t" + Signed(r.Score);
    } else if (r.Kind == exact::TRootKind::Pass) {
        line = "pass\t?";
    } else if (r.Moves.empty()) {
        line = "?\t?";
    } else {
        line = SquareName(r.Moves.front().Square, variant) + "\t>=" + Signed(r.Moves.front().Score);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.Seconds);
    line += "\t" + std::to_string(r.Nodes) + "\t" + seconds;
    if (all) {
        line += '\t';
        for (std::size_t i = 0; i < r.Moves.size(); ++i) {
            if (i) line += ' ';
            line += SquareName(r.Moves[i].Square, variant) + ":" + Signed(r.Moves[i].Score);
        }
    }
    return line;
}

// The midgame search's line: the same fields, the score the estimate in whole discs (exact when
// the exact solver answered). A search stopped by the time limit gives the answer of the deepest
// depth it finished, its score marked "~"; an exact one stopped, the exact solver's marking.
std::string MidgameLine(const midgame::TMidgameResult& r, bool all)
{
    std::string line;
    const std::string mark = r.Complete ? "" : "~";
    if (!r.Complete && r.Exact && r.Kind == exact::TRootKind::Moves) {
        line = r.Moves.empty()
                   ? "?\t?"
                   : SquareName(r.Moves.front().Square, 0) + "\t>=" + Signed(r.Moves.front().Score);
    } else if (!r.Complete && r.Exact) {
        line = "pass\t?";
    } else {
        switch (r.Kind) {
        case exact::TRootKind::Moves:
            line = SquareName(r.BestMove, 0);
            break;
        case exact::TRootKind::Pass:
            line = "pass";
            break;
        case exact::TRootKind::GameOver:
            line = "--";
            break;
        }
        line += "\t" + mark + Signed(r.Score);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.Seconds);
    line += "\t" + std::to_string(r.Nodes) + "\t" + seconds;
    if (all) {
        line += '\t';
        for (std::size_t i = 0; i < r.Moves.size(); ++i) {
            if (i) line += ' ';
            line += SquareName(r.Moves[i].Square, 0) + ":" + Signed(r.Moves[i].Score);
        }
    }
    return line;
}

// Asks a search to stop once its time is up: a thread that sleeps until the deadline or until
// the search it watches has ended.
class TDeadline {
public:
    template <class TStop> TDeadline(double seconds, TStop stop)
    {
        if (seconds <= 0) return;
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds));
        Watcher = std::thread([this, until, stop] {
            std::unique_lock lock(Mutex);
            if (!Ended.wait_until(lock, until, [this] { return Done; })) stop();
        });
    }
    ~TDeadline()
    {
        if (!Watcher.joinable()) return;
        {
            std::lock_guard lock(Mutex);
            Done = true;
        }
        Ended.notify_all();
        Watcher.join();
    }

private:
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
    std::thread Watcher;
};

// The lines of the input, whatever ends them: LF, CR LF or a CR alone (old Mac files).
class TLineReader {
public:
    explicit TLineReader(std::istream& in) : In(in) {}

    // False at the end of the input, and when it cannot be read (Failed then tells).
    bool Next(std::string& line)
    {
        if (Pending.empty()) {
            std::string chunk;
            errno = 0;
            if (!std::getline(In, chunk)) {
                ReadError = errno;
                return false;
            }
            // A CR at the end is the CR of CR LF; every other CR ends a line of its own.
            if (!chunk.empty() && chunk.back() == '\r') chunk.pop_back();
            for (std::size_t start = 0;;) {
                const std::size_t cr = chunk.find('\r', start);
                Pending.push_back(chunk.substr(start, cr - start));
                if (cr == std::string::npos) break;
                start = cr + 1;
            }
        }
        line = std::move(Pending.front());
        Pending.pop_front();
        return true;
    }
    bool Failed() const { return In.bad(); }
    int Error() const { return ReadError; }

private:
    std::istream& In;
    std::deque<std::string> Pending;
    int ReadError = 0;
};

} // namespace

std::string SolveToolUsage()
{
    return "usage: velmora-solve [--all] [--threads N] [--rule standard|empty-none] [--table MB]\n"
           "                     [--time SECONDS] [--depth D [--eval FILE]]\n"
           "Reads positions from standard input, one a line: 64 squares (X, O, - or .) from a1\n"
           "row by row, then the side to move (X or O); OBF lines (\"<board> <side>;\") and rows\n"
           "of an endgame suite (id<TAB>board<TAB>side...) are read too. 100 squares make a\n"
           "10 x 10 position, an Octo one with # on exactly the twelve removed corner squares.\n"
           "Blank lines and comments are skipped: a comment starts with # (blanks before it\n"
           "allowed), unless the line starts with an Octo board's first row (##, six squares,\n"
           "##) or with 100 or more of the characters X O - . # not all #. Every other line,\n"
           "ended by LF, CR LF or CR, gives one output line, tab-separated:\n"
           "  best move (a1..h8, a1..j10 on 10 x 10, 'pass' when the side to move must pass,\n"
           "  '--' when the game is over), exact score for the side to move (+38, 0, -2),\n"
           "  nodes, seconds and with --all every legal move as move:score, best first.\n"
           "A line that is no position prints 'error: ' and the reason.\n"
           "  --threads N     threads (0, the default: every core)\n"
           "  --rule R        standard: empty squares go to the winner (default);\n"
           "                  empty-none: empty squares count for nobody\n"
           "  --table MB      transposition table size (default 128)\n"
           "  --time SECONDS  give up on a position after that long: its line then gives the\n"
           "                  best of the moves proven so far and '>=' its score, the least\n"
           "                  the position is worth ('?' for both when none is proven yet;\n"
           "                  with --all only the proven moves), and the tool goes on\n"
           "  --depth D       a midgame search of D plies (0 to 60) on the evaluation instead\n"
           "                  of the exact solve (8 x 8 only): the score is its estimate in\n"
           "                  whole discs, exact when D reaches the end or 14 squares or fewer\n"
           "                  are empty; --depth 0 is the evaluation itself. With --time a\n"
           "                  search stopped gives the deepest depth it finished, marked '~'\n"
           "  --eval FILE     the weights of the evaluation (default: veleval.dat beside\n"
           "                  the program)\n"
           "A failed write or an unreadable input ends the tool with a message and status 1;\n"
           "a closed output pipe ends it quietly (SIGPIPE, or status 141 where it is ignored).\n";
}

int RunSolveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err)
{
    // Results nobody receives are not worth solving on: a failed write ends the tool at once.
    // 0 when the output took everything, else the exit status.
    const auto failedWrite = [&]() -> int {
        errno = 0;
        out.flush();
        if (out) return 0;
        const int error = errno;
        // A reader that went away (a closed pipe) is the normal end of a pipeline, as death by
        // SIGPIPE would be: quiet, with the status the shell shows for that.
        if (error == EPIPE) return 141;
        err << "velmora-solve: cannot write the results"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
        return 1;
    };

    TToolOptions options;
    if (const int code = ParseOptions(args, options, out, err)) {
        return code > 0 ? code : failedWrite();
    }
    // The midgame search (--depth) needs the evaluation's weights. The exact solve orders its
    // moves by them where it has them, and gives the same scores without: it takes the shipped
    // file when that loads, and only a file named by --eval must.
    std::unique_ptr<const eval::TWeights> weights;
    std::optional<midgame::TMidgameSearch> search;
    std::optional<exact::TExactSolver> exactSolver;
    eval::TLoadResult loaded =
        eval::LoadWeights(options.EvalPath.empty() ? eval::DefaultWeightsPath() : options.EvalPath);
    if (!loaded.Weights && (options.Depth >= 0 || !options.EvalPath.empty())) {
        err << "velmora-solve: error: " << loaded.Error << "\n";
        return 1;
    }
    weights = std::move(loaded.Weights);
    if (options.Depth >= 0)
        search.emplace(*weights, options.TableMegabytes, options.Threads);
    else
        exactSolver.emplace(options.TableMegabytes, options.Threads, weights.get());
    using TClock = std::chrono::steady_clock;
    TClock::time_point deadline{};
    if (exactSolver && options.TimeLimit > 0) {
        exact::TExactSolver& solver = *exactSolver;
        // The solver calls back from its search about every few milliseconds; a request to stop
        // ends the search within 50 ms with what it proved.
        solver.SetProgressInterval(5);
        solver.SetProgress([&](const exact::TProgress&) {
            if (TClock::now() >= deadline) solver.RequestStop();
        });
    }
    TLineReader reader(in);
    std::string line;
    while (reader.Next(line)) {
        if (IsSkipped(line)) continue;
        TToolPosition position;
        std::string reason;
        if (!ReadPosition(line, position, reason)) {
            out << "error: " << reason << "\n";
            if (const int code = failedWrite()) return code;
            continue;
        }
        if (search) {
            if (position.Variant != 0) {
                out << "error: the midgame search (--depth) plays on the 8 x 8 board only\n";
            } else {
                // An exact answer given up on keeps what it proved only move by move.
                const int empties =
                    64 - __builtin_popcountll(position.Small.Mover | position.Small.Opponent);
                const bool exactAnswer = empties <= midgame::TMidgameSearch::DefaultExactEmpties ||
                                         options.Depth >= empties;
                const bool all = options.All || (exactAnswer && options.TimeLimit > 0);
                midgame::TMidgameResult r;
                {
                    TDeadline deadline(options.TimeLimit, [&] { search->RequestStop(); });
                    r = all ? search->SearchAll(position.Small, options.Depth)
                            : search->SearchBest(position.Small, options.Depth);
                }
                search->ClearStopRequest();
                out << MidgameLine(r, options.All) << "\n";
            }
            if (const int code = failedWrite()) return code;
            continue;
        }
        exact::TExactSolver& solver = *exactSolver;
        // A position given up on keeps what SolveAll proved of its moves, so with a time limit
        // every position is solved move by move.
        const bool all = options.All || options.TimeLimit > 0;
        deadline = TClock::now() + std::chrono::duration_cast<TClock::duration>(
                                       std::chrono::duration<double>(options.TimeLimit));
        const exact::TSolveResult r = position.Variant == 0
                                          ? (all ? solver.SolveAll(position.Small, options.Rule)
                                                 : solver.SolveBest(position.Small, options.Rule))
                                          : (all ? solver.SolveAll(position.Large, options.Rule)
                                                 : solver.SolveBest(position.Large, options.Rule));
        // A stop asked for just as the search ended must not meet the next position.
        solver.ClearStopRequest();
        out << ResultLine(r, options.All, position.Variant) << "\n";
        if (const int code = failedWrite()) return code;
    }
    if (reader.Failed()) {
        err << "velmora-solve: cannot read the positions"
            << (reader.Error() != 0 ? std::string(": ") + std::strerror(reader.Error())
                                    : std::string())
            << "\n";
        return 1;
    }
    return 0;
}
