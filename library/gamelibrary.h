#pragma once

#include "library/positionindex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGameBoard;

// One row of a report-style list view: the first column's text, the texts of the other columns,
// and an opaque reference the window reads back (see MoveRowSquare and RowGame).
//
// A next-move row also gives the wins, draws and losses ("12 (40.0%)") of one side, the one whose
// disc the window shows on the row (Side: 1 black, 2 white): on a move's row the side that plays
// it, the side to move. A game row found by position gives the orientation
// (library/positionindex.h) that shows the game the way the position was asked for.
struct TListRow {
    std::string Caption;
    std::vector<std::string> SubItems;
    const void* Data = nullptr;
    std::vector<std::string> SideResults{};
    int Orientation = 0;
    int Side = 0;
};

// The games the statistics and lists take. Names match when they contain the text, letter case
// ignored; an empty text takes every name, a year of 0 leaves that end of the range open.
struct TLibraryFilter {
    enum Colour { EitherColour = 0, BlackOnly = 1, WhiteOnly = 2 };
    std::string Player; // UTF-8, as the window shows the names
    int PlayerColour = EitherColour;
    std::string Tournament;
    int FirstYear = 0;
    int LastYear = 0;

    bool TakesAll() const;
    bool operator==(const TLibraryFilter&) const = default;
};

// One kept game. Moves holds square indices (row * 8 + column, 0 = A1 .. 63 = H8); a game that
// ended early is padded with NoMove, which sorts above every square.
struct LibraryGame {
    int16_t Tournament;
    int16_t BlackPlayer;
    int16_t WhitePlayer;
    int8_t BlackDiscs; // as stored; white's count is 64 - BlackDiscs
    uint8_t Moves[60];
    int16_t Year;
};

// A name of "Wthor.jou" or "Wthor.trn": the stored Windows-1252 bytes up to the field's first
// zero (a full field without one is taken whole), and whether the user chose it.
struct TNameEntry {
    std::string Name;
    bool Selected = false;
};
using PlayerEntry = TNameEntry;
using TournamentEntry = TNameEntry;

// TGameLibrary is the in-memory WTHOR database behind the library window: the player and
// tournament name tables, and the games of the loaded "*.wtb" files that passed the selection.
//
// Driving it: LoadPlayers, LoadTournaments, SelectPlayer / SelectTournament for every entry,
// LoadGames once per file, then any number of queries. The first query sorts the games by their
// moves; from then on the games keep their order, so the rows' references to them stay valid
// until the next LoadGames or the end of the library.
//
// Names are never looked up with an unchecked number from a file: a game whose tournament or
// player number lies outside the tables is kept only when every entry of that table is selected,
// and its missing name shows empty.
//
// Texts of the rows: move labels, numbers and scores are ASCII; the names are the stored
// Windows-1252 bytes, which the windows show decoded as such (WthorNameToUtf8). A game sent to
// the main window takes its names in Shift-JIS (LibraryGameTexts).
class TGameLibrary {
public:
    static constexpr int MaxGameMoves = 60;
    static constexpr uint8_t NoMove = 255;
    static constexpr int SquareCount = 64;
    static constexpr int MaxListedGames = 100;
    static constexpr int PlayerNameBytes = 20;
    static constexpr int TournamentNameBytes = 26;

    TGameLibrary();
    TGameLibrary(const TGameLibrary&) = delete;
    TGameLibrary& operator=(const TGameLibrary&) = delete;

    // Each replaces its table; false for a file that does not open or is shorter than its
    // header. Names cut short by the file's end are left out, the whole ones before them kept.
    bool LoadPlayers(const std::string& path);
    bool LoadTournaments(const std::string& path);
    // A number outside the table is ignored.
    void SelectPlayer(int number, bool selected);
    void SelectTournament(int number, bool selected);
    // Appends the selected games of one file; false for a file that does not open, is not an
    // 8 x 8 file, or whose header's game count disagrees with its records (negative, or more
    // than it holds: the games of the blocks read before the cut stay). A selected record whose
    // disc count exceeds 64 is a bad record, left out and counted.
    bool LoadGames(const std::string& path);
    // The bad records the loads left out.
    size_t GetBadRecordCount() const { return BadRecords; }

