#include "tools/problemmaker.h"

#include "solver/exactsolver.h"
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "library/wthornames.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <random>
#include <set>

namespace {

constexpr int StandardBoard = 0;
constexpr int CrossSetup = 0;
constexpr int BoardSide = 8;
constexpr int Squares = 64;
constexpr int CrossStartEmpties = 60;
constexpr int MaxProblemsPerCount = 32767; // the header counts in 16 bits
// Random play and real games repeat positions rarely; this bounds the tries for one count.
constexpr int TriesPerProblem = 200;
constexpr std::size_t SolverTableMegabytes = 128;
// "乱数対局" (a game of random moves) in Shift-JIS: the tournament of random-play problems.
const std::string RandomTournament = "\x97\x90\x90\x94\x91\xCE\x8B\xC7";

using TMoves = std::vector<int>;

bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseRange(const std::string& text, int& low, int& high)
{
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseInt(text, low)) return false;
        high = low;
        return true;
    }
    return ParseInt(text.substr(0, dash), low) && ParseInt(text.substr(dash + 1), high);
}

bool ParseCount(const std::string& text, TMakeOptions& options)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return ParseInt(text, options.Count) && options.Count >= 0;
    int empties = 0, count = 0;
    if (!ParseInt(text.substr(0, colon), empties) || !ParseInt(text.substr(colon + 1), count) ||
        count < 0)
        return false;
    options.CountFor[empties] = count;
    return true;
}

bool InSearchRange(int empties)
{
    return empties >= TMakeOptions::LowestEmpties && empties <= TMakeOptions::HighestEmpties;
}

// Plays moves from the Cross start; false when one is refused.
bool PlayFromStart(TGameBoard& board, const TMoves& moves, size_t count)
{
    board.NewGame(StandardBoard, CrossSetup);
    for (size_t i = 0; i < count; ++i) {
        const int m = moves[i];
        if (m < 0 || m >= Squares || board.IsGameOver() ||
            board.PlayMove(m % BoardSide, m / BoardSide, board.SideToMove()) == 0)
            return false;
    }
    return true;
}

// The position shown and its side to move, as a key for telling problems apart.
std::string PositionKey(const TGameBoard& board)
{
    std::string key(Squares + 1, '\0');
    for (int s = 0; s < Squares; ++s)
        key[s] = static_cast<char>(board.CellAt(board.GetCurrent(), s % BoardSide, s / BoardSide));
    key[Squares] = static_cast<char>(board.SideToMove());
    return key;
}

TMoves RecordMoves(const TGameBoard& board)
{
    TMoves moves;
    for (int n = 0; n < board.GetMoveCount(); ++n) moves.push_back(board.MoveAt(n));
    return moves;
}

// The final disc margin of best play from the board's position for the side to move (squares left
// empty count for nobody), or nothing when it is out of the solver's reach.
std::optional<int> ExactMargin(const TGameBoard& board)
{
    static exact::TExactSolver solver(SolverTableMegabytes, 0);
    int32_t cells[Squares];
    for (int s = 0; s < Squares; ++s)
        cells[s] = board.CellAt(board.GetCurrent(), s % BoardSide, s / BoardSide);
    const exact::TSolveResult r = solver.SolveBest(
        exact::PositionFromCells(cells, board.SideToMove()), exact::TCountRule::EmptyNone);
    if (!r.Complete) return std::nullopt;
    return r.Score;
}

// Poses the position after the game's first moves that leave `empties` squares, for the side to
// move there. storedMoves: the game to store, or empty to store the game up to the problem
// followed by the best moves to its end.
struct TPoser {
    int Empties = 0;
    std::set<std::string> Seen;

    std::optional<TProblemRecord> Pose(const TMoves& moves, const TMoves& storedMoves,
                                       const TProblemRecord::TSource& source)
    {
        const size_t wanted = static_cast<size_t>(CrossStartEmpties - Empties);
        TGameBoard board;
        if (moves.size() < wanted || !PlayFromStart(board, moves, wanted) || board.IsGameOver())
            return std::nullopt;
        if (!Seen.insert(PositionKey(board)).second) return std::nullopt;
        const int colour = board.SideToMove();
        // The goal from the exact result (the margin that best play on both sides ends with);
        // only a random game, stored with those best moves, is played out.
        const std::optional<int> margin = ExactMargin(board);
        if (!margin || *margin < 0) return std::nullopt;
        if (storedMoves.empty() && PlayOutBest(board) != margin) return std::nullopt;
        const int kind = *margin > 0 ? 1 : 0;
        return TProblemRecord::FromGame(source, CrossSetup,
                                        storedMoves.empty() ? RecordMoves(board) : storedMoves,
                                        colour, kind);
    }
};