    int GetGameCount() const { return static_cast<int>(Games.size()); }
    const std::vector<PlayerEntry>& GetPlayers() const { return Players; }
    const std::vector<TournamentEntry>& GetTournaments() const { return Tournaments; }
    const std::vector<LibraryGame>& GetGames() const { return Games; }

    // Every query takes only the games the filter lets through.
    void SetFilter(const TLibraryFilter& filter);
    const TLibraryFilter& GetFilter() const { return Filter; }

    // A move sequence is up to 60 square indices ended by the first negative entry. Neither query
    // touches the rows when the sequence is empty.
    //
    // Next-move statistics: the totals row first (caption the sequence's last move, its side and
    // results those of the side that played it), then one row per square played next, in square
    // order; columns count, black's rate, black's average discs. No row at all when no game
    // reaches the position.
    void ListNextMoves(const int32_t* moves, std::vector<TListRow>& rows);
    // The games that begin with the sequence, in move order, count of them from first on (the
    // first 100 by default); the caption holds each game's moves after the sequence; columns
    // black, white, score, tournament, year. Returns how many games begin with the sequence.
    size_t ListCurrentGames(const int32_t* moves, std::vector<TListRow>& rows, size_t first = 0,
                            size_t count = MaxListedGames);
    // The games of the library in move order (the first 100 by default), the caption holding all
    // their moves; returns the number of games.
    size_t ListAllGames(std::vector<TListRow>& rows, size_t first = 0,
                        size_t count = MaxListedGames);

    // Sorts the games and indexes every position they pass through; the position queries build
    // it when it is missing, and a LoadGames drops it.
    void BuildPositionIndex();
    const position::TPositionIndex& GetPositionIndex() const { return Index; }

    // Next-move statistics for a position (64 cells, y * 8 + x: 0 empty, 1 black, 2 white) with
    // sideToMove (1 or 2) to move, over every game that reaches that position with that side to
    // move, by any move order and in any of the four orientations that leave the start unchanged;
    // rows as ListNextMoves gives them (totals row first, then one row per square played next, in
    // square order, squares in the position's own orientation; MoveRowSquare works on them),
    // except that the totals row, having no last move, is the side to move's.
    void ListPositionMoves(const int32_t* cells, int sideToMove, std::vector<TListRow>& rows);
    // The games of that position as ListCurrentGames gives them, each turned into the position's
    // orientation (the first of the four, in their order, that shows the game there), in move
    // order; returns how many games reach the position.
    size_t ListPositionGames(const int32_t* cells, int sideToMove, std::vector<TListRow>& rows,
                             size_t first = 0, size_t count = MaxListedGames);

    // What a set of games adds up to: counts, black's points (2 a win, 1 a draw) and discs.
    struct TStats {
        int64_t Count = 0;
        int64_t Score = 0;
        int64_t Discs = 0;
        int64_t BlackWins = 0;
        int64_t Draws = 0;
        void Add(const LibraryGame& game);
        TStats operator-(const TStats& base) const;
    };

private:
    // A position asked for, found in the index: its games, its ply, and for each orientation of
    // an entry the one that shows that game as the position was asked for.
    struct TPositionQuery {
        position::TPositionIndex::TMatch Match;
        int Ply = 0;
        int Side = 0;
        std::array<int, position::OrientationCount> Shown{};
    };