// A game of random legal moves that has `moves` moves, or nothing when it ended before.
std::optional<TMoves> RandomGame(std::mt19937& rng, int moves)
{
    TGameBoard board;
    board.NewGame(StandardBoard, CrossSetup);
    TMoves played;
    while (static_cast<int>(played.size()) < moves) {
        if (board.IsGameOver()) return std::nullopt;
        const int colour = board.SideToMove();
        TMoves legal;
        for (int s = 0; s < Squares; ++s)
            if (board.CanPlay(s % BoardSide, s / BoardSide, colour)) legal.push_back(s);
        // rng() % n rather than a distribution, whose results differ between libraries: the
        // same seed makes the same file everywhere.
        const int m = legal[rng() % legal.size()];
        board.PlayMove(m % BoardSide, m / BoardSide, colour);
        played.push_back(m);
    }
    return played;
}

// Numbers of a source table renumbered into the compact table the problem file keeps.
class TNameMap {
public:
    int Number(int original, const std::vector<TNameEntry>& table, std::vector<std::string>& out)
    {
        const auto [it, added] = Numbers.emplace(original, static_cast<int>(out.size()));
        if (added) out.push_back(WthorNameToSjis(NameAt(table, original)));
        return it->second;
    }

private:
    std::map<int, int> Numbers;
};

bool LoadWthorFolder(const std::string& folder, TGameLibrary& library, std::string& error)
{
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const TWthorFiles files = FindWthorFiles(dir);
    if (files.PlayerFile.empty() || files.TournamentFile.empty() || files.GameFiles.empty()) {
        error = "no WTHOR files (Wthor.jou, Wthor.trn, *.wtb) in " + folder;
        return false;
    }
    if (!library.LoadPlayers(dir + files.PlayerFile) ||
        !library.LoadTournaments(dir + files.TournamentFile)) {
        error = "cannot read the WTHOR name files in " + folder;
        return false;
    }
    for (int i = 0; i < static_cast<int>(library.GetPlayers().size()); ++i)
        library.SelectPlayer(i, true);
    for (int i = 0; i < static_cast<int>(library.GetTournaments().size()); ++i)
        library.SelectTournament(i, true);
    // A damaged game file keeps the games read before the damage; the others still count.
    for (const std::string& name : files.GameFiles) library.LoadGames(dir + name);
    if (library.GetGameCount() == 0) {
        error = "no games in the WTHOR files of " + folder;
        return false;
    }
    return true;
}

TMoves GameMoves(const LibraryGame& game)
{
    TMoves moves;
    for (const uint8_t m : game.Moves) {
        if (m == TGameLibrary::NoMove) break;
        moves.push_back(m);
    }
    return moves;
}

std::vector<TProblemRecord>& GroupOf(TProblemSet& set, int empties)
{
    return set.Groups[empties - TProblemHeader::MinEmpties];
}

void Report(const TMakeProgress& progress, int empties, size_t made, int wanted)
{
    if (progress) progress(empties, static_cast<int>(made), wanted);
}

} // namespace

int TMakeOptions::CountOf(int empties) const
{
    const auto it = CountFor.find(empties);
    return std::min(it == CountFor.end() ? Count : it->second, MaxProblemsPerCount);
}

bool ParseMakeOptions(const std::vector<std::string>& args, TMakeOptions& options,
                      std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.Help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "missing value after " + name;
            return false;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--wthor")
            options.WthorFolder = value;
        else if (name == "--empties")
            ok = ParseRange(value, options.MinEmpties, options.MaxEmpties) &&
                 InSearchRange(options.MinEmpties) && InSearchRange(options.MaxEmpties) &&
                 options.MinEmpties <= options.MaxEmpties;
        else if (name == "--count")
            ok = ParseCount(value, options);
        else if (name == "--seed") {
            int seed = 0;
            ok = ParseInt(value, seed) && seed >= 0;
            options.Seed = static_cast<uint32_t>(seed);
        } else if (name == "--year")
            ok = ParseInt(value, options.Year) && options.Year >= 0 && options.Year <= 32767;
        else if (name == "--output")
            options.Output = value;
        else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    return true;
}