    void SortGames();
    void EnsureSorted();
    // Sorted, with the filter's flags for the games' current order.
    void EnsureReady();
    void GamesChanged();
    void FindRange(const int32_t* moves, int length, size_t& lo, size_t& hi) const;
    TStats RangeStats(size_t lo, size_t hi) const;
    bool Passes(size_t game) const { return Passing.empty() || Passing[game] != 0; }
    TListRow GameRow(const LibraryGame& game, int firstMove, int orientation = 0) const;
    // The rows first .. first + count - 1 of the games lo .. hi - 1 the filter lets through;
    // returns how many it lets through.
    size_t ListRange(size_t lo, size_t hi, int firstMove, std::vector<TListRow>& rows, size_t first,
                     size_t count) const;
    TPositionQuery FindPosition(const int32_t* cells, int sideToMove);
    // The totals row for totalsSide, the move rows for the side to move.
    void AddStatsRows(const std::string& caption, const std::array<TStats, SquareCount + 1>& stats,
                      int totalsSide, int sideToMove, std::vector<TListRow>& rows) const;

    std::vector<LibraryGame> Games;
    size_t BadRecords = 0;
    std::vector<TournamentEntry> Tournaments;
    std::vector<PlayerEntry> Players;
    // A statistics row refers to MoveTags[square], the totals row to MoveTags[64] (-1).
    std::array<int32_t, SquareCount + 1> MoveTags;
    bool Sorted = false;
    // Running totals over the sorted games: entry i sums games 0 .. i - 1.
    std::vector<TStats> Sums;
    TLibraryFilter Filter;
    // One flag per game for the filter; empty while the filter takes every game.
    std::vector<uint8_t> Passing;
    bool PassingStale = false;
    position::TPositionIndex Index;
};

// How many rows a list shows: "100 / 43,846" when it is cut, "43" when it holds them all.
std::string ListedCountText(size_t shown, size_t total);
// A number with commas between groups of three digits.
std::string GroupedNumber(size_t value);

// The name of a number in a name table, empty when the number lies outside it.
const std::string& NameAt(const std::vector<TNameEntry>& table, int number);

// The square behind a next-move row: 0 .. 63, or -1 for the totals row (and a row without data).
int MoveRowSquare(const TListRow& row);
// The game behind a game-list row, or null.
const LibraryGame* RowGame(const TListRow& row);

// The list views' orders: negative when a goes before b for the sort key key (+(column + 1)
// ascending, its negative descending). Texts are compared with compareText, which the window
// gives the user's locale; CompareTextIgnoringCase folds ASCII letters only.
using TTextCompare = std::function<int(const std::string&, const std::string&)>;
int CompareTextIgnoringCase(const std::string& a, const std::string& b);
// Columns: next moves, black, white, score (by black's discs), tournament, year.
int CompareGameRows(const TListRow& a, const TListRow& b, int key,
                    const TTextCompare& compareText = CompareTextIgnoringCase);
// The totals row stays first in both directions; counts, rates and averages compare exactly.
int CompareMoveRows(const TListRow& a, const TListRow& b, int key,
                    const TTextCompare& compareText = CompareTextIgnoringCase);

// What a game takes to the main window, in Shift-JIS: the year as its date, the tournament as
// its place, and the players.
struct TLibraryGameTexts {
    std::string Date;
    std::string Place;
    std::string BlackPlayer;
    std::string WhitePlayer;
};
TLibraryGameTexts LibraryGameTexts(const LibraryGame& game,
                                   const std::vector<TournamentEntry>& tournaments,
                                   const std::vector<PlayerEntry>& players);

// Starts a Standard game from the Cross setup on board and plays the game's moves, turned by the
// orientation, for the side to move; no-move entries and moves the rules refuse are skipped.
void ReplayLibraryGame(const LibraryGame& game, TGameBoard& board, int orientation = 0);

// The WTHOR files of a folder, found without regard to letter case ("WTHOR.JOU", "x.WTB"):
// file names only, empty when missing. Game files come in name order, as the original
// platform's directory search gives them.
struct TWthorFiles {
    std::string PlayerFile;
    std::string TournamentFile;
    std::vector<std::string> GameFiles;
};
TWthorFiles FindWthorFiles(const std::string& folder);