std::string MakeOptionsUsage()
{
    return "usage: makeproblems [--wthor FOLDER] [--empties MIN-MAX] [--count N] [--count E:N]\n"
           "                    [--seed S] [--year Y] [--output FILE] [--help]\n"
           "  --wthor FOLDER  positions from the games of a WTHOR folder; without it, from\n"
           "                  seeded random play\n"
           "  --empties       numbers of empty squares, 2 to 20 (default 2-20)\n"
           "  --count         problems per number of empties (default 10); E:N for E empties\n"
           "  --seed          seed of the random choices (default 1)\n"
           "  --year          the year random-play problems carry (default 0)\n"
           "  --output        the problem file to write (default vprob.db)\n"
           "  --help, -h      print this and exit\n";
}

std::optional<int> PlayOutBest(TGameBoard& board)
{
    const int colour = board.SideToMove();
    while (!board.IsGameOver()) {
        const int m = board.FindBestMove();
        if (m < 0 || board.PlayMove(m % BoardSide, m / BoardSide, board.SideToMove()) == 0)
            return std::nullopt;
    }
    return board.DiscCount(colour) - board.DiscCount(3 - colour);
}

bool MakeRandomProblems(const TMakeOptions& options, TProblemSet& set, std::string& error,
                        const TMakeProgress& progress)
{
    set = TProblemSet{};
    set.TournamentNames = {RandomTournament};
    set.PlayerNames = {std::string()};
    std::mt19937 rng(options.Seed);
    const TProblemRecord::TSource source{options.Year, 0, 0, 0};
    for (int e = options.MinEmpties; e <= options.MaxEmpties; ++e) {
        const int wanted = options.CountOf(e);
        std::vector<TProblemRecord>& group = GroupOf(set, e);
        TPoser poser{e, {}};
        for (int tries = 0;
             static_cast<int>(group.size()) < wanted && tries < TriesPerProblem * wanted; ++tries) {
            const std::optional<TMoves> game = RandomGame(rng, CrossStartEmpties - e);
            if (!game) continue;
            if (auto record = poser.Pose(*game, {}, source)) {
                group.push_back(*record);
                Report(progress, e, group.size(), wanted);
            }
        }
    }
    error.clear();
    return true;
}

bool MakeWthorProblems(const TMakeOptions& options, TProblemSet& set, std::string& error,
                       const TMakeProgress& progress)
{
    TGameLibrary library;
    if (!LoadWthorFolder(options.WthorFolder, library, error)) return false;
    set = TProblemSet{};
    TNameMap tournaments, players;
    std::mt19937 rng(options.Seed);
    const std::vector<LibraryGame>& games = library.GetGames();
    std::vector<size_t> order(games.size());
    for (int e = options.MinEmpties; e <= options.MaxEmpties; ++e) {
        // Each count draws its games in an order of its own, so the counts do not share games.
        std::iota(order.begin(), order.end(), size_t{0});
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng() % i]);
        const int wanted = options.CountOf(e);
        std::vector<TProblemRecord>& group = GroupOf(set, e);
        TPoser poser{e, {}};
        for (size_t i = 0; i < order.size() && static_cast<int>(group.size()) < wanted; ++i) {
            const LibraryGame& game = games[order[i]];
            const TMoves moves = GameMoves(game);
            if (static_cast<int>(moves.size()) < CrossStartEmpties - e) continue;
            const std::optional<TProblemRecord> posed = poser.Pose(moves, moves, {});
            if (!posed) continue;
            // Only the names of games that became problems go into the file's tables.
            const TProblemRecord::TSource source{
                game.Year,
                tournaments.Number(game.Tournament, library.GetTournaments(), set.TournamentNames),
                players.Number(game.BlackPlayer, library.GetPlayers(), set.PlayerNames),
                players.Number(game.WhitePlayer, library.GetPlayers(), set.PlayerNames)};
            group.push_back(TProblemRecord::FromGame(source, CrossSetup, moves, posed->GoalColour(),
                                                     posed->GoalKind()));
            Report(progress, e, group.size(), wanted);
        }
    }
    error.clear();
    return true;
}
